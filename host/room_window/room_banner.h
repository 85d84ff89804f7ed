// The room window's banner: the announcements the room plays as animations, over the top of the
// widget it is made on (the video): gifts to animate (GiftAreaView), noble titles, gifts and red
// packets announced to every channel and noble users coming in (ChalNotifyView), hearts
// (HeartFlashView). An announcement shows for kShowMs and goes; a newer one replaces it at once
// and shows for as long. Names are other users' texts: plain text. UI thread.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

class RoomBanner : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 4000;

  // Floats over the top of `over`, as wide as it.
  explicit RoomBanner(QWidget* over);

  // Shows an announcement: its text and a picture (none when null).
  void announce(const QString& text, const QPixmap& picture = QPixmap());

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QLabel* picture_;
  QLabel* text_;
  QTimer* shown_;
};
