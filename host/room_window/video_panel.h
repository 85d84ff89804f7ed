// The room window's video area: the anchor's picture and the link partner's (two video widgets,
// whose render targets go to the room agent as the media engine's windows when the panel is
// made), the preview, audio, volume and start-live controls, and how the microphone side wants
// them to look through VideoAreaView. A video whose show, preview or player ended shows no
// picture, and the area's state is said over the anchor's video. Questions and prompts of the microphone side are plain
// text. UI thread.
//
// The media engine draws into the widgets from its own threads until the room is closed: on
// retire() the panel takes the targets back from the agent and the widgets live on, hidden, until
// the room agent and the media side have done what was asked of them before (leaving the room,
// closing its players), then go. A player that still draws then draws into nothing: each
// widget's target outlives it while the engine holds it (vy_video_widget.h).
#pragma once

#include "dorvant/records/mic_mode_types.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class VideoAreaView;
class VyVideoWidget;

class VideoPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNoteMs = 4000;

  VideoPanel(VideoAreaView* area, QWidget* parent = nullptr);

  VyVideoWidget* hostVideo() const { return host_; }
  VyVideoWidget* linkerVideo() const { return linker_; }
  // Offers the start and the stop of the show: to its anchor only. Her show and her preview end
  // with her first microphone: a new one starts from nothing.
  void setOwnShow(bool own);
  // A show is live in the room: hers, while her video is on, or the one the area plays.
  bool showLive() const;
  // Hands the targets back and lets the widgets go once the room agent has caught up.
  void retire();
  // Press to talk (the voice button held, or F2): his voice opens while he holds it and closes
  // when he lets go; the button shows that he talks meanwhile. Nothing while the button is off.
  void talk(bool on);

 signals:
  void sig_showLive(bool live);

 private:
  void showPlayStack(PlayStack stack, bool panel);
  // The area's state, said over the anchor's video until the next; a note for a few seconds
  // over it.
  void showState(const QString& text);
  void showNote(const QString& text);
  void askLinkMic(const QString& question);
  // The start button while the show is the user's: it starts it, or stops it while it runs.
  void showStartLive();
  void startOrStopShow();
  void showVoice();
  void showPreview(bool visible, const QString& caption);
  void tellShowLive();

  VideoAreaView* const area_;
  VyVideoWidget* host_;
  VyVideoWidget* linker_;
  QPushButton* preview_;
  QPushButton* audio_;
  QPushButton* startLive_;
  QSlider* volume_;
  QSlider* micVolume_;
  QLabel* status_;
  QString state_;
  QTimer* note_;
  // The videos were handed back: they are no longer the panel's to show.
  bool retired_ = false;
  bool own_ = false;
  // The user's own video is on, as the microphone side last showed its video button.
  bool live_ = false;
  PlayStack stack_ = PlayStackNoMedia;
  bool toldLive_ = false;
  // The voice button's caption from the microphone side, and whether he holds it to talk.
  QString voiceCaption_;
  bool talking_ = false;
  bool pressedWhileFree_ = false;
};
