// A user's card window: picture, nickname, numbers and signature, all plain text. It shows the
// user's id until setUserInfo gives the card. UI thread; deleted when closed.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

class UserInfoMainWidget : public QWidget {
  Q_OBJECT
 public:
  explicit UserInfoMainWidget(quint64 userId, QWidget* parent = nullptr);

  quint64 userId() const { return userId_; }
  void setUserInfo(const SHOW_USER_INFO& info);
  void setUserImage(const QPixmap& picture);

 private:
  const quint64 userId_;
  QLabel* picture_;
  QLabel* nickname_;
  QLabel* numbers_;
  QLabel* signature_;
};
