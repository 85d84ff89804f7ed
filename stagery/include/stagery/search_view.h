// Acting on a search result: add the found user as a friend, join the found chat group, or tell
// whether a user is a friend already. Outcomes arrive through the buddy and group agents'
// signals, not here. Caller's thread.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>

class BuddyAgent;
class GroupChatAgent;
class UserInfoAgent;

class STAGERY_EXPORT SearchView : public QObject {
  Q_OBJECT
 public:
  explicit SearchView(QObject* parent = nullptr);

  void addFriend(quint64 userId);
  void joinGroup(quint64 groupId);
  // Whether the user is in one of the own friend groups; true without a buddy agent, so that
  // nothing offers to add a friend it cannot.
  bool existFriend(quint64 userId);

 private:
  UserInfoAgent* m_userInfoAgent = nullptr;
  BuddyAgent* m_buddyAgent = nullptr;
  GroupChatAgent* m_groupChatAgent = nullptr;
};
