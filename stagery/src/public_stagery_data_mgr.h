// The users whose text messages the own user rejected: the audience list fills it when the user
// rejects or allows a member, the room's chat panes ask it for each sender. Process-wide, made on
// first use and never deleted; it lives across rooms. Any thread: each call takes the lock.
// Private to the room view library (exported for its tests only).
#pragma once

#include "stagery/stagery_export.h"

#include <QList>
#include <QMutex>
#include <QObject>

class STAGERY_EXPORT PublicStageryDataMgr : public QObject {
  Q_OBJECT
 public:
  static PublicStageryDataMgr* instance();
  ~PublicStageryDataMgr() override;

  // Appended also when the id is there already.
  void appendILimitWordUser(quint64 userId);
  bool containsILimitWordUser(quint64 userId) const;
  // Removes every occurrence; how many there were.
  int removeILimitWordUser(quint64 userId);

 private:
  explicit PublicStageryDataMgr(QObject* parent = nullptr);

  mutable QMutex mutex_;
  QList<quint64> m_limitWordUsers;
};
