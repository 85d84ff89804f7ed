// The signed-in user's own record. Lives on the agent thread; the current-user operations
// are direct calls from any thread, guarded by the agent's mutex.
// Incomplete: it keeps the current user only; profile fetches, edits and head pictures
// are not handled yet.
#pragma once

#include "dorvant/export.h"
#include "service_records/user_info_datas_def.h"

#include <QMutex>
#include <QObject>

class DORVANT_EXPORT UserInfoAgent : public QObject {
  Q_OBJECT
 public:
  UserInfoAgent();

  // Any thread.
  quint64 getCurrentUserId() const;
  void setCurrentUserId(quint64 userId);
  void getCurrentUserInfo(SHOW_USER_INFO& out) const;
  // Replaces the whole record; the current user id is kept apart and not touched.
  void setCurrentUserInfo(const SHOW_USER_INFO& info);
  GenderType getCurrentUserGender() const;

 private:
  mutable QMutex mutex_;
  SHOW_USER_INFO currentUser_;
  quint64 currentUserId_ = 0;
};
