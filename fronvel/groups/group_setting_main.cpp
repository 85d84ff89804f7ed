/*
 * Shows a group's settings and sends back what the user changed. snapshot_ holds the group as last
 * known and card_ the member's card; the pages are filled from these two, and applying compares
 * the controls with them to decide what to send. Requests go through settingView_ and, for the
 * card, the group's users view. An accepted information update returns through
 * slot_onUpdateGroupInfo, which renews the snapshot and refills the page; modes and card are
 * stored as soon as they are sent.
 */
#include "fronvel/groups/group_setting_main.h"

#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_form.h"
#include "fronvel/groups/group_set_pages.h"
#include "fronvel/groups/group_set_users.h"
#include "fronvel/groups/group_users_widget_ex.h"
#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "glimra/change_head_icon.h"
#include "paneva/group_setting_view.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char* const kDefaultPicture = ":/chatWindow/Resources/chatWindow/grp_pic_head.png";
// A ready-made picture is named by a name of fewer characters; a chosen file by its full path.
constexpr int kReadyMadeNameLength = 10;

const QString kPageButtonLook = QStringLiteral(
    "QPushButton{border:none;color:black;}"
    "QPushButton:focus{background-color:white;color:rgb(101,190,246);}"
    "QPushButton:hover:!focus{background-color:rgb(185,217,233);color:black;}");

QPushButton* button(QWidget* parent, const char* objectName, const QString& text, const QString& look) {
  auto* pushButton = named<QPushButton>(parent, objectName);
  pushButton->setText(text);
  pushButton->setStyleSheet(look);
  return pushButton;
}

// Searches the descendants at every depth, as the fields sit inside areas, and starts from one
// page because names such as widget_1 occur on several. Callers use the result at once, so name
// and type have to match what the page's constructor made.
template <typename W>
W* control(QWidget* page, const char* objectName) {
  return page->findChild<W*>(QLatin1String(objectName));
}

// Both tests are needed: "12.png" has six characters and no slash and counts as ready-made, while
// "/a.png" is as short but is a path. Ten characters are already too many.
bool isReadyMadeName(const QString& fileName) {
  return fileName.size() < kReadyMadeNameLength && !fileName.contains(QLatin1Char('/'));
}

// The value of the first checked of prefix1..prefix3; `kept` when none is.
int checkedValue(QWidget* page, const char* prefix, int kept) {
  // With a stored value outside 1 to 3, setModes checks no button; the caller's own value then
  // comes back, compares as equal and nothing is sent.
  for (int value = 1; value <= 3; ++value)
    if (control<QRadioButton>(page, (QByteArray(prefix) + QByteArray::number(value)).constData())->isChecked())
      return value;
  return kept;
}

}  // namespace

GroupSettingMain::GroupSettingMain(quint64 groupId, QWidget* parent)
    : QWidget(parent), groupId_(groupId), snapshot_(groupId), ownerName_(this, [this](GroupUsersView* members) {
        // The callback links a member view to showOwner, so an owner's name that is missing at
        // first is filled in when the members' data arrives.
        connect(members, &GroupUsersView::sig_onGetGroupUsersInfo, this, &GroupSettingMain::showOwner);
      }) {
  // The form comes first: the steps below look up its controls by name and would find none.
  buildForm();
  snapshot_ = CGroups::instance()->getGroupInfo(groupId);
  // An owner id of 0 matches nobody: without that test a current user id of 0 would equal it and
  // pass as the owner.
  owner_ =
      snapshot_.getGroupOwnerId() != 0 && snapshot_.getGroupOwnerId() == GroupsView::instance()->getCurrentUserId();
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::FramelessWindowHint);
  initAuthority(owner_);
  // This precedes initConnect, which connects to the view. It may be null, so each use tests it.
  settingView_ = GroupsView::instance()->getGroupSettingView(groupId);
  ownerName_.bind(groupId);
  usersPage_->members()->setGroupId(groupId);
  usersPage_->setGroupId(groupId);
  initConnect();
  updateInfoPage();
  updateModePage();
  updateCardPage();
}

// Makes the widgets and layouts but no connections, and fills in no group data. initConnect and
// the update methods do that afterwards, finding buttons and fields by the names given here and in
// the pages.
void GroupSettingMain::buildForm() {
  setObjectName(QStringLiteral("GroupSettingMain"));
  setWindowTitle(QStringLiteral("群设置"));
  resize(630, 512);
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(11, 11, 11, 11);
  auto* top = named<GroupBaseWidget>(this, "widget_top");
  top->setFixedHeight(34);
  top->setTitle(QStringLiteral("群设置"));
  outer->addWidget(top);

  auto* center = named<QWidget>(this, "widget_center");
  auto* centerRow = new QHBoxLayout(center);
  centerRow->setSpacing(0);
  centerRow->setContentsMargins(11, 11, 11, 11);
  outer->addWidget(center, 1);

  auto* left = named<QWidget>(center, "wdg_center_left");
  left->setFixedWidth(140);
  left->setAttribute(Qt::WA_StyledBackground);
  left->setStyleSheet(QStringLiteral("QWidget#wdg_center_left{background-color:rgb(234, 237, 240);}"));
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setSpacing(0);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  auto* picture = named<QWidget>(left, "widget_headPic");
  picture->setMinimumHeight(120);
  headPic_ = named<QLabel>(picture, "lbl_headPic");
  // Placed by hand, without a layout: in a column 140 wide a picture 60 wide starts at (140 - 60)
  // / 2 = 40, and the button's top at 90 is the picture's lower edge, 30 + 60.
  headPic_->setGeometry(40, 30, 60, 60);
  headPic_->setFixedSize(60, 60);
  headPic_->setScaledContents(true);
  headPic_->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(QLatin1String(kDefaultPicture)));
  changeHeadPic_ = button(picture, "btn_changeHeadPic", QStringLiteral("更改图标"), framedButtonLook());
  changeHeadPic_->setGeometry(39, 90, 61, 20);
  leftColumn->addWidget(picture);
  auto* options = named<QWidget>(left, "widget_option");
  options->setMinimumHeight(200);
  auto* optionColumn = new QVBoxLayout(options);
  optionColumn->setSpacing(0);
  optionColumn->setContentsMargins(0, optionColumn->contentsMargins().top(), 0,
                                   optionColumn->contentsMargins().bottom());
  const std::pair<const char*, QString> pageButtons[] = {{"btn_groupInfo", QStringLiteral("群资料")},
                                                         {"btn_groupUsers", QStringLiteral("群成员")},
                                                         {"btn_groupCard", QStringLiteral("群名片")},
                                                         {"btn_groupMode", QStringLiteral("群设置")}};
  for (const auto& pageButton : pageButtons) {
    QPushButton* choice = button(options, pageButton.first, pageButton.second, kPageButtonLook);
    choice->setFixedHeight(35);
    optionColumn->addWidget(choice);
  }
  leftColumn->addWidget(options);
  leftColumn->addSpacerItem(new QSpacerItem(20, 172, QSizePolicy::Minimum, QSizePolicy::Expanding));
  centerRow->addWidget(left);

  auto* right = named<QWidget>(center, "wdg_center_right");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setSpacing(0);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  auto* content = named<QWidget>(right, "wdg_center_content");
  content->setAttribute(Qt::WA_StyledBackground);
  content->setStyleSheet(QStringLiteral("QWidget#wdg_center_content{background-color:white;}"));
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  stack_ = named<QStackedWidget>(content, "stackedWidget");
  infoPage_ = new GroupSetInfo();
  usersPage_ = new GroupSetUsers();
  cardPage_ = new GroupSetCard();
  modePage_ = new GroupSetMode();
  const std::pair<QWidget*, const char*> pages[] = {{infoPage_, "page_groupInfo"},
                                                    {usersPage_, "page_groupUsers"},
                                                    {cardPage_, "page_groupCard"},
                                                    {modePage_, "page_groupMode"}};
  for (const auto& page : pages) {
    // This replaces the name set by the page's constructor: GroupSetInfo becomes page_groupInfo.
    // The first page added, the information page, is the one the stack shows at opening.
    page.first->setObjectName(QLatin1String(page.second));
    stack_->addWidget(page.first);
  }
  contentColumn->addWidget(stack_);
  rightColumn->addWidget(content, 1);
  auto* bottom = named<QWidget>(right, "wdg_bottom");
  bottom->setFixedHeight(30);
  bottom->setAttribute(Qt::WA_StyledBackground);
  bottom->setStyleSheet(QStringLiteral("QWidget#wdg_bottom{background-color:white;}"));
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setSpacing(15);
  bottomRow->setContentsMargins(0, 0, 25, 0);
  bottomRow->addSpacerItem(new QSpacerItem(237, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  const std::pair<const char*, QString> bottomButtons[] = {{"btn_confirm", QStringLiteral("确定")},
                                                           {"btn_cancel", QStringLiteral("取消")},
                                                           {"btn_apply", QStringLiteral("应用")}};
  for (const auto& bottomButton : bottomButtons) {
    QPushButton* choice = button(bottom, bottomButton.first, bottomButton.second, framedButtonLook());
    choice->setMinimumSize(60, 24);
    bottomRow->addWidget(choice);
  }
  rightColumn->addWidget(bottom);
  centerRow->addWidget(right, 1);
}

// Hides the picture button and disables the information and mode fields for a member who is not
// the owner. It only switches off, so it suits a form just built and cannot give rights back. The
// card page has its own rule in updateCardPage.
void GroupSettingMain::initAuthority(bool isOwner) {
  if (isOwner) return;
  changeHeadPic_->hide();
  for (const char* name : {"lineEdit_groupId", "lineEdit_groupOwnerId", "lineEdit_groupName", "lineEdit_groupRemark",
                           "textEdit_groupNotice", "textEdit_groupIntroduction"})
    control<QWidget>(infoPage_, name)->setEnabled(false);
  for (const char* name : {"radioBtn_verify1", "radioBtn_verify2", "radioBtn_verify3", "radioBtn_msgMode1",
                           "radioBtn_msgMode2", "radioBtn_msgMode3", "checkBox_talkMode"})
    control<QWidget>(modePage_, name)->setEnabled(false);
}

void GroupSettingMain::initConnect() {
  const auto onClick = [this](const char* name, void (GroupSettingMain::*slot)()) {
    connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this, slot);
  };
  onClick("btn_confirm", &GroupSettingMain::slot_confirm);
  onClick("btn_cancel", &GroupSettingMain::slot_cancel);
  onClick("btn_apply", &GroupSettingMain::slot_apply);
  onClick("btn_changeHeadPic", &GroupSettingMain::slot_changeHeadPic);
  onClick("btn_groupInfo", &GroupSettingMain::slot_showGroupInfoPage);
  onClick("btn_groupUsers", &GroupSettingMain::slot_showGroupUsers);
  onClick("btn_groupCard", &GroupSettingMain::slot_showGroupCard);
  onClick("btn_groupMode", &GroupSettingMain::slot_showGroupMode);
  // The address is worked out from the snapshot at each signal, so after a change of picture the
  // new one counts. With this as the context object, the connection ends with the dialog.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, [this](const QString& address) {
    if (address == CommonFun::pictureAddress(snapshot_.getGroupAvatar())) showHeadPicture();
  });
  if (!settingView_) return;
  // The notice, join-setting and mode answers change the cache (the view does that) and nothing
  // here.
  connect(settingView_, &GroupSettingView::sig_onUpdateGroupInfo, this, &GroupSettingMain::slot_onUpdateGroupInfo);
  connect(settingView_, &GroupSettingView::sig_onEditGroupHeadPic, this, &GroupSettingMain::slot_onEditGroupHeadPic);
}

// --- Filling the pages ------------------------------------------------------------------------

void GroupSettingMain::showHeadPicture() {
  // A null pixmap leaves the present picture in place; pixmapReady leads here again when the
  // group's picture has arrived.
  const QPixmap picture = CommonFun::downloadPixmap(snapshot_.getGroupAvatar(), CommonFun::GroupHeadPicture, nullptr);
  if (!picture.isNull()) headPic_->setPixmap(picture);
}

// Overwrites the fields, with anything typed in them, so it runs at opening and after an accepted
// update, not when the user switches pages.
void GroupSettingMain::updateInfoPage() {
  showHeadPicture();
  control<QLineEdit>(infoPage_, "lineEdit_groupId")->setText(QString::number(snapshot_.getGroupNumber()));
  showOwner();
  control<QLineEdit>(infoPage_, "lineEdit_groupName")->setText(snapshot_.getGroupName());
  control<QLineEdit>(infoPage_, "lineEdit_groupRemark")->setText(snapshot_.getGroupRemark());
  control<QTextEdit>(infoPage_, "textEdit_groupNotice")->setPlainText(snapshot_.getGroupNotice());
  control<QTextEdit>(infoPage_, "textEdit_groupIntroduction")->setPlainText(snapshot_.getGroupoIntroduction());
}

void GroupSettingMain::showOwner() {
  // Owner 10001 with the nickname Li reads "Li（10001）"; with no member view or an empty nickname
  // it is the bare number, and showOwner runs again when member data comes.
  const quint64 owner = snapshot_.getGroupOwnerId();
  GroupUsersView* members = ownerName_.take();
  const QString name = owner != 0 && members ? members->getGroupUser(owner).getUserNickname() : QString();
  control<QLineEdit>(infoPage_, "lineEdit_groupOwnerId")
      ->setText(name.isEmpty() ? QString::number(owner) : QStringLiteral("%1（%2）").arg(name).arg(owner));
}

void GroupSettingMain::updateModePage() {
  modePage_->setModes(static_cast<int>(snapshot_.getGroupVerifyType()), snapshot_.getGroupMsgMode(),
                      snapshot_.getGroupTalkMode());
}

// Someone else's card is shown, not edited: the service keeps only the user's own.
void GroupSettingMain::updateCardPage() {
  control<QLineEdit>(cardPage_, "lineEdit_userNickname")->setText(card_.nickname);
  control<QLineEdit>(cardPage_, "lineEdit_telePhone")->setText(card_.phone);
  control<QLineEdit>(cardPage_, "lineEdit_mobilePhone")->setText(card_.phone);
  control<QLineEdit>(cardPage_, "lineEdit_mailBox")->setText(card_.email);
  control<QTextEdit>(cardPage_, "textEdit_userRemark")->setPlainText(card_.remark);
  // A card with user id 0 names nobody and counts as the user's own, so its fields stay open;
  // applyCard uses the same rule.
  const bool own = card_.userId == 0 || card_.userId == GroupsView::instance()->getCurrentUserId();
  for (QLineEdit* edit : cardPage_->findChildren<QLineEdit*>()) edit->setReadOnly(!own);
  control<QTextEdit>(cardPage_, "textEdit_userRemark")->setReadOnly(!own);
}

void GroupSettingMain::setGroupCard(GetGroupCardResponse_UI card) {
  card_ = card;
  updateCardPage();
}

// Goes through the button slots, so a page opened from outside gets the same preparation as after
// a click. A number that is none of the four leaves the page as it is.
void GroupSettingMain::setCurrentPage(int page) {
  switch (page) {
    case kInformation: slot_showGroupInfoPage(); break;
    case kMembers: slot_showGroupUsers(); break;
    case kCard: slot_showGroupCard(); break;
    case kModes: slot_showGroupMode(); break;
    default: break;
  }
}

void GroupSettingMain::slot_showGroupInfoPage() { stack_->setCurrentWidget(infoPage_); }

void GroupSettingMain::slot_showGroupUsers() {
  usersPage_->setGroupId(groupId_);
  stack_->setCurrentWidget(usersPage_);
}

void GroupSettingMain::slot_showGroupCard() { stack_->setCurrentWidget(cardPage_); }

void GroupSettingMain::slot_showGroupMode() { stack_->setCurrentWidget(modePage_); }

// --- Applying ---------------------------------------------------------------------------------

void GroupSettingMain::slot_confirm() {
  // The requests go out first, because close() leads to the deletion of the dialog; an answer that
  // comes later no longer reaches it.
  slot_apply();
  close();
}

void GroupSettingMain::slot_cancel() { close(); }

void GroupSettingMain::slot_apply() {
  if (owner_) applyInformation();
  applyCard();
  if (owner_) applyModes();
}

// The four texts go together, with the snapshot's picture, when one of them changed.
void GroupSettingMain::applyInformation() {
  const QString name = control<QLineEdit>(infoPage_, "lineEdit_groupName")->text();
  const QString remark = control<QLineEdit>(infoPage_, "lineEdit_groupRemark")->text();
  const QString introduction = control<QTextEdit>(infoPage_, "textEdit_groupIntroduction")->toPlainText();
  const QString notice = control<QTextEdit>(infoPage_, "textEdit_groupNotice")->toPlainText();
  if (name == snapshot_.getGroupName() && remark == snapshot_.getGroupRemark() &&
      introduction == snapshot_.getGroupoIntroduction() && notice == snapshot_.getGroupNotice())
    return;
  // The snapshot is not touched here: it takes the new texts when slot_onUpdateGroupInfo reports
  // success. Until then, or after a refusal, another Apply finds the same difference and sends
  // again.
  if (settingView_)
    settingView_->updateGroupInfo(name, remark, introduction, notice, snapshot_.getGroupAvatar(),
                                  snapshot_.getGroupAvatarId());
}

void GroupSettingMain::applyCard() {
  const quint64 self = GroupsView::instance()->getCurrentUserId();
  if (card_.userId != 0 && card_.userId != self) return;
  const QString nickname = control<QLineEdit>(cardPage_, "lineEdit_userNickname")->text();
  const QString phone = control<QLineEdit>(cardPage_, "lineEdit_mobilePhone")->text();
  const QString email = control<QLineEdit>(cardPage_, "lineEdit_mailBox")->text();
  const QString remark = control<QTextEdit>(cardPage_, "textEdit_userRemark")->toPlainText();
  if (nickname == card_.nickname && phone == card_.phone && email == card_.email && remark == card_.remark) return;
  if (!settingView_) return;
  GroupsView::instance()->createGroupUsersView(groupId_)->updateGroupCard(self, nickname, phone, email, remark);
  // Stored without waiting for an answer, so a second Apply with the same texts sends nothing.
  // With no view the method has already returned, and the change still counts as unsent.
  card_.nickname = nickname;
  card_.phone = phone;
  card_.email = email;
  card_.remark = remark;
}

// Each mode goes on its own, only when it differs from what the page showed.
void GroupSettingMain::applyModes() {
  // Say the snapshot has type 1 and radioBtn_verify3 is checked: the snapshot becomes 3 and 3 is
  // sent, and the next Apply finds 3 equal to 3 and sends nothing. As with the card, no answer is
  // awaited.
  const int verifyType = checkedValue(modePage_, "radioBtn_verify", static_cast<int>(snapshot_.getGroupVerifyType()));
  if (verifyType != static_cast<int>(snapshot_.getGroupVerifyType())) {
    snapshot_.setGroupVerifyType(verifyType);
    if (settingView_) settingView_->updateGroupSetting(static_cast<unsigned short>(verifyType), 0);
  }
  const int msgMode = checkedValue(modePage_, "radioBtn_msgMode", snapshot_.getGroupMsgMode());
  if (msgMode != snapshot_.getGroupMsgMode()) {
    snapshot_.setGroupMsgMode(msgMode);
    if (settingView_) settingView_->updateGroupMsgMode(static_cast<unsigned int>(msgMode));
  }
  // Folds the stored mode to what a tick box can show: 2 is ticked, anything else becomes 1. With
  // a stored 0 and the box clear, both sides are 1 and nothing is sent.
  const int shownTalkMode = snapshot_.getGroupTalkMode() == 2 ? 2 : 1;
  const int talkMode = control<QCheckBox>(modePage_, "checkBox_talkMode")->isChecked() ? 2 : 1;
  if (talkMode != shownTalkMode) {
    snapshot_.setGroupTalkMode(talkMode);
    if (settingView_) settingView_->updateGroupTalkMode(static_cast<unsigned int>(talkMode));
  }
}

// --- The group's picture ----------------------------------------------------------------------

void GroupSettingMain::slot_changeHeadPic() {
  ChangeHeadIcon* picker = ChangeHeadIcon::groupIconInstance(groupId_);
  // Qt keeps duplicate connections, so connecting to the same picker at each click would run
  // slot_headIconChanged several times for a single choice.
  if (!pickerConnected_) {
    connect(picker, &ChangeHeadIcon::sig_headIconChanged, this, &GroupSettingMain::slot_headIconChanged);
    pickerConnected_ = true;
  }
  picker->show();
  picker->raise();
}

void GroupSettingMain::slot_headIconChanged(QString iconFilename, QPixmap pix, quint64 groupId) {
  if (groupId != groupId_) return;
  headPic_->setPixmap(pix);
  // A ready-made picture needs no upload: its name serves as the avatar at once. A chosen file is
  // sent as PNG bytes instead, and slot_onEditGroupHeadPic follows when sig_onEditGroupHeadPic
  // comes in.
  if (isReadyMadeName(iconFilename)) {
    slot_onEditGroupHeadPic(groupId_, iconFilename);
    return;
  }
  if (!settingView_) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  pix.save(&buffer, "PNG");
  settingView_->editGroupHeadPic(png);
}

// The new picture reaches the service in an information update of the texts it has; what the
// user typed and did not apply stays typed.
void GroupSettingMain::slot_onEditGroupHeadPic(quint64 groupId, QString avatar) {
  if (groupId != groupId_ || avatar.isEmpty()) return;
  // The snapshot changes first, so that showHeadPicture, the arrival test in initConnect and a
  // later applyInformation use the new picture. Mind the argument order: the snapshot takes the
  // avatar id before the avatar, the view the avatar before the id.
  snapshot_.updateGroupInfo(snapshot_.getGroupName(), snapshot_.getGroupRemark(), snapshot_.getGroupoIntroduction(),
                            snapshot_.getGroupNotice(), snapshot_.getGroupAvatarId(), avatar);
  if (settingView_)
    settingView_->updateGroupInfo(snapshot_.getGroupName(), snapshot_.getGroupRemark(),
                                  snapshot_.getGroupoIntroduction(), snapshot_.getGroupNotice(), avatar,
                                  snapshot_.getGroupAvatarId());
}

void GroupSettingMain::slot_onUpdateGroupInfo(UpdateGroupInfoResponse_UI resp) {
  // A refused update, or one for another group, changes nothing here. Otherwise the texts come
  // from the answer, not from the fields, and become what applyInformation compares with next.
  if (resp.result != 0 || resp.groupId != groupId_) return;
  snapshot_.updateGroupInfo(resp.name, resp.remark, resp.introduction, resp.notice,
                            static_cast<unsigned short>(resp.avatarId), resp.avatar);
  updateInfoPage();
}
