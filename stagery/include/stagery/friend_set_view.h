// The own friend settings (how others may add the user as a friend), read and saved through the
// buddy agent. Every view relays every settings answer of the agent, whoever asked. Lives on the
// window's thread; the answers arrive queued.
#pragma once

#include "dorvant/records/im_records.h"
#include "stagery/stagery_export.h"

#include <QObject>

class BuddyAgent;
class UserInfoAgent;

class STAGERY_EXPORT FriendSetView : public QObject {
  Q_OBJECT
 public:
  explicit FriendSetView(QObject* parent = nullptr);

  // All 64 bits set without a user information agent.
  quint64 getCurUserId();
  // Asks for the own settings; nothing without a buddy agent.
  void getFriendSet();
  // Sends a copy of the request; its answer is not followed here.
  void saveFrinedSet(const Vy_SetFriendSettingRequest& request);

 signals:
  void sig_getFriendSettingResponse(Vy_GetFriendSettingResponse response);

 private slots:
  void slot_getFriendSettingResponse(Vy_GetFriendSettingResponse response, Vy_GetFriendSettingRequest request);

 private:
  BuddyAgent* m_buddyAgent = nullptr;
  UserInfoAgent* m_userInfoAgent = nullptr;
};
