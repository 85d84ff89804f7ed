// A key held to talk. The window system repeats a held key as a release and a press; Qt marks
// the pair as a repeat only when it reads the press together with the release, which a loaded
// desktop does not always do, and each pair taken for a new hold would have the room close and
// open the user's voice again, many times a second. So a release ends the hold only once no press
// followed it within a moment.
//
// Threads: the UI thread.
#pragma once

#include <QObject>
#include <QTimer>

class HeldKey : public QObject {
  Q_OBJECT

 public:
  // A repeat's press comes right behind its release; a new press of the user's finger never so soon.
  static constexpr int kRepeatGapMs = 30;

  explicit HeldKey(QObject* parent);

  void press(bool autoRepeat);
  void release(bool autoRepeat);

 signals:
  // The key went down (true), or came up and stayed up (false).
  void sig_held(bool down);

 private:
  QTimer up_;
  bool down_ = false;
};
