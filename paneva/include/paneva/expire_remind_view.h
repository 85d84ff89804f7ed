// Turns the service's personal reminders (membership, nobility, car or special number about to
// run out, or run out) into a short HTML text addressed to the user, for the main window's
// reminder box. Every text taken from the notice is escaped: the HTML is ours, the texts are
// data. One per process (instance()); UI thread; the notices arrive queued from the utility
// agent.
#pragma once

#include "dorvant/records/activity_records.h"
#include "paneva/paneva_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class PANEVA_EXPORT ExpireRemindView : public QObject {
  Q_OBJECT
 public:
  static ExpireRemindView* instance();
  ~ExpireRemindView() override;

  // The reminder's HTML: the greeting, then the body for its command (none for a command
  // that is not one of the ten, compared exactly). carName names the car of the car reminders.
  static QString remindHtml(const VIPREMINDINFO& remind, const QString& carName);
  // The name the room data cache's car catalogue gives the car, else its number.
  static QString carName(int carId);

  static ExpireRemindView* m_pInstance;

 signals:
  void vipremindInfo(QString strRemindContent, QString strCmd);

 private slots:
  void slot_vipRemindInfo(QVariant variant);

 private:
  explicit ExpireRemindView(QObject* parent = nullptr);
};
