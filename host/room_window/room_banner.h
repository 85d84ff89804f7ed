// The room window's banner: the announcements the room plays as animations, one after another,
// each for at least kShowMs, the latest staying until the next: gifts to animate (GiftAreaView),
// noble titles, gifts and red packets announced to every channel and noble users coming in
// (ChalNotifyView), hearts (HeartFlashView). Names are other users' texts: plain text. UI thread.
#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

class RoomBanner : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 2500;
  // A busy room drops its oldest announcements beyond these.
  static constexpr int kMostWaiting = 20;

  explicit RoomBanner(QWidget* parent = nullptr);

  // Queues an announcement: its text and a picture (none when null).
  void announce(const QString& text, const QPixmap& picture = QPixmap());

 private:
  struct Item {
    QString text;
    QPixmap picture;
  };
  void showNext();

  QLabel* picture_;
  QLabel* text_;
  QTimer* shown_;
  QList<Item> waiting_;
  bool lit_ = false;  // the band shows from the first announcement on
};
