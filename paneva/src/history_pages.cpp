/*
 * Matches page answers to the requests that caused them, with one waiting list for friends and one
 * for groups. An ask appends its id and emits the agent's request; the answering slot gets the id
 * from answered() and emits the page under it. The signals reach every connected view, so a view
 * has to compare the id with its own.
 */
#include "history_pages.h"

#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"

HistoryPages* HistoryPages::instance() {
  static HistoryPages* const pages = new HistoryPages;  // lives as long as the agents
  return pages;
}

// Before the agents are made (VyClient::initConnect) there is nobody to ask and nothing comes.
HistoryPages::HistoryPages() : QObject(nullptr) {
  if (ChatAgent* chat = VyClient::instance()->getChatAgent())
    connect(chat, &ChatAgent::sig_onGetMsgList, this, &HistoryPages::slot_friendPage);
  if (GroupChatAgent* groups = VyClient::instance()->getGroupChatAgent())
    connect(groups, &GroupChatAgent::sig_onGetGrpMsgList, this, &HistoryPages::slot_groupPage);
}

void HistoryPages::askFriendPage(quint64 friendId, int page, int count) {
  ChatAgent* agent = VyClient::instance()->getChatAgent();
  if (agent == nullptr) return;
  // Listed before the emit, so that an answer delivered during the emit already finds its request
  // waiting.
  waitingFriends_ << friendId;
  emit agent->getDBMessages(friendId, page, count);
}

void HistoryPages::askGroupPage(quint64 groupId, int page, int count) {
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  if (agent == nullptr) return;
  waitingGroups_ << groupId;
  emit agent->getDBMessages(groupId, page, count);
}

bool HistoryPages::answered(QList<quint64>& waiting, bool empty, quint64 rowsId, quint64& id) {
  if (!empty) {
    id = rowsId;
    // Takes off one entry only, since the same id may wait several times: with 7, 9, 7 waiting, a
    // page of 9 leaves 7, 7.
    waiting.removeOne(rowsId);
    return true;
  }
  if (waiting.isEmpty()) return false;
  id = waiting.takeFirst();
  return true;
}

void HistoryPages::slot_friendPage(QList<MessageInfo> page) {
  VY_ASSERT_THREAD(thread());
  quint64 friendId = 0;
  // An empty list has no first row to read, so 0 is passed, which answered() ignores for an empty
  // page.
  if (answered(waitingFriends_, page.isEmpty(), page.isEmpty() ? 0 : page.first().friendID, friendId))
    emit sig_friendPage(friendId, page);
}

void HistoryPages::slot_groupPage(QList<GroupMessageInfo> page) {
  VY_ASSERT_THREAD(thread());
  quint64 groupId = 0;
  if (answered(waitingGroups_, page.isEmpty(), page.isEmpty() ? 0 : page.first().groupID, groupId))
    emit sig_groupPage(groupId, page);
}
