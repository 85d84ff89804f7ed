// The room window's tool bar: the signed-in user's head picture, asked of the user information
// agent and repeated when it is ready. Lives on the window's thread; the agent's signal arrives
// queued. Made before the agents exist, it does nothing.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>
#include <QPixmap>

class STAGERY_EXPORT ShowToolBarView : public QObject {
  Q_OBJECT
 public:
  explicit ShowToolBarView(QObject* parent = nullptr);

  // Asks for the signed-in user's card; its head picture follows as sig_selfHeadPixmap.
  void getCurUserInfo();

 signals:
  void sig_selfHeadPixmap(QPixmap headPic);
};
