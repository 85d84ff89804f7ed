// The invite dialog: the user's friends in a tree (through a friend view of the dialog's own),
// narrowed to one branch by the range box or searched by number or nickname in a popup, the
// chosen friends in a list, and "邀请", which hands one invitation with their ids, in the order
// chosen, to the join-and-invite view and closes. The answer reaches the group page. Members of
// the group are no one to invite: the dialog asks the group's member view for them, leaves them
// out of the tree, the search and the chosen list, and never invites them.
//
// Branches are kept by their whole 64-bit id, ascending, so two branches that share their low
// 32 bits stay apart and both can be chosen. The invitation text is shown only; the service's
// invitation carries none. Frameless, dragged by any free spot, deleted when closed. UI thread.
#pragma once

#include "dorvant/records/im_records.h"
#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_member_view_link.h"
#include "fronvel/pages/friend_records.h"
#include "paneva/group_ui_records.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QWidget>

#include <memory>

class FriendListView;
class GroupSearchInvitee;
class MainFriendTree;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

class FRONVEL_EXPORT GroupInviteFriends : public QWidget {
  Q_OBJECT
 public:
  explicit GroupInviteFriends(QWidget* parent = nullptr);
  ~GroupInviteFriends() override;

  // The group to invite into, and the number the invitation text names.
  void setGroupId(quint64 groupId, quint64 shownNumber);

  quint64 groupId() const { return m_groupId; }
  QList<quint64> selectedIds() const { return m_selectedIds; }
  MainFriendTree* tree() const { return tree_; }
  GroupSearchInvitee* searchPopup() const { return m_searchInvitee; }

 public slots:
  void slot_getBranchListResponse(Vy_GetBranchListResponse response);
  void slot_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response);
  void slot_getBranchListAndDetailInfo(Vy_GetBranchListResponse response);
  void slot_textChanged(QString str);
  void slot_clear();
  void slot_add();
  void slot_delete();
  void slot_invite();
  void slot_cancel();
  void slot_onSelectCom(int irow);
  void slot_selFriend(FriendSelfInfo friendInfo);
  void slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI answer);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void buildForm();
  void init();
  void initConnect();
  void initBranchCombo();
  void clearFriendTree();
  void showBranch(const FriendRootInfo& branch);
  // Whether the group's member view knows the user as a member.
  bool isMember(quint64 userId);
  // Takes a member out of the tree, the branches' friends and the chosen list.
  void leaveOut(quint64 userId);

  quint64 m_groupId = 0;
  std::unique_ptr<FriendListView> m_friendListView;
  GroupSearchInvitee* m_searchInvitee = nullptr;
  QMap<quint64, FriendRootInfo> m_crowInfos;
  QMap<quint64, QList<FriendSelfInfo>> m_crowFriends;
  QList<quint64> m_selectedIds;
  quint64 m_curCrowId = 0;
  bool m_dragging = false;
  QPoint m_dragOffset;
  GroupMemberViewLink m_members;

  QLineEdit* search_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* select_ = nullptr;
  QComboBox* range_ = nullptr;
  MainFriendTree* tree_ = nullptr;
  QListWidget* chosen_ = nullptr;
  QTextEdit* tip_ = nullptr;
};
