/*
 * Sits between three objects that do the work: a FriendListView that asks the service, the friend
 * tree that shows rows, and the tray manager that holds friend-request notices. Lists come in as
 * view signals: the branch list makes the branch rows, and the friend lists fill them, so branches
 * have to be in the tree before their friends. An edit runs the other way, from a tree signal to a
 * view request whose answer ends in refused(), which does nothing on code 0 and otherwise fetches
 * the whole list again. rebuild_ carries that decision from the refusal to the next branch list,
 * and titleCrow_ ties the floating title's clicks to the branch it names.
 */
#include "fronvel/pages/main_friend_widget.h"

#include "fronvel/pages/main_friend_tree.h"
#include "fronvel/pages/page_seams.h"
#include "fronvel/pages/page_texts.h"
#include "glimra/centred_box.h"
#include "glimra/friend_tips.h"
#include "glimra/system_tray_manager.h"
#include "paneva/friend_list_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The vertical bar's 8px width is repeated as the right margin in initTitleButton(), which keeps
// the title off the bar; change the two together. The 40px minimum keeps the handle large enough
// to grab in a long list.
const char* const kTreeStyle =
    "QTreeView{border:none;}"
    "QScrollBar:vertical{width:8px;background:transparent;margin:12px 0 12px 0;}"
    "QScrollBar:vertical:hover{background:rgb(209, 209, 209);border-radius:4px;}"
    "QScrollBar::handle:vertical{background:rgb(192,195,199);border-radius:4px;min-height:40px;}"
    "QScrollBar::handle:vertical:hover{background:rgb(107,109,111);}"
    "QScrollBar::add-line:vertical{height:10px;background:transparent;subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical{height:10px;background:transparent;subcontrol-position:top;}"
    "QScrollBar::up-arrow:vertical{image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_up.png);}"
    "QScrollBar::down-arrow:vertical{image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_down.png);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar:horizontal{height:8px;background:transparent;margin:0 12px 0 12px;}"
    "QScrollBar:horizontal:hover{background:rgb(209, 209, 209);border-radius:4px;}"
    "QScrollBar::handle:horizontal{background:rgb(192,195,199);border-radius:4px;min-width:40px;}"
    "QScrollBar::handle:horizontal:hover{background:rgb(107,109,111);}"
    "QScrollBar::add-line:horizontal{width:10px;background:transparent;subcontrol-position:right;}"
    "QScrollBar::sub-line:horizontal{width:10px;background:transparent;subcontrol-position:left;}"
    "QScrollBar::left-arrow:horizontal{image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_left.png);}"
    "QScrollBar::right-arrow:horizontal{image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_right.png);}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}";

}  // namespace

// The order matters: initConnect() reads view_, tray_, treeView and viewTitleButton, so all four
// must be set before it runs, and initTitleButton() needs the tree to exist because it lays the
// button out inside it.
MainFriendWidget::MainFriendWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainFriendWidget"));
  resize(371, 300);
  verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  viewTitleButton = new QPushButton(this);
  viewTitleButton->setObjectName(QStringLiteral("viewTitleButton"));
  viewTitleButton->setMinimumSize(0, 30);
  // 16777215 is Qt's own upper limit for a widget's size, so the width stays free while the two
  // calls together fix the height at 30.
  viewTitleButton->setMaximumSize(16777215, 30);
  viewTitleButton->setLayoutDirection(Qt::LeftToRight);
  viewTitleButton->setIcon(QIcon(QStringLiteral(":/mainbody/Resources/mainbody/Varraw.png")));
  treeView = new MainFriendTree(this);
  treeView->setObjectName(QStringLiteral("treeView"));
  treeView->setRootIsDecorated(true);
  treeView->setStyleSheet(QLatin1String(kTreeStyle));
  // The button's place in this layout is temporary: initTitleButton() moves it into a layout on
  // the tree, which leaves the tree the full height.
  verticalLayout->addWidget(viewTitleButton);
  verticalLayout->addWidget(treeView);
  setWindowTitle(QString());

  // Created without a parent, so Qt's object tree will not delete it; the destructor does.
  view_ = new FriendListView();
  tray_ = SystemTrayManager::instance();
  initConnect();
  treeView->header()->hide();
  initTitleButton();
}

MainFriendWidget::~MainFriendWidget() {
  // deleteLater() lets a signal handler of the view that is still on the stack finish before the
  // object goes. The question window has no parent either and is released the same way, unless its
  // QPointer shows that it is already gone.
  view_->deleteLater();
  if (questionTip_) questionTip_->deleteLater();
}

void MainFriendWidget::init() {
  // loaded_ turns true only when the detailed list arrives, so calling this again while the answer
  // is pending asks the view a second time.
  if (!loaded_) getFriendList();
}

void MainFriendWidget::getFriendList() { view_->getBranchListAndDetailInfo(); }

void MainFriendWidget::getBranchListAndDetailInfo() { view_->getBranchListAndDetailInfo(); }

// The constructor calls this once. The connections are not made unique, so a second call would run
// each slot twice per signal, for example sending every rename as two requests.
void MainFriendWidget::initConnect() {
  FriendListView* v = view_;
  connect(v, &FriendListView::sig_getBranchListResponse, this, &MainFriendWidget::slot_getBranchListResponse);
  connect(v, &FriendListView::sig_getFriendBaseInfoListResponse, this,
          &MainFriendWidget::slot_getFriendBaseInfoListResponse);
  connect(v, &FriendListView::sig_getBranchListAndDetailInfo, this, &MainFriendWidget::slot_getBranchListAndDetailInfo);
  connect(v, &FriendListView::sig_addBranchResponse, this, &MainFriendWidget::slot_addBranchResponse);
  connect(v, &FriendListView::sig_deleteBranchResponse, this, &MainFriendWidget::slot_deleteBranchResponse);
  connect(v, &FriendListView::sig_updateBranchNameResponse, this, &MainFriendWidget::slot_updateBranchNameResponse);
  connect(v, &FriendListView::sig_changeBranchResponse, this, &MainFriendWidget::slot_changeBranchResponse);
  connect(v, &FriendListView::sig_friendVerificationResponse, this, &MainFriendWidget::slot_friendVerificationResponse);
  connect(v, &FriendListView::sig_friendVerificationNotify, this, &MainFriendWidget::slot_friendVerificationNotify);
  connect(v, &FriendListView::sig_addFriendConfirmResponse, this, &MainFriendWidget::slot_addFriendConfirmResponse);
  connect(v, &FriendListView::sig_deleteFrientResponse, this, &MainFriendWidget::slot_deleteFrientResponse);
  connect(v, &FriendListView::sig_deleteFrientNotify, this, &MainFriendWidget::slot_deleteFrientNotify);
  connect(v, &FriendListView::sig_updateFriendRemarkResponse, this, &MainFriendWidget::slot_updateFriendRemarkResponse);
  connect(v, &FriendListView::sig_friendStateNotify, this, &MainFriendWidget::slot_friendStateNotify);
  connect(v, &FriendListView::sig_requestFailed, this, &MainFriendWidget::slot_requestFailed);
  connect(v, &FriendListView::sig_allowTip, this, &MainFriendWidget::slot_allowTip);
  connect(v, &FriendListView::sig_rejectTip, this, &MainFriendWidget::slot_rejectTip);
  connect(v, &FriendListView::sig_veryIdentityTip, this, &MainFriendWidget::slot_veryIdentityTip);
  connect(v, &FriendListView::sig_answerQuestionTip, this, &MainFriendWidget::slot_answerQuestionTip);
  connect(v, &FriendListView::sig_replyVeryIdentityTip, this, &MainFriendWidget::slot_replyVeryIdentityTip);
  connect(v, &FriendListView::sig_confirmAllowTip, this, &MainFriendWidget::slot_confirmAllowTip);
  connect(v, &FriendListView::sig_answerRightAllowTip, this, &MainFriendWidget::slot_answerRightAllowTip);
  connect(v, &FriendListView::sig_answerWrong, this, &MainFriendWidget::slot_answerWrong);
  connect(v, &FriendListView::sig_answerRight, this, &MainFriendWidget::slot_answerRight);
  connect(v, &FriendListView::sig_waitVerify, this, &MainFriendWidget::slot_waitVerify);

  MainFriendTree* t = treeView;
  connect(t, &MainFriendTree::sig_addCrow, this, &MainFriendWidget::slot_addCrow);
  connect(t, &MainFriendTree::sig_renameCrow, this, &MainFriendWidget::slot_renameCrow);
  connect(t, &MainFriendTree::sig_moveFriend, this, &MainFriendWidget::slot_moveFriend);
  connect(t, &MainFriendTree::sig_deleteCrow, this, &MainFriendWidget::slot_deleteCrow);
  connect(t, &MainFriendTree::sig_renameFriend, this, &MainFriendWidget::slot_renameFriend);
  connect(t, &MainFriendTree::sig_deleteFriend, this, &MainFriendWidget::slot_deleteFriend);
  connect(t, &MainFriendTree::sigShowHoveringTitle, this, &MainFriendWidget::slot_ShowHoveringTitle);
  connect(t, &MainFriendTree::sigHideHoveringTitle, this, &MainFriendWidget::slot_HideHoveringTitle);
  connect(t, &MainFriendTree::sig_getBranchListAgain, this, &MainFriendWidget::slot_getBranchListAgain);

  connect(tray_, &SystemTrayManager::sig_openReplyVeryIndentityWindow, this,
          &MainFriendWidget::slot_openReplyVeryIndentityWindow);
  connect(tray_, &SystemTrayManager::sig_addFriendNotify, this, &MainFriendWidget::slot_addFriendNotify);
  connect(tray_, &SystemTrayManager::sig_rejectFriendNotify, this, &MainFriendWidget::slot_rejectFriendNotify);
  // Connected by hand because nothing here calls connectSlotsByName(), without which the slot's
  // on_..._clicked name has no effect.
  connect(viewTitleButton, &QPushButton::clicked, this, &MainFriendWidget::on_viewTitleButton_clicked);
}

// Floats the button over the tree's first rows. Adding it to the new layout takes it out of
// verticalLayout, and setLayout() makes it a child of the tree. The stretch below holds it at the
// top, and the 8px right margin leaves the vertical scroll bar uncovered. It is hidden explicitly
// first, so it stays hidden until slot_ShowHoveringTitle() shows it.
void MainFriendWidget::initTitleButton() {
  viewTitleButton->hide();
  auto* over = new QVBoxLayout();
  over->setContentsMargins(0, 0, 8, 0);
  over->setSpacing(0);
  over->addWidget(viewTitleButton);
  over->addStretch();
  treeView->setLayout(over);
  setTitleButtonSkin();
}

// The title lies over live rows, so both the hovered and the plain state paint a solid background;
// otherwise the row beneath would show through the text.
void MainFriendWidget::setTitleButtonSkin() {
  viewTitleButton->setStyleSheet(
      QStringLiteral("QPushButton{border: none; text-align: left; font-size:12px;color:#1c1c1c;font-family:微软雅黑; "
                     "padding-left:5px;}QPushButton:hover{background-color: %1;}QPushButton:!hover{background-color: "
                     "#ffffff}")
          .arg(QStringLiteral("#D4A3BE")));
}

void MainFriendWidget::mousePressEvent(QMouseEvent* event) {
  // A QPushButton ignores presses other than the left one, so a right press on the title climbs
  // through its parents to this widget and opens the menu of the branch the title names.
  if (event->button() == Qt::RightButton) treeView->showCrowMenu(titleCrow_);
  QWidget::mousePressEvent(event);
}

// Acts on the branch last shown in the title, which is why slot_ShowHoveringTitle() stores the
// whole record and not just the text.
void MainFriendWidget::on_viewTitleButton_clicked() { treeView->collapseCrow(titleCrow_.crowId); }

// --- The list -----------------------------------------------------------------------------------

void MainFriendWidget::slot_getBranchListResponse(Vy_GetBranchListResponse response) {
  // The old rows stay until the new list is here, so the tree is not blank while the request is
  // under way. Without rebuild_ the list is merged: known branches are refreshed in place.
  if (rebuild_) {
    treeView->clearAll();
    rebuild_ = false;
  }
  // Walks branchIds, not the map, so rows are added in the order the answer gives. An id without a
  // record in the map is skipped. The friend count is taken from the list's size, while the last
  // field starts at 0 until updateCrowCount() runs.
  for (const quint64 crowId : response.branchIds) {
    const auto branch = response.branches.constFind(crowId);
    if (branch == response.branches.constEnd()) continue;
    treeView->addCrowItem(FriendRootInfo{crowId, branch->branchName, int(branch->friends.size()), 0});
  }
}

void MainFriendWidget::addFriends(const Vy_GetBranchListResponse& response, bool full) {
  // Branches missing from the tree are passed over by addFriendItem(), so this relies on
  // slot_getBranchListResponse() having run first. Counting and sorting wait until all of a
  // branch's friends are in: a branch of 50 friends is sorted once, not 50 times.
  for (auto branch = response.branches.constBegin(); branch != response.branches.constEnd(); ++branch) {
    for (const Vy_FriendBaseInfoData& info : branch->friends)
      treeView->addFriendItem(branch.key(), friend_rows::fromFriend(info));
    if (full) {
      treeView->updateCrowCount(branch.key());
      treeView->sortCrow(branch.key());
    }
  }
}

void MainFriendWidget::slot_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response) {
  // Rows only: counts and order stay as they are, and loaded_ is left alone, so init() would still
  // ask for the list.
  addFriends(response, false);
}

void MainFriendWidget::slot_getBranchListAndDetailInfo(Vy_GetBranchListResponse response) {
  // Set even when the answer holds no branches, so an account without friends does not ask again
  // on each init().
  loaded_ = true;
  addFriends(response, true);
}

void MainFriendWidget::slot_addBranchResponse(Vy_AddBranchResponse response) {
  treeView->addCrowItem(FriendRootInfo{response.branchId, response.branchName, 0, 0});
}

// Unlike refused(), this leaves rebuild_ as it is, so on its own it refreshes existing rows
// instead of clearing the tree first.
void MainFriendWidget::slot_getBranchListAgain() { getFriendList(); }

// Takes the friend's current record from the tree, changes only the state and puts it back, so
// name and remark survive. A friend or branch that is not found ends the update. The state decides
// both the branch's count and the row's place, hence the recount and sort: a friend going from
// online to not online drops below those who are busy or in game.
void MainFriendWidget::slot_friendStateNotify(Vy_FriendStateInfo state) {
  FriendSelfInfo info;
  FriendRootInfo crow;
  bool found = false;
  treeView->findFriendInfo(state.userId, info, found);
  if (found) treeView->findFriendCrowInfo(state.userId, crow, found);
  if (!found) return;
  info.onlineState = state.onlineState;
  treeView->addFriendItem(crow.crowId, info);
  treeView->updateCrowCount(crow.crowId);
  treeView->sortCrow(crow.crowId);
}

void MainFriendWidget::slot_deleteFrientNotify(quint64 friendId) {
  FriendRootInfo crow;
  bool found = false;
  // The branch has to be looked up before the removal, since afterwards no row leads from the
  // friend to its branch. Its count is then brought up to date; removing a row leaves the others
  // in order, so there is no sort.
  treeView->findFriendCrowInfo(friendId, crow, found);
  if (!found) return;
  treeView->removeFriendItem(friendId);
  treeView->updateCrowCount(crow.crowId);
}

// --- Answers to the user's changes ----------------------------------------------------------------

void MainFriendWidget::refused(const Vy_ChatResult& result) {
  // Code 0 is success, and the tree already shows the change, so there is nothing to do.
  if (result.code == 0) return;
  // Raised before the request, so the flag is set however soon the answer comes. Example: a branch
  // renamed from A to B is refused; the tree shows B until the next branch list clears it and
  // brings A back.
  rebuild_ = true;
  getFriendList();
  treeView->prompt(page_texts::kPromptTitle, QStringLiteral("操作失败"));
}

// This and the similar slots ignore the request they are given: since the whole list is fetched
// again, no single edit has to be undone by hand.
void MainFriendWidget::slot_deleteBranchResponse(Vy_ChatResult result, Vy_DeleteBranchRequest) { refused(result); }

void MainFriendWidget::slot_updateBranchNameResponse(Vy_ChatResult result, Vy_UpdateBranchNameRequest) {
  refused(result);
}

void MainFriendWidget::slot_changeBranchResponse(Vy_ChatResult result, Vy_ChangeBranchRequest) { refused(result); }

void MainFriendWidget::slot_deleteFrientResponse(Vy_ChatResult result, Vy_DeleteFrientRequest) { refused(result); }

void MainFriendWidget::slot_updateFriendRemarkResponse(Vy_ChatResult result, Vy_UpdateFriendRemarkRequest) {
  refused(result);
}

// The request's type is read from the QVariant; a failure of any other type ends here without a
// prompt or a reload.
void MainFriendWidget::slot_requestFailed(Vy_ChatResult result, QVariant request) {
  // Of the requests without a result of their own, only a new branch changes the list.
  if (request.userType() == qMetaTypeId<Vy_AddBranchRequest>()) refused(result);
}

void MainFriendWidget::slot_friendVerificationResponse(Vy_FriendVerificationResponse, Vy_FriendVerificationRequest) {}

void MainFriendWidget::slot_friendVerificationNotify(Vy_FriendVerificationNotify) {}

void MainFriendWidget::slot_addFriendConfirmResponse(Vy_ChatResult, Vy_AddFriendConfirmRequest) {}

// --- The tree's edits -------------------------------------------------------------------------------

void MainFriendWidget::slot_addCrow(QString crowName) { view_->addBranch(crowName); }

void MainFriendWidget::slot_renameCrow(quint64 crowId, QString crowName) { view_->updateBranchName(crowId, crowName); }

// The branch the friend leaves is not passed on, and the view takes the target branch first and
// the friend second. Both are quint64, so the compiler would not notice a swap.
void MainFriendWidget::slot_moveFriend(quint64 friendId, quint64, quint64 toCrowId) {
  view_->changeBranch(toCrowId, friendId);
}

void MainFriendWidget::slot_deleteCrow(quint64 crowId) { view_->deleteBranch(crowId); }

void MainFriendWidget::slot_renameFriend(quint64 friendId, QString newName) {
  view_->updateFriendRemark(friendId, newName);
}

void MainFriendWidget::slot_deleteFriend(quint64 friendId) { view_->deleteFriend(friendId); }

void MainFriendWidget::slot_ShowHoveringTitle(FriendRootInfo crowInfo) {
  // Kept for the title's click and right press. With a branch named Work, 2 online and 5 in total,
  // the text becomes "Work(2/5)".
  titleCrow_ = crowInfo;
  viewTitleButton->setText(
      QStringLiteral("%1(%2/%3)").arg(crowInfo.crowName).arg(crowInfo.onlineCount).arg(crowInfo.totalCount));
  viewTitleButton->show();
}

void MainFriendWidget::slot_HideHoveringTitle() { viewTitleButton->hide(); }

// --- Friend-request tips ------------------------------------------------------------------------------

void MainFriendWidget::slot_allowTip(Vy_FriendBaseInfoData friendInfo) { tray_->addAddFriendNotifyData(friendInfo); }

void MainFriendWidget::slot_rejectTip(Vy_FriendBaseInfoData friendInfo) {
  tray_->addRejectFriendNotifyData(friendInfo);
}

// Each request gets a window of its own, without a parent and with no pointer kept here. The
// signal is connected and the friend set before the window is shown, so it never appears empty or
// unable to answer.
void MainFriendWidget::slot_veryIdentityTip(Vy_FriendBaseInfoData friendInfo) {
  auto* tip = new VeryFriendIdTipWidget(nullptr);
  connect(tip, &VeryFriendIdTipWidget::sig_veryfyAnswer, this, &MainFriendWidget::slot_veryfyAnswer);
  tip->setFriendInfo(friendInfo);
  glimra::showCentredOn(tip, this);
}

void MainFriendWidget::slot_answerQuestionTip(Vy_FriendBaseInfoData friendInfo, int questionType) {
  // One question window is reused: a new question replaces the friend and type it held, and the
  // result of an earlier wrong answer is hidden. Had the window been destroyed meanwhile, the
  // QPointer would be null and a new one would be made.
  if (!questionTip_) {
    questionTip_ = new AnswerFriendQuestionTipWidget(nullptr);
    connect(questionTip_, &AnswerFriendQuestionTipWidget::sig_answerFinish, this, &MainFriendWidget::slot_answerFinish);
  }
  questionTip_->setFriendInfo(friendInfo, questionType);
  questionTip_->hideAnswerResult();
  glimra::showCentredOn(questionTip_, this);
}

// No window opens here; slot_openReplyVeryIndentityWindow() opens one when the tray signals for
// it.
void MainFriendWidget::slot_replyVeryIdentityTip(Vy_FriendBaseInfoData friendInfo, QString text) {
  tray_->addReplyVeryIdentityData(friendInfo, text);
}

void MainFriendWidget::showAllowTip(const Vy_FriendBaseInfoData& friendInfo, const QString& text) {
  auto* tip = new AllowFriendTipWidget(nullptr);
  connect(tip, &AllowFriendTipWidget::sig_startChat, this, &MainFriendWidget::slot_startChat);
  tip->setFriendInfo(friendInfo);
  // An empty text, as slot_addFriendNotify() passes, leaves the tip with the wording it already
  // has.
  if (!text.isEmpty()) tip->setTipText(text);
  glimra::showCentredOn(tip, this);
}

void MainFriendWidget::slot_confirmAllowTip(Vy_FriendBaseInfoData friendInfo) {
  showAllowTip(friendInfo, QStringLiteral("已经成为了你的好友。"));
}

void MainFriendWidget::slot_answerRightAllowTip(Vy_FriendBaseInfoData friendInfo) {
  showAllowTip(friendInfo, QStringLiteral("回答问题正确，你们已经成为了好友。"));
}

void MainFriendWidget::slot_answerWrong(Vy_FriendBaseInfoData) {
  // The window may be gone by the time the verdict comes, and then there is nowhere to show it.
  // Otherwise the same window returns with its result visible, so the user can see which question
  // it was.
  if (!questionTip_) return;
  questionTip_->showAnswerResult();
  glimra::showCentredOn(questionTip_, this);
}

void MainFriendWidget::slot_answerRight(Vy_FriendBaseInfoData) {
  if (!questionTip_) return;
  questionTip_->deleteLater();
  // deleteLater() leaves the object alive until the event loop runs, and the QPointer would still
  // point to it. Clearing it now makes a question arriving in between open a fresh window instead
  // of one about to vanish.
  questionTip_ = nullptr;
}

void MainFriendWidget::slot_waitVerify(Vy_FriendBaseInfoData friendInfo) {
  auto* tip = new VerifyWaitWidget(nullptr);
  tip->setFriendInfo(friendInfo);
  glimra::showCentredOn(tip, this);
}

void MainFriendWidget::slot_openReplyVeryIndentityWindow(Vy_FriendBaseInfoData friendInfo, QString text) {
  auto* tip = new VeryfyReplyTipWidget(nullptr);
  connect(tip, &VeryfyReplyTipWidget::sig_veryfyIdentifyReply, this, &MainFriendWidget::slot_veryfyIdentifyReply);
  tip->setFriendInfo(friendInfo, text);
  glimra::showCentredOn(tip, this);
}

void MainFriendWidget::slot_addFriendNotify(Vy_FriendBaseInfoData friendInfo) { showAllowTip(friendInfo, QString()); }

void MainFriendWidget::slot_rejectFriendNotify(Vy_FriendBaseInfoData friendInfo) {
  auto* tip = new RejectFriendTipWidget(nullptr);
  tip->setFriendInfo(friendInfo);
  glimra::showCentredOn(tip, this);
}

void MainFriendWidget::slot_veryfyAnswer(QString text, Vy_FriendBaseInfoData friendInfo) {
  // Passes the largest 32-bit unsigned value in the place where slot_answerFinish() passes the
  // question type.
  view_->sendFriendVerification(friendInfo, 1, 4294967295u, text);
}

void MainFriendWidget::slot_answerFinish(int questionType, QString answerContent, Vy_FriendBaseInfoData friendInfo) {
  view_->sendFriendVerification(friendInfo, 4, uint(questionType), answerContent);
}

void MainFriendWidget::slot_veryfyIdentifyReply(int result, QString rejectReason, qulonglong friendId) {
  // The cast keeps the low 16 bits, so result has to lie between 0 and 65535; 65537 would be sent
  // as 1.
  view_->addFriendConfirm(friendId, ushort(result), rejectReason);
}

// Goes through the pages function rather than the chat manager, so an opener set there also
// applies to chats started from a tip.
void MainFriendWidget::slot_startChat(qulonglong friendId) { pages::openFriendChat(friendId); }
