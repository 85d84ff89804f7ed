// The room window's microphone buttons: grab or leave the microphone, hold or release the
// speaking time, forbid or allow grabbing, the queue mode and the speaking time left. They look
// as the microphone side says through MicContentView (captions as plain text) and a press sends
// what the button says it does now. Until the microphone side speaks, only the grab button shows.
// UI thread.
#pragma once

#include "dorvant/records/mic_mode_types.h"

#include <QWidget>

class MicContentView;
class QComboBox;
class QLabel;
class QPushButton;

class MicButtons : public QWidget {
  Q_OBJECT
 public:
  MicButtons(MicContentView* view, QWidget* parent = nullptr);

 private:
  void showMode(ChooseMicModeAction mode);
  void showTime(bool show, bool held, qulonglong seconds);

  MicContentView* const view_;
  QPushButton* grab_;
  QPushButton* control_;
  QPushButton* forbid_;
  QComboBox* mode_;
  QLabel* time_;
  QueueMicModeAction grabAction_ = QueueMicGrab;
  ControlMicModeAction controlAction_ = ControlMicHold;
  ForbidMicModeAction forbidAction_ = ForbidMicForbid;
};
