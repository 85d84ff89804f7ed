// The friend tab of the main panel: the friend tree fed by its own FriendListView, the tree's
// edits turned into the view's requests, the friend-request tips shown through the outside UI
// library (tip windows and tray notices), and a hovering title above the tree naming the branch
// of the topmost friend. A change the service refuses (a failed answer, or a request the view
// reports failed) brings the list back as the service has it and says "操作失败" once.
// Exported; UI thread.
#pragma once

#include "dorvant/records/im_records.h"
#include "fronvel/fronvel_export.h"
#include "fronvel/pages/friend_records.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class AnswerFriendQuestionTipWidget;
class FriendListView;
class MainFriendTree;
class QPushButton;
class QVBoxLayout;
class SystemTrayManager;

class FRONVEL_EXPORT MainFriendWidget : public QWidget {
  Q_OBJECT
 public:
  explicit MainFriendWidget(QWidget* parent = nullptr);
  ~MainFriendWidget() override;

  // Asks for the friend list unless it has arrived.
  void init();
  void getFriendList();
  void getBranchListAndDetailInfo();
  void initConnect();
  void initTitleButton();
  void setTitleButtonSkin();

  MainFriendTree* tree() const { return treeView; }
  FriendListView* view() const { return view_; }
  bool isLoaded() const { return loaded_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private slots:
  void slot_getBranchListResponse(Vy_GetBranchListResponse response);
  void slot_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response);
  void slot_getBranchListAndDetailInfo(Vy_GetBranchListResponse response);
  void slot_addBranchResponse(Vy_AddBranchResponse response);
  void slot_deleteBranchResponse(Vy_ChatResult result, Vy_DeleteBranchRequest request);
  void slot_updateBranchNameResponse(Vy_ChatResult result, Vy_UpdateBranchNameRequest request);
  void slot_changeBranchResponse(Vy_ChatResult result, Vy_ChangeBranchRequest request);
  void slot_friendVerificationResponse(Vy_FriendVerificationResponse response, Vy_FriendVerificationRequest request);
  void slot_friendVerificationNotify(Vy_FriendVerificationNotify notify);
  void slot_addFriendConfirmResponse(Vy_ChatResult result, Vy_AddFriendConfirmRequest request);
  void slot_deleteFrientResponse(Vy_ChatResult result, Vy_DeleteFrientRequest request);
  void slot_deleteFrientNotify(quint64 friendId);
  void slot_updateFriendRemarkResponse(Vy_ChatResult result, Vy_UpdateFriendRemarkRequest request);
  void slot_friendStateNotify(Vy_FriendStateInfo state);
  void slot_requestFailed(Vy_ChatResult result, QVariant request);
  void slot_allowTip(Vy_FriendBaseInfoData friendInfo);
  void slot_rejectTip(Vy_FriendBaseInfoData friendInfo);
  void slot_veryIdentityTip(Vy_FriendBaseInfoData friendInfo);
  void slot_answerQuestionTip(Vy_FriendBaseInfoData friendInfo, int questionType);
  void slot_replyVeryIdentityTip(Vy_FriendBaseInfoData friendInfo, QString text);
  void slot_confirmAllowTip(Vy_FriendBaseInfoData friendInfo);
  void slot_answerRightAllowTip(Vy_FriendBaseInfoData friendInfo);
  void slot_answerWrong(Vy_FriendBaseInfoData friendInfo);
  void slot_answerRight(Vy_FriendBaseInfoData friendInfo);
  void slot_waitVerify(Vy_FriendBaseInfoData friendInfo);

  void slot_addCrow(QString crowName);
  void slot_renameCrow(quint64 crowId, QString crowName);
  void slot_moveFriend(quint64 friendId, quint64 fromCrowId, quint64 toCrowId);
  void slot_deleteCrow(quint64 crowId);
  void slot_renameFriend(quint64 friendId, QString newName);
  void slot_deleteFriend(quint64 friendId);
  void slot_ShowHoveringTitle(FriendRootInfo crowInfo);
  void slot_HideHoveringTitle();
  void slot_getBranchListAgain();

  void slot_openReplyVeryIndentityWindow(Vy_FriendBaseInfoData friendInfo, QString text);
  void slot_addFriendNotify(Vy_FriendBaseInfoData friendInfo);
  void slot_rejectFriendNotify(Vy_FriendBaseInfoData friendInfo);

  void slot_veryfyAnswer(QString text, Vy_FriendBaseInfoData friendInfo);
  void slot_answerFinish(int questionType, QString answerContent, Vy_FriendBaseInfoData friendInfo);
  void slot_veryfyIdentifyReply(int result, QString rejectReason, qulonglong friendId);
  void slot_startChat(qulonglong friendId);

  void on_viewTitleButton_clicked();

 private:
  // Adds or refreshes the friend rows of every listed branch; `full` also recounts and sorts.
  void addFriends(const Vy_GetBranchListResponse& response, bool full);
  void showAllowTip(const Vy_FriendBaseInfoData& friendInfo, const QString& text);
  // A change was refused: the list again as the service has it, and one prompt.
  void refused(const Vy_ChatResult& result);

  QVBoxLayout* verticalLayout;
  QPushButton* viewTitleButton;
  MainFriendTree* treeView;
  FriendListView* view_;
  SystemTrayManager* tray_;
  bool loaded_ = false;
  bool rebuild_ = false;  // the next branch list replaces the tree's rows
  FriendRootInfo titleCrow_;
  QPointer<AnswerFriendQuestionTipWidget> questionTip_;
};
