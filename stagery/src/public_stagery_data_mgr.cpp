#include "public_stagery_data_mgr.h"

PublicStageryDataMgr* PublicStageryDataMgr::instance() {
  // Made once even when the audience list's thread and the UI thread ask first together.
  static PublicStageryDataMgr* const made = new PublicStageryDataMgr();
  return made;
}

PublicStageryDataMgr::PublicStageryDataMgr(QObject* parent) : QObject(parent) {}

PublicStageryDataMgr::~PublicStageryDataMgr() = default;

void PublicStageryDataMgr::appendILimitWordUser(quint64 userId) {
  QMutexLocker lock(&mutex_);
  m_limitWordUsers.append(userId);
}

bool PublicStageryDataMgr::containsILimitWordUser(quint64 userId) const {
  QMutexLocker lock(&mutex_);
  return m_limitWordUsers.contains(userId);
}

int PublicStageryDataMgr::removeILimitWordUser(quint64 userId) {
  QMutexLocker lock(&mutex_);
  return m_limitWordUsers.removeAll(userId);
}
