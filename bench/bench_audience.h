// A room's audience for the benchmarks of the room lists: the room agent's map of members as pages
// merge into it, the members of those pages (people, then robots), the audience list's sort key
// and items as a bare baseline makes them, and the timing helpers of work on a view thread.
#pragma once

#include "stagery/audiences_view.h"

#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QStandardItem>
#include <QString>

#include <chrono>

namespace vybench {

using Clock = std::chrono::steady_clock;

constexpr quint64 kAudienceRoom = (quint64(1) << 32) + 20001;

inline double nanosSince(Clock::time_point begun) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begun).count());
}

// Runs f on the object's thread and returns what it returns.
template <typename F>
double onThreadOf(QObject* object, F f) {
  double taken = 0;
  QMetaObject::invokeMethod(
      object, [&] { taken = f(); }, Qt::BlockingQueuedConnection);
  return taken;
}

// The room agent's audience as the pages merge into it: each copy shares nothing with it.
class BenchAudience final : public AudienceSource {
 public:
  void getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const override {
    out = store;
    out.detach();
  }
  bool getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const override {
    const auto found = store.constFind(userId);
    if (found == store.cend()) return false;
    out = *found;
    return true;
  }
  quint64 currentChannelId() const override { return kAudienceRoom; }
  bool isInRoom() const override { return true; }

  QMap<quint64, SHOW_USER_INFO> store;
};

// Member `i` of page `page` of `pageSize`; the pages from `firstRobotPage` on hold robots.
inline SHOW_USER_INFO benchMember(int page, int i, int pageSize, int firstRobotPage) {
  SHOW_USER_INFO user;
  const bool robot = page >= firstRobotPage;
  user.userId = (quint64(robot ? 6 : 5) << 32) + static_cast<quint64>(page * pageSize + i);
  user.vyNum = robot ? 440000000 + static_cast<quint64>(page * pageSize + i) : 100000 + user.userId % 100000;
  user.nickName = QStringLiteral("user %1").arg(user.userId);
  user.vipLevel = i % 7;
  user.nobleLevel = i % 3;
  user.manageLevel = i % 5 == 0 ? 3 : 0;
  return user;
}

// The audience list's first sort key, for the baselines.
inline QString audienceSortKey(const SHOW_USER_INFO& info) {
  const QString key = QString::number(6 - info.vipLevel) + QString::number(8 - info.nobleLevel) +
                      QString::number(9 - info.manageLevel) + QLatin1Char('_') +
                      QString::number(static_cast<qint64>(info.userId));
  return (QString::number(info.vyNum).startsWith(QLatin1String("44")) ? QLatin1Char('2') : QLatin1Char('1')) + key;
}

// An item as the audience list makes it, for the baselines.
inline QStandardItem* audienceItem(const QString& key, const SHOW_USER_INFO& record) {
  auto* item = new QStandardItem;
  item->setData(key, Qt::UserRole + 1);
  item->setData(QVariant::fromValue(record), Qt::UserRole + 2);
  item->setSizeHint(QSize(423, 22));
  return item;
}

}  // namespace vybench
