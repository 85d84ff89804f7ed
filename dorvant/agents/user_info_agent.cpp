#include "dorvant/agents/user_info_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

UserInfoAgent::UserInfoAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}

quint64 UserInfoAgent::getCurrentUserId() const {
  QMutexLocker lock(&mutex_);
  return currentUserId_;
}

void UserInfoAgent::setCurrentUserId(quint64 userId) {
  QMutexLocker lock(&mutex_);
  currentUserId_ = userId;
}

void UserInfoAgent::getCurrentUserInfo(SHOW_USER_INFO& out) const {
  QMutexLocker lock(&mutex_);
  out = currentUser_;
}

void UserInfoAgent::setCurrentUserInfo(const SHOW_USER_INFO& info) {
  QMutexLocker lock(&mutex_);
  currentUser_ = info;
}

GenderType UserInfoAgent::getCurrentUserGender() const {
  QMutexLocker lock(&mutex_);
  return currentUser_.gender == GenderMale ? GenderMale : GenderOther;
}
