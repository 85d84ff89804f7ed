/*
 * Fetches and saves the own user's friend settings through the buddy agent. The fetched settings
 * come back as an agent signal and are passed to the views without the request that caused them.
 * Without a buddy agent both calls do nothing.
 */
#include "stagery/friend_set_view.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "own_user.h"

FriendSetView::FriendSetView(QObject* parent)
    : QObject(parent),
      m_buddyAgent(VyClient::instance()->getBuddyAgent()),
      m_userInfoAgent(VyClient::instance()->getUserInfoAgent()) {
  // Both types are arguments of the response signal and must be registered for Qt to queue it
  // between threads.
  qRegisterMetaType<Vy_GetFriendSettingRequest>("Vy_GetFriendSettingRequest");
  qRegisterMetaType<Vy_GetFriendSettingResponse>("Vy_GetFriendSettingResponse");
  if (m_buddyAgent)
    connect(m_buddyAgent, &BuddyAgent::sig_getFriendSettingResponse, this,
            &FriendSetView::slot_getFriendSettingResponse);
}

quint64 FriendSetView::getCurUserId() { return ownUserId(m_userInfoAgent); }

void FriendSetView::getFriendSet() {
  if (m_buddyAgent) emit m_buddyAgent->getFriendSettingRequest(Vy_GetFriendSettingRequest{getCurUserId()});
}

void FriendSetView::saveFrinedSet(const Vy_SetFriendSettingRequest& request) {
  // The caller fills the whole request, whereas getFriendSet adds the own user id itself.
  if (m_buddyAgent) emit m_buddyAgent->setFriendSettingRequest(request);
}

void FriendSetView::slot_getFriendSettingResponse(Vy_GetFriendSettingResponse response,
                                                  Vy_GetFriendSettingRequest /*request*/) {
  VY_ASSERT_THREAD(thread());
  emit sig_getFriendSettingResponse(response);
}
