// The small card shown beside the main head's picture while the pointer rests on it: nickname,
// Vy number, level and signature, all plain text. UI thread; the caller owns it.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QWidget>

class QLabel;

class UserInfoCardWidget : public QWidget {
  Q_OBJECT
 public:
  explicit UserInfoCardWidget(QWidget* parent = nullptr);

  void setUserCardInfo(const SHOW_USER_INFO& info);

 private:
  QLabel* nickname_;
  QLabel* numbers_;
  QLabel* signature_;
};
