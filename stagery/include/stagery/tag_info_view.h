// The room's activity badge (the hang tag): the utility agent's activity information, completed
// with each gift's picture and name from the gift catalogue, its activity pushes, its order to
// hide the badge, and the badge's layout read from the package's "hangtag.json" (hang_tag_records.h)
// when the package is on disk: at once when an earlier visit unpacked it, else after the agent
// has unpacked it. A gift the catalogue does not know keeps no progress. Not a singleton: the
// room window makes one; it keeps nothing between deliveries.
//
// Threads: lives on the window's thread; the agent's signals arrive queued, the layout is read
// there. Made before the agents exist, it hears nothing.
#pragma once

#include "stagery/hang_tag_records.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT TagInfoView : public QObject {
  Q_OBJECT
 public:
  explicit TagInfoView(QObject* parent = nullptr);
  ~TagInfoView() override;

  // Reads the layout file and emits it with sig_activityPositionInfo; nothing when the file does
  // not open.
  void analysisConfigJson(QString path);

 signals:
  void sig_httpTagInfo(QVariant variant);  // a ChnlActivityInfo
  void sig_updateShowNotifyTagInfo(QVariant variant);
  void sig_hideTag();
  void sig_activityPositionInfo(QVariant variant);  // a ChnlActivityPositionInfo

 private slots:
  void slot_httpTagInfo(QVariant res);
  void slot_updateShowNotifyTagInfo(QVariant res);
  void slot_afterDecompressParh(QString strPath);
};
