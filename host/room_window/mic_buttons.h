// The room window's microphone buttons: grab or leave the microphone, hold or release the
// speaking time, forbid or allow grabbing, the queue mode and the speaking time left. They look
// as the microphone side says through MicContentView (captions as plain text) and a press sends
// what the button says it does now. Until the microphone side speaks, only the grab button shows.
// A grab button the room keeps greyed says why; the first microphone's time counts down each
// second from what the room gives, and starts again from each new value. Free and chairman modes
// end the queue: while a show is live a switch to one of them asks first (a question over the
// room window); not agreed, the box shows the room's mode again. UI thread.
#pragma once

#include "dorvant/records/mic_mode_types.h"

#include <QPointer>
#include <QWidget>

class ConfirmBox;
class MicContentView;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class MicButtons : public QWidget {
  Q_OBJECT
 public:
  MicButtons(MicContentView* view, QWidget* parent = nullptr);
  ~MicButtons() override;

  // Whether a show is live in the room now.
  void setShowLive(bool live) { showLive_ = live; }

 private:
  void chooseMode(int mode);
  void sendMode(int mode);
  void showMode(ChooseMicModeAction mode);
  void showTime(bool show, bool held, qulonglong seconds);
  void showTimeLeft();
  void tick();
  void explainGrab();

  MicContentView* const view_;
  QPushButton* grab_;
  QPushButton* control_;
  QPushButton* forbid_;
  QComboBox* mode_;
  QLabel* time_;
  QTimer* clock_;
  QPointer<ConfirmBox> question_;
  qulonglong secondsLeft_ = 0;
  bool timeHeld_ = false;
  bool showLive_ = false;
  ChooseMicModeAction roomMode_ = QueueMicMode;
  QueueMicModeAction grabAction_ = QueueMicGrab;
  ControlMicModeAction controlAction_ = ControlMicHold;
  ForbidMicModeAction forbidAction_ = ForbidMicForbid;
};
