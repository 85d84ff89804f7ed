#include "video_panel.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/records/fixed_texts.h"
#include "dorvant/vy_client.h"
#include "glimra/prompt_widget.h"
#include "stagery/video_area_view.h"
#include "vy_video_widget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton* toggle(QWidget* parent, const char* name, const QString& caption) {
  auto* made = new QPushButton(caption, parent);
  made->setObjectName(QLatin1String(name));
  made->setCheckable(true);
  return made;
}

QSlider* slider(QWidget* parent, const char* name) {
  auto* made = new QSlider(Qt::Horizontal, parent);
  made->setObjectName(QLatin1String(name));
  made->setRange(0, 100);
  made->setValue(80);
  made->setFixedWidth(110);
  return made;
}

QString literal(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

// Deletes the widgets on the UI thread once the room agent and then the media side have run
// everything queued to them so far (the room's close, the targets taken back); at once when there
// is no agent. Only the shared list crosses the threads.
void deleteAfterMediaSide(QList<QPointer<QWidget>> widgets) {
  auto held = std::make_shared<QList<QPointer<QWidget>>>(std::move(widgets));
  const auto drop = [held] {
    for (const QPointer<QWidget>& widget : *held) delete widget.data();
    held->clear();
  };
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  if (!room) return drop();
  QCoreApplication* ui = QCoreApplication::instance();
  room->afterMediaSide([ui, drop] { QMetaObject::invokeMethod(ui, drop, Qt::QueuedConnection); });
}

}  // namespace

VideoPanel::VideoPanel(VideoAreaView* area, QWidget* parent) : QWidget(parent), area_(area) {
  setObjectName(QStringLiteral("videoPanel"));
  host_ = new VyVideoWidget(this);
  host_->setObjectName(QStringLiteral("hostVideo"));
  host_->setMinimumSize(480, 360);
  linker_ = new VyVideoWidget(this);
  linker_->setObjectName(QStringLiteral("linkerVideo"));
  linker_->setMinimumSize(240, 180);
  linker_->hide();
  preview_ = toggle(this, "btn_preview", QStringLiteral("预览"));
  audio_ = new QPushButton(QStringLiteral("开启语音"), this);
  audio_->setObjectName(QStringLiteral("btn_audio"));
  audio_->setMinimumWidth(96);
  // Off until the microphone side says what it is: it may be a mode or a role that cannot speak.
  audio_->setEnabled(false);
  startLive_ = new QPushButton(QStringLiteral("开始直播"), this);
  startLive_->setObjectName(QStringLiteral("btn_startLive"));
  startLive_->hide();
  volume_ = slider(this, "sld_volume");
  micVolume_ = slider(this, "sld_micVolume");
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lbl_playState"));
  status_->setTextFormat(Qt::PlainText);
  status_->setStyleSheet(QStringLiteral("color:#d5dbe5;font-size:16px;background:transparent;"));

  note_ = new QTimer(this);
  note_->setSingleShot(true);
  note_->setInterval(kNoteMs);
  connect(note_, &QTimer::timeout, this, [this] { status_->setText(state_); });

  // The state is said over the anchor's video, which shows no picture meanwhile.
  auto* host = new QGridLayout;
  host->addWidget(host_, 0, 0);
  host->addWidget(status_, 0, 0, Qt::AlignCenter);
  auto* videos = new QHBoxLayout;
  videos->addLayout(host, 2);
  videos->addWidget(linker_, 1);
  auto* controls = new QHBoxLayout;
  controls->addWidget(preview_);
  controls->addWidget(audio_);
  controls->addWidget(new QLabel(QStringLiteral("音量"), this));
  controls->addWidget(volume_);
  controls->addWidget(new QLabel(QStringLiteral("麦克风"), this));
  controls->addWidget(micVolume_);
  controls->addStretch(1);
  controls->addWidget(startLive_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(videos, 1);
  layout->addLayout(controls);

  area_->saveHostWnd(host_->target());
  area_->saveLinkerWnd(linker_->target());
  // The voice group chat's devices and the mixer are tied to the room window's own native window
  // (the desktop's handle for it), which the engine only carries: on this platform the chat's
  // PortAudio devices take no window and ALSA's mixer posts no change notices to one.
  void* const own = reinterpret_cast<void*>(window()->winId());
  area_->saveGroupChatWnd(own);
  area_->saveMicVolumeWnd(own);

  connect(preview_, &QPushButton::toggled, this,
          [this](bool on) { on ? area_->startPreview() : area_->stopPreview(); });
  // Speaking freely, a click ends it; else the button is held to talk.
  connect(audio_, &QPushButton::pressed, this, [this] {
    pressedWhileFree_ = voiceCaption_ == MicCaption::kFreeSpeech;
    talk(true);
  });
  connect(audio_, &QPushButton::released, this, [this] { talk(false); });
  connect(audio_, &QPushButton::clicked, this, [this] {
    if (pressedWhileFree_) area_->sendCloseAudioRequest();
  });
  connect(volume_, &QSlider::valueChanged, area_, &VideoAreaView::setVolume);
  connect(micVolume_, &QSlider::valueChanged, area_, &VideoAreaView::setMicVolume);
  connect(startLive_, &QPushButton::clicked, this, &VideoPanel::startOrStopShow);

  // A partner off the microphone takes his picture with him.
  connect(area_, &VideoAreaView::sig_setUIShowLinderWnd, this, [this](bool shown) {
    if (retired_) return;
    linker_->setVideoOn(shown);
    linker_->setVisible(shown);
  });
  connect(area_, &VideoAreaView::sig_setUIChangePlayStack, this, &VideoPanel::showPlayStack);
  connect(area_, &VideoAreaView::sig_setUIPlayerControl, this,
          [this](bool, bool showVideo, const QString& videoCaption, bool previewShown, const QString& previewCaption) {
            showPreview(previewShown, previewCaption);
            live_ = showVideo && videoCaption == MicCaption::kEndVideo;
            showStartLive();
          });
  connect(area_, &VideoAreaView::sig_setUIVoiceBtn, this, [this](bool enabled, const QString& caption) {
    audio_->setEnabled(enabled);
    if (!caption.isEmpty()) voiceCaption_ = caption;
    if (!enabled) talk(false);
    showVoice();
  });
  connect(area_, &VideoAreaView::sig_MediaNetBroken, this,
          [this](bool broken) { status_->setText(broken ? QStringLiteral("网络中断，正在重新连接…") : state_); });
  connect(area_, &VideoAreaView::sig_responseHostStartLive, this,
          [this](bool taken) { showNote(taken ? QStringLiteral("已开始直播") : QStringLiteral("开始直播失败")); });
  connect(area_, &VideoAreaView::sig_setUIAskAgreeLinkMic, this, &VideoPanel::askLinkMic);
  connect(area_, &VideoAreaView::sig_showPromptBox, this,
          [this](const QString& text) { PromptWidget::showPrompt(text, this); });
}

void VideoPanel::setOwnShow(bool own) {
  if (own_ && !own) {
    live_ = false;
    showPreview(true, MicCaption::kStartPreview);
  }
  own_ = own;
  showStartLive();
}

bool VideoPanel::showLive() const { return own_ ? live_ : stack_ == PlayStackVideo || stack_ == PlayStackAudioOnly; }

void VideoPanel::tellShowLive() {
  if (showLive() == toldLive_) return;
  toldLive_ = !toldLive_;
  emit sig_showLive(toldLive_);
}

void VideoPanel::showStartLive() {
  startLive_->setVisible(own_);
  startLive_->setText(live_ ? QStringLiteral("结束直播") : QStringLiteral("开始直播"));
  tellShowLive();
}

void VideoPanel::showPreview(bool visible, const QString& caption) {
  preview_->setVisible(visible);
  if (caption.isEmpty()) return;
  // Pressed while it offers the preview's end: a click does what the caption says.
  const QSignalBlocker quiet(preview_);
  preview_->setChecked(caption == MicCaption::kEndPreview);
  preview_->setText(literal(caption));
}

// The show is her video and her voice, each opened and closed with the room; the service hears
// of its start too.
void VideoPanel::startOrStopShow() {
  if (live_) {
    area_->sendCloseVedioRequest();
    area_->sendCloseAudioRequest();
    return;
  }
  area_->sendOpenVedioRequest();
  area_->sendOpenAudioRequest();
  area_->sendRequestOpenVideo();
}

void VideoPanel::talk(bool on) {
  if (on == talking_) return;
  if (on && (!audio_->isEnabled() || voiceCaption_ == MicCaption::kFreeSpeech)) return;
  talking_ = on;
  on ? area_->sendOpenAudioRequest() : area_->sendCloseAudioRequest();
  showVoice();
}

void VideoPanel::showVoice() {
  const bool speaking = talking_ || voiceCaption_ == MicCaption::kFreeSpeech;
  audio_->setText(talking_ ? QStringLiteral("说话中…")
                           : literal(voiceCaption_.isEmpty() ? QStringLiteral("开启语音") : voiceCaption_));
  audio_->setStyleSheet(speaking
                            ? QStringLiteral("QPushButton{background:#2e9d5b;color:#ffffff;border:1px solid #237a46;"
                                             "border-radius:3px;padding:3px 10px;font-weight:bold;}")
                            : QString());
}

// A show or a preview that ended, or a player closed, leaves no picture: the area shows its state.
void VideoPanel::showPlayStack(PlayStack stack, bool) {
  if (!retired_) host_->setVideoOn(stack == PlayStackVideo || stack == PlayStackVideoStarting);
  stack_ = stack;
  tellShowLive();
  switch (stack) {
    case PlayStackNoMedia: return showState(QStringLiteral("暂无视频"));
    case PlayStackVideoStarting: return showState(QStringLiteral("视频即将开始"));
    case PlayStackVideo: return showState(QString());
    case PlayStackAudioOnly: return showState(QStringLiteral("音频直播中"));
    case PlayStackMediaFailed: return showState(QStringLiteral("媒体连接失败"));
    case PlayStackMediaMissing: return showState(QStringLiteral("缺少媒体组件，无法播放音视频"));
  }
}

void VideoPanel::showState(const QString& text) {
  state_ = text;
  note_->stop();
  status_->setText(text);
}

void VideoPanel::showNote(const QString& text) {
  status_->setText(text);
  note_->start();
}

void VideoPanel::askLinkMic(const QString& question) {
  auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("连麦邀请"), QString(),
                              QMessageBox::Yes | QMessageBox::No, this);
  box->setObjectName(QStringLiteral("box_askLinkMic"));
  box->setTextFormat(Qt::PlainText);
  box->setText(question);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QMessageBox::finished, this, [this](int answer) { area_->acceptLinkMic(answer == QMessageBox::Yes); });
  box->open();
}

void VideoPanel::retire() {
  retired_ = true;
  area_->saveHostWnd(nullptr);
  area_->saveLinkerWnd(nullptr);
  area_->saveGroupChatWnd(nullptr);
  area_->saveMicVolumeWnd(nullptr);
  QList<QPointer<QWidget>> videos{host_, linker_};
  for (QWidget* video : {static_cast<QWidget*>(host_), static_cast<QWidget*>(linker_)}) {
    video->hide();
    video->setParent(nullptr);
  }
  deleteAfterMediaSide(videos);
}
