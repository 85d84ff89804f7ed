// The room window's rank lists: asks the HTTP API for the anchor and the rich-user rankings and
// repeats their answers unchanged; every view repeats every answer, whoever asked. Lives on the
// window's thread; the answers arrive queued from the network thread.
#pragma once

#include "service_records/rank_rows.h"
#include "stagery/stagery_export.h"

#include <QList>
#include <QObject>

class STAGERY_EXPORT HotOrderView : public QObject {
  Q_OBJECT
 public:
  explicit HotOrderView(QObject* parent = nullptr);

  void getAnchorRank();
  void getRichRank();

 signals:
  void sig_onGetAnchorRank(QList<AnchorRank> rows);
  void sig_onGetRichRank(QList<RichRank> rows);
};
