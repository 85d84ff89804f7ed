// The main panel's application page: six picture buttons, each opening one page of the
// service in the desktop's browser. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QWidget>

class FRONVEL_EXPORT MainAppWidget : public QWidget {
  Q_OBJECT
 public:
  explicit MainAppWidget(QWidget* parent = nullptr);

 private slots:
  void on_vyLiveButton_clicked();
  void on_channelRankButton_clicked();
  void on_myVyButton_clicked();
  void on_gameCenterButton_clicked();
  void on_payCenterButton_clicked();
  void on_vyVideoButton_clicked();
};
