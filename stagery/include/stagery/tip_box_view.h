// The level tips of the own user and of the room's anchor: asks the HTTP API for their user
// data; the answers go to the window through HttpResSender. Caller's thread.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>

class STAGERY_EXPORT TipBoxView : public QObject {
  Q_OBJECT
 public:
  explicit TipBoxView(QObject* parent = nullptr);

  void getActuserLevelRequest();
  void getAnchorLevleRequest();
};
