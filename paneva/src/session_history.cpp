/*
 * Lets the request for server-kept friend messages through once per sign-in, by comparing two
 * counters. The slot counts successful sign-ins, and askOnceForFriendsOf() remembers the count it
 * last asked at.
 */
#include "session_history.h"

#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"

SessionHistory* SessionHistory::instance() {
  static SessionHistory* const history = new SessionHistory;  // lives as long as the agents
  return history;
}

SessionHistory::SessionHistory() : QObject(nullptr) {
  connect(VyClient::instance()->getLoginAgent(), &LoginAgent::sig_loginResponse, this,
          &SessionHistory::slot_loginResponse);
}

void SessionHistory::slot_loginResponse(LoginResponseData answer) {
  VY_ASSERT_THREAD(thread());
  if (answer.nResult == 0) ++signIns_;
}

void SessionHistory::askOnceForFriendsOf(const Vy_GetBranchListResponse& branches) {
  // The counters start at 0 and -1, so the first call passes even if no sign-in was counted. It
  // sets askedAt_ to 0; a sign-in then makes signIns_ 1, and one more call passes.
  if (askedAt_ == signIns_) return;
  askedAt_ = signIns_;
  VyClient* client = VyClient::instance();
  Vy_HistoryMessageCountRequest request;
  request.toUserId = client->getUserInfoAgent()->getCurrentUserId();
  for (const quint64 branchId : branches.branchIds)
    for (const Vy_FriendBaseInfoData& friendInfo : branches.branches.value(branchId).friends)
      request.fromUserIds << friendInfo.userId;
  emit client->getChatAgent()->getHistoryMsgCount(request);
}
