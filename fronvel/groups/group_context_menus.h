// The right-click menus of the group list (GroupContextMenu) and the member lists
// (GroupUserContextMenu). Each opening rebuilds the menu's actions from one fixed text per kind,
// captions separated by "|", and the menu carries the row it was opened for; the list that
// opened it tells the chosen action by its caption, so the captions are the interface.
//
// Actions belong to the widget given to the constructor (the list), and every rebuild deletes
// the previous set. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QList>
#include <QMap>
#include <QMenu>
#include <QString>

class QAction;

class FRONVEL_EXPORT GroupCaptionMenu : public QMenu {
  Q_OBJECT
 public:
  ~GroupCaptionMenu() override;

  // For a kind of the menu's table: the actions rebuilt from its text; for any other kind the
  // current actions, unchanged.
  QList<QAction*> getActions(int kind);
  // Replaces the actions with one per part of the text (split at "|", empty parts kept).
  void createActions(const QString& text);
  void clearActions();

 protected:
  GroupCaptionMenu(QWidget* parent, QMap<int, QString> captionsByKind);

 private:
  QWidget* const owner_;
  const QMap<int, QString> captionsByKind_;
  QList<QAction*> actions_;
};

// Kinds: 1 empty space, 2 a group of someone else's, 3 the user's own group.
class FRONVEL_EXPORT GroupContextMenu : public GroupCaptionMenu {
  Q_OBJECT
 public:
  explicit GroupContextMenu(QWidget* parent);

  void setGroupId(quint64 groupId) { groupId_ = groupId; }
  quint64 getGroupId() const { return groupId_; }
  void setGroupName(const QString& name) { groupName_ = name; }
  QString getGroupName() const { return groupName_; }

 private:
  quint64 groupId_ = 0;
  QString groupName_;
};

// Kinds: 1 the own row, 2 a member seen by someone who is not the owner, 3 and 4 a member and a
// manager seen by the owner.
class FRONVEL_EXPORT GroupUserContextMenu : public GroupCaptionMenu {
  Q_OBJECT
 public:
  explicit GroupUserContextMenu(QWidget* parent);

  void setUserId(quint64 userId) { userId_ = userId; }
  quint64 getUserId() const { return userId_; }
  // The member's role in the group (1 a manager).
  void setUserLevel(int level) { userLevel_ = level; }
  int getUserLevel() const { return userLevel_; }

 private:
  quint64 userId_ = 0;
  int userLevel_ = 0;
};
