#include "audience_bridge.h"

bool AudienceBridge::getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const {
  QMutexLocker lock(&mutex_);
  const auto found = audience_.constFind(userId);
  if (found == audience_.constEnd()) return false;
  out = *found;
  return true;
}

void AudienceBridge::getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const {
  QMutexLocker lock(&mutex_);
  out = audience_;
}

bool AudienceBridge::updateManageLevel(quint64 userId, int level) {
  QMutexLocker lock(&mutex_);
  const auto found = audience_.find(userId);
  if (found == audience_.end()) return false;
  found->manageLevel = level;
  return true;
}

void AudienceBridge::clearAll() {
  QMutexLocker lock(&mutex_);
  audience_.clear();
}

void AudienceBridge::slot_userEntered(const SHOW_USER_INFO& user) {
  QMutexLocker lock(&mutex_);
  audience_[user.userId] = user;
}

void AudienceBridge::slot_userLeft(quint64 userId) {
  QMutexLocker lock(&mutex_);
  audience_.remove(userId);
}
