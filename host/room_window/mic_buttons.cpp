/*
 * Mirrors the state the microphone side announces and turns presses back into requests to it. An
 * announcement stores what a button does now along with its looks, and a click goes by that stored
 * action, not by the caption. The mode box runs both ways: showMode follows the room, while
 * chooseMode sends the user's choice, after a question if a live show would end. showTime sets the
 * countdown, which tick() takes down to zero.
 */
#include "mic_buttons.h"

#include "glimra/confirm_box.h"
#include "stagery/mic_content_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* made = new QPushButton(caption, parent);
  made->setObjectName(QLatin1String(name));
  made->setStyleSheet(QStringLiteral(
      "QPushButton{color:#ffffff;background:#d9534f;border-radius:4px;padding:5px 14px;font-weight:bold;}"
      "QPushButton:disabled{background:#9a9a9a;}"));
  return made;
}

// A caption from the microphone side shown as it came; an & in it stays an &.
QString literal(QString caption) { return caption.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace

MicButtons::MicButtons(MicContentView* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName(QStringLiteral("micButtons"));
  grab_ = button(this, "btn_grabMic", QStringLiteral("抢麦"));
  control_ = button(this, "btn_controlMic", QStringLiteral("控麦"));
  forbid_ = button(this, "btn_forbidMic", QStringLiteral("禁麦"));
  control_->hide();
  forbid_->hide();
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("cmb_micMode"));
  // The index of an entry is used as the mode's number throughout, so this order has to stay that
  // of FreeMicMode, ChairmanMicMode and QueueMicMode.
  mode_->addItems({QStringLiteral("自由模式"), QStringLiteral("主席模式"), QStringLiteral("麦序模式")});
  mode_->setCurrentIndex(QueueMicMode);
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("lbl_micTime"));
  time_->setTextFormat(Qt::PlainText);
  time_->hide();
  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &MicButtons::tick);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mode_);
  layout->addWidget(grab_);
  layout->addWidget(control_);
  layout->addWidget(forbid_);
  layout->addWidget(time_);
  layout->addStretch(1);

  const auto look = [](QPushButton* target, const QString& caption, bool enabled, bool visible) {
    target->setText(literal(caption));
    target->setEnabled(enabled);
    target->setVisible(visible);
  };
  connect(view_, &MicContentView::sig_setUIRobMicBtn, this,
          [this, look](QueueMicModeAction action, const QString& caption, bool enabled, bool visible) {
            // Stored before explainGrab(), which reads both this action and the button's enabled
            // state.
            grabAction_ = action;
            look(grab_, caption, enabled, visible);
            explainGrab();
          });
  connect(view_, &MicContentView::sig_setUIControlMicBtn, this,
          [this, look](ControlMicModeAction action, const QString& caption, bool enabled, bool visible) {
            controlAction_ = action;
            look(control_, caption, enabled, visible);
          });
  connect(view_, &MicContentView::sig_setUIForbidMicBtn, this,
          [this, look](ForbidMicModeAction action, const QString& caption, bool enabled, bool visible) {
            forbidAction_ = action;
            look(forbid_, caption, enabled, visible);
            explainGrab();
          });
  // Greyed only while a request of his is on its way: nothing to explain.
  connect(view_, &MicContentView::sig_setUIRobMicBtnBefor, this, [this](bool enabled) {
    grab_->setEnabled(enabled);
    if (enabled) grab_->setToolTip(QString());
  });
  connect(view_, &MicContentView::sig_setUIControlMicBtnBefor, control_, &QPushButton::setEnabled);
  connect(view_, &MicContentView::sig_setUIForbidMicBtnBefor, forbid_, &QPushButton::setEnabled);
  connect(view_, &MicContentView::sig_changeMode, this, &MicButtons::showMode);
  connect(view_, &MicContentView::sig_setUIHideMicTimeLabel, this, &MicButtons::showTime);
  // The first microphone's time doubled: one more of the room's times.
  connect(view_, &MicContentView::sig_setUIAddMicTime, this, [this] {
    quint64 more = 0;
    view_->getDefaultMicTimeLen(more);
    secondsLeft_ += more;
    showTimeLeft();
    // A running clock is left alone, so the second under way isn't stretched; it is started only
    // when it had stopped, for example at zero.
    if (!timeHeld_ && secondsLeft_ > 0 && !clock_->isActive()) clock_->start();
  });

  connect(grab_, &QPushButton::clicked, this, [this] {
    if (grabAction_ == QueueMicGrab)
      view_->sendRobMicRequest();
    else
      view_->sendDwonMicRequest();
  });
  connect(control_, &QPushButton::clicked, this, [this] {
    if (controlAction_ == ControlMicHold)
      view_->sendControlMicTimeRequest();
    else
      view_->sendLetMicTimeGoRequest();
  });
  connect(forbid_, &QPushButton::clicked, this, [this] {
    if (forbidAction_ == ForbidMicForbid)
      view_->sendForbidRobMicRequest();
    else
      view_->sendUnForbidRobMicRequest();
  });
  // activated comes only from the user's own choice; currentIndexChanged would also fire on the
  // setCurrentIndex in showMode and send the room's mode back as a request.
  connect(mode_, QOverload<int>::of(&QComboBox::activated), this, &MicButtons::chooseMode);
}

MicButtons::~MicButtons() { delete question_.data(); }

void MicButtons::chooseMode(int mode) {
  if (question_) {
    question_->reject();  // a later choice replaces it
    // If the rejected question answers no, its handler sets the box back to roomMode_, so the new
    // choice has to be set again afterwards.
    mode_->setCurrentIndex(mode);
  }
  if ((mode != FreeMicMode && mode != ChairmanMicMode) || !showLive_) return sendMode(mode);
  question_ = ConfirmBox::ask(
      QStringLiteral("切换到%1将结束正在进行的直播并清空麦序。\n确定切换吗？").arg(mode_->itemText(mode)), this);
  connect(question_, &ConfirmBox::sig_answered, this, [this, mode](bool agreed) {
    if (agreed)
      sendMode(mode);
    else
      mode_->setCurrentIndex(roomMode_);
  });
}

void MicButtons::sendMode(int mode) {
  if (mode == FreeMicMode) view_->sendFreeModeRequest();
  if (mode == ChairmanMicMode) view_->sendChairmanModeRequest();
  if (mode == QueueMicMode) view_->sendMicModeRequest();
}

void MicButtons::showMode(ChooseMicModeAction mode) {
  // A value outside the box's entries leaves both the box and roomMode_ as they were.
  if (mode < FreeMicMode || mode > QueueMicMode) return;
  roomMode_ = mode;
  mode_->setCurrentIndex(mode);
}

void MicButtons::showTime(bool show, bool held, qulonglong seconds) {
  time_->setVisible(show);
  timeHeld_ = held;
  secondsLeft_ = seconds;
  showTimeLeft();
  // Each new value counts from a full second.
  clock_->stop();
  if (show && !held && seconds > 0) clock_->start();
}

void MicButtons::showTimeLeft() {
  time_->setText(timeHeld_ ? QStringLiteral("控麦中") : QStringLiteral("剩余 %1 秒").arg(secondsLeft_));
}

void MicButtons::tick() {
  // secondsLeft_ is unsigned, so taking one from zero would wrap to a huge number. From 2 the
  // ticks show 1, then 0, and the second one stops the clock.
  if (secondsLeft_ > 0) --secondsLeft_;
  showTimeLeft();
  if (secondsLeft_ == 0) clock_->stop();
}

// A greyed grab button looks like the managers' buttons; its tip tells the user why he may not
// join the queue.
void MicButtons::explainGrab() {
  QString why;
  // ForbidMicOpen means a press of the managers' button would allow grabbing again, so it is
  // forbidden at present; otherwise the greyed button is put down to the user's rights. A button
  // that would leave the microphone gets no tip.
  if (!grab_->isEnabled() && grabAction_ == QueueMicGrab)
    why = forbidAction_ == ForbidMicOpen ? QStringLiteral("管理员已禁止抢麦")
                                         : QStringLiteral("你在本房间没有抢麦的权限");
  grab_->setToolTip(why);
}
