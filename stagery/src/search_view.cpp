/*
 * Passes friend and group requests on to friend_requests, using agents fetched once from VyClient
 * at construction; a request whose agent is missing is dropped silently.
 */
#include "stagery/search_view.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/vy_client.h"
#include "friend_requests.h"

SearchView::SearchView(QObject* parent)
    : QObject(parent),
      m_userInfoAgent(VyClient::instance()->getUserInfoAgent()),
      m_buddyAgent(VyClient::instance()->getBuddyAgent()),
      m_groupChatAgent(VyClient::instance()->getGroupChatAgent()) {}

void SearchView::addFriend(quint64 userId) {
  if (m_userInfoAgent && m_buddyAgent) friend_requests::addFriend(*m_buddyAgent, *m_userInfoAgent, userId);
}

void SearchView::joinGroup(quint64 groupId) {
  if (m_userInfoAgent && m_groupChatAgent) friend_requests::joinGroup(*m_groupChatAgent, *m_userInfoAgent, groupId);
}

bool SearchView::existFriend(quint64 userId) {
  // Without a buddy agent the answer is true, so the user counts as a friend already.
  return !m_buddyAgent || friend_requests::isFriend(*m_buddyAgent, userId);
}
