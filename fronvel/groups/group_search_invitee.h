// The pieces of the invite dialog: GroupInviteFriendsItem, one chosen friend's row (small head
// and nickname), and GroupSearchInvitee, the popup laid over the dialog that lists the friends
// matching the search text (GroupSearchInviteeView and its painter GroupSearchInviteeDelegate).
// A press on a listed friend hands his record on and hides the popup. Texts are drawn as text.
// UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/pages/friend_records.h"

#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWidget>

class QLabel;
class QStandardItemModel;

class FRONVEL_EXPORT GroupInviteFriendsItem : public QWidget {
  Q_OBJECT
 public:
  explicit GroupInviteFriendsItem(QWidget* parent = nullptr);

  void setFriendId(quint64 friendId) { friendId_ = friendId; }
  quint64 getFriendId() const { return friendId_; }
  void setFriendName(const QString& name);
  void setHeadPixmap(const QPixmap& picture);

 private:
  quint64 friendId_ = 0;
  QLabel* head_;
  QLabel* name_;
};

// Rows: the friend's remark, else his nickname, after his head (grey for states 1 and 5, with
// the mark of states 2 to 4). The head is asked of Gearbin at each paint; a picture that
// arrives repaints the list.
class FRONVEL_EXPORT GroupSearchInviteeDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit GroupSearchInviteeDelegate(QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QColor hoverColor() const { return m_hoverColor; }
  QColor selectColor() const { return m_selectColor; }

 public slots:
  void slot_skinChanged(QVariant vskindata);

 private:
  QColor m_hoverColor;
  QColor m_selectColor;
};

class FRONVEL_EXPORT GroupSearchInviteeView : public QListView {
  Q_OBJECT
 public:
  explicit GroupSearchInviteeView(QWidget* parent = nullptr);

  void addFriend(const FriendSelfInfo& friendInfo);
  void clearFriends();
  QStandardItemModel* friendModel() const { return model_; }

 signals:
  void sig_selFriend(FriendSelfInfo friendInfo);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QStandardItemModel* model_;
};

class FRONVEL_EXPORT GroupSearchInvitee : public QWidget {
  Q_OBJECT
 public:
  explicit GroupSearchInvitee(QWidget* parent = nullptr);

  void addFriend(const FriendSelfInfo& friendInfo) { m_lvFriendList->addFriend(friendInfo); }
  void clearFriends() { m_lvFriendList->clearFriends(); }
  GroupSearchInviteeView* list() const { return m_lvFriendList; }

 signals:
  void sig_selFriend(FriendSelfInfo friendInfo);

 public slots:
  void slot_selFriend(FriendSelfInfo friendInfo);

 private:
  GroupSearchInviteeView* m_lvFriendList;
};
