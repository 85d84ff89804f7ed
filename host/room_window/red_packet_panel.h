// The room window's red packets: those sent into the room (newest first), the one shown with its
// sender and wish, the grab button, what the user got and the packet's lucky list. Grabbing a
// packet asks the service for a share, opens it when there is one and then asks for the lucky
// list (through ShowMidContentView); a packet to show travels by pointer through the shared view
// hub (RPParkView) to the middle area view and back. Every name and wish is plain text. UI thread.
#pragma once

#include "red_packet_info.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class RPParkView;
class ShowMidContentView;

class RedPacketPanel : public QWidget {
  Q_OBJECT
 public:
  // `channelId`: the room's channel; packets of other channels are not shown here.
  RedPacketPanel(quint64 channelId, ShowMidContentView* middle, RPParkView* park, QWidget* parent = nullptr);
  ~RedPacketPanel() override;

  // The answer to the user's own red packet: 0 sent, else the service's refusal.
  void showSendResult(int code);

 private slots:
  void slot_showPacket(RedPacketInfo* packet);

 private:
  void addPacket(const QVariant& notice);
  void grab();
  void grabbed(const QVariant& answer);
  void opened(const QVariant& answer);
  void showLuckyList(const QVariant& answer);

  const quint64 channel_;
  ShowMidContentView* const middle_;
  RPParkView* const park_;
  std::vector<std::unique_ptr<RedPacketInfo>> packets_;  // every packet seen, newest last
  RedPacketInfo* shown_ = nullptr;
  bool sentAwaited_ = false;  // the user's own packet went and the room has not shown it yet
  QListWidget* list_;
  QLabel* sender_;
  QLabel* wish_;
  QPushButton* grab_;
  QLabel* result_;
  QListWidget* lucky_;
};
