// The room window's gift bar: the catalogue's gifts (GiftTableView, each with its picture once it
// is on disk, its name and price), how many to send and the send button (GiftAreaView's
// brushGiftRequest, paid in coins; a refusal shows "余额不足" for a while), the heart button with
// the hearts the user has left (GiftWebControlView::sendHeart; HeartFlashView's and the hub's
// counts), and the red-packet button. Gift names are the service's: plain text. UI thread.
#pragma once

#include <QMap>
#include <QWidget>

class GiftAreaView;
class GiftTableView;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

class GiftBar : public QWidget {
  Q_OBJECT
 public:
  GiftBar(GiftTableView* catalogue, GiftAreaView* gifts, QWidget* parent = nullptr);

  // The hearts the user has left today.
  void setHeartsLeft(int hearts);
  // The gift sending failed: not enough money.
  void showNoMoney();

 signals:
  void sig_heartClicked();
  void sig_redPacketClicked();

 private:
  // Rebuilds the buttons from the catalogue.
  void showCatalogue();
  // Puts the pictures that have arrived on their buttons; true when all have.
  bool showPictures();
  void sendGift();

  GiftTableView* const catalogue_;
  GiftAreaView* const gifts_;
  QHBoxLayout* giftRow_;
  QButtonGroup* choice_;
  QMap<int, QString> pictures_;  // gift id -> its local picture, for buttons still without one
  QComboBox* count_;
  QLabel* tip_;
  QLabel* hearts_;
  QTimer* pictureCheck_;
  QTimer* tipEnd_;
};
