// The create-a-channel window; announces a created channel with sig_addCreateChannel. The
// service side of creating a channel is not here yet: the window only shows and records.
#pragma once

#include <QWidget>

class QCreateChanel : public QWidget {
  Q_OBJECT
 public:
  explicit QCreateChanel(QWidget* parent = nullptr);

 signals:
  void sig_addCreateChannel(quint64 channelId);
};
