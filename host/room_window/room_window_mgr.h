// Opens our room window when something asks the shared view hub to open a channel (the hall
// program's link, the main panel): one window at a time. Channel 0 is ignored; the channel that
// is open raises its window. Another channel is first checked (its black list, as entering reads
// it) while the user stays in her room: one that would not take her is told in a prompt and the
// room stays; one that would is entered after the current room is left (its exit request goes
// before the new enter). Made by the client program after signing in, when the agents exist; UI
// thread.
#pragma once

#include "stagery/stagery.h"

#include <QObject>
#include <QPointer>
#include <QString>

class VyRoomWindow;

class RoomWindowMgr : public QObject {
  Q_OBJECT
 public:
  explicit RoomWindowMgr(QObject* parent = nullptr);
  ~RoomWindowMgr() override;

  void open(quint64 channelId);
  // The open window, or null.
  VyRoomWindow* window() const;

 signals:
  void sig_roomEntered(quint64 channelId);
  void sig_roomLeft(quint64 channelId);
  void sig_roomRefused(quint64 channelId, QString text);

 private slots:
  void slot_channelChecked(quint64 channelId, const QString& refusal);

 private:
  void openWindow(quint64 channelId);

  Stagery rooms_;
  QPointer<VyRoomWindow> window_;
  quint64 checking_ = 0;  // the channel asked for while in another room
};
