/*
 * Takes a screenshot by covering the screen with a picture of the desktop and letting the user
 * drag a rectangle on it. The release turns the rectangle into lbl_cut, which is drawn on with the
 * tools of wdg_action, and the result is saved to a chosen file or written to a preset path and
 * announced by signal. One instance serves all shots, so setShotPixmap has to name the target
 * again before each beginShotPixmap. Whether lbl_cut is visible decides if the mouse may start a
 * selection.
 */
#include "kitvel/full_screen_label.h"

#include "gearbin/common_fun.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QStackedWidget>

#include "gearbin/logger.h"
#include "kitvel/vy_draw_label.h"
#include "owner_files/owner_file.h"
#include "screenshot_form.h"

namespace kitvel {

// Turns the two ends of a diagonal drag into a top-left and b bottom-right. The copy of a is
// needed because a is overwritten before b receives its old coordinate. From (100, 80) to (40,
// 200) the result is a = (40, 80) and b = (100, 200).
void calPoint(QPoint& a, QPoint& b) {
  const QPoint start = a;
  if (b.x() < start.x() && b.y() < a.y()) {
    a = b;
    b = start;
  } else if (b.x() < start.x() && b.y() > a.y()) {
    a.setX(b.x());
    b.setX(start.x());
  } else if (b.x() > start.x() && b.y() < a.y()) {
    a.setY(b.y());
    b.setY(start.y());
  }
}

}  // namespace kitvel

namespace {

QPixmap grabXRoot() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Window id 0 stands for the whole screen. With no screen the null picture makes beginShotPixmap
  // give up.
  return screen == nullptr ? QPixmap() : screen->grabWindow(0);
}

QString askWithFileDialog(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("保存图片"), CommonFun::userPicturesFolder(),
                                      QStringLiteral("图片文件 (*.jpg *.png)"));
}

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

}  // namespace

fullScreenLabel* fullScreenLabel::m_pFullScreenLabel = nullptr;

fullScreenLabel* fullScreenLabel::instance() {
  if (m_pFullScreenLabel == nullptr) {
    m_pFullScreenLabel = new fullScreenLabel(nullptr);
    m_pFullScreenLabel->hide();
  }
  return m_pFullScreenLabel;
}

fullScreenLabel::fullScreenLabel(QWidget* parent)
    : QLabel(parent),
      ui_(std::make_unique<kitvel::ScreenshotForm>()),
      grabDesktop_(grabXRoot),
      askSaveName_(askWithFileDialog) {
  ui_->setupUi(this);
  // The desktop picture lies at the window's origin, pixel for pixel.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // These flags and the full-screen state belong to a top-level window, which is why instance()
  // passes no parent.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setWindowState(Qt::WindowFullScreen | Qt::WindowActive);
  createWidgets();
  createConnects();
  ui_->widget_2->hide();
  penWidth_ = 1;
  cutFrozen_ = false;
  for (const auto& swatch : ui_->swatches) swatch.first->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete ScreenshotForm type to delete it.
fullScreenLabel::~fullScreenLabel() = default;

void fullScreenLabel::setShotPixmap(QWidget* target, const QString& path) {
  target_ = target;
  targetPath_ = path;
}

void fullScreenLabel::beginShotPixmap() {
  reInit();
  // reInit has already hidden the window and logged the failure, so returning keeps an empty cover
  // off the screen.
  if (desktop_.isNull()) return;
  // Clears what the previous shot left behind, and moves the size box again after reInit has
  // placed it.
  slot_revocation();
  showFullScreen();
}

void fullScreenLabel::reInit() {
  pressing_ = false;
  ui_->lbl_cut->setContextMenuPolicy(Qt::ActionsContextMenu);
  grapWindowScreen();
  ui_->wdg_info->move(infoX_, infoY_);
  ui_->lbl_cut->hide();
  ui_->wdg_action->hide();
}

void fullScreenLabel::setDesktopGrabber(DesktopGrabber grabber) { grabDesktop_ = std::move(grabber); }

void fullScreenLabel::setSaveNameAsker(SaveNameAsker asker) { askSaveName_ = std::move(asker); }

void fullScreenLabel::grapWindowScreen() {
  // The desktop is grabbed before this window is shown, since otherwise the window could appear in
  // its own picture.
  desktop_ = grabDesktop_();
  if (desktop_.isNull()) {
    Logger::instance()->LogError(
        QStringLiteral("screenshot: the %1 platform gave no desktop picture; nothing to select from")
            .arg(QGuiApplication::platformName()));
    hide();
    return;
  }
  setPixmap(desktop_);
  // Without a window manager nobody honours the full-screen state; the geometry says it too.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  showFullScreen();
}

QString fullScreenLabel::getSaveShotPixmap() {
  const QString name = askSaveName_(ui_->lbl_cut);
  // The cut is frozen only once a name is given; cancelling leaves the selection and its drawings
  // open for more work.
  if (!name.isEmpty()) setCutLabelPixmap();
  return name;
}

void fullScreenLabel::saveShotPixmap() {
  const QString name = getSaveShotPixmap();
  if (name.isEmpty()) return;
  if (!ui_->lbl_cut->grab().save(name)) {
    Logger::instance()->LogError(QStringLiteral("screenshot: could not write %1").arg(name));
  }
  // The window closes even when writing failed; the log entry is then the only trace.
  closeWithoutFinishing();
}

void fullScreenLabel::addShotPixmapToWindow() {
  if (targetPath_.isEmpty() || target_.isNull()) {
    closeWithoutFinishing();
    return;
  }
  setCutLabelPixmap();
  // Local copies are taken because forgetTarget clears the members before the file is written and
  // the signal sent. The target stays a QPointer, so it turns null if the widget is destroyed.
  const QPointer<QWidget> target = target_;
  const QString path = targetPath_;
  hide();
  forgetTarget();
  // The picture goes into the user's chat folder and out as her message: hers alone, like the
  // pictures she receives.
  const QPixmap shot = ui_->lbl_cut->grab();
  // Saving to a device gives Qt no file name to derive the format from, so the path's suffix
  // supplies it: shot.jpg yields jpg, and a path without a suffix yields PNG.
  const QByteArray format = QFileInfo(path).suffix().toLatin1();
  if (!vy::WriteOwnerOnly(
          path, [&](QIODevice& out) { return shot.save(&out, format.isEmpty() ? "PNG" : format.constData()); })) {
    Logger::instance()->LogError(QStringLiteral("screenshot: could not write %1; the window is not told").arg(path));
    return;
  }
  emit sigShotPixmapToWindow(target.data(), path);
}

void fullScreenLabel::slot_rectangle() {
  // Page 0 of the options serves the shapes and the brush, page 1 the text tool. The width is
  // handed over with each tool change, so the last chosen one carries across tools.
  showDrawingOptions(0);
  ui_->lbl_cut->setDrawType(VyDrawLabel::Rectangle);
  ui_->lbl_cut->setPenWidth(penWidth_);
}

void fullScreenLabel::slot_ellipse() {
  showDrawingOptions(0);
  ui_->lbl_cut->setDrawType(VyDrawLabel::Ellipse);
  ui_->lbl_cut->setPenWidth(penWidth_);
}

void fullScreenLabel::slot_boult() {
  ui_->stackedWidget->hide();
  ui_->lbl_cut->setDrawType(VyDrawLabel::Line);
  ui_->lbl_cut->setPenWidth(penWidth_);
}

void fullScreenLabel::slot_brush() {
  showDrawingOptions(0);
  ui_->lbl_cut->setDrawType(VyDrawLabel::Brush);
  ui_->lbl_cut->setPenWidth(penWidth_);
}

void fullScreenLabel::slot_font() {
  showDrawingOptions(1);
  ui_->lbl_cut->setDrawType(VyDrawLabel::Text);
  ui_->lbl_cut->setPenWidth(penWidth_);
}

void fullScreenLabel::slot_revocation() {
  // Hiding the cut label is what allows a new drag, because the mouse handlers refuse to select
  // while it is visible.
  ui_->lbl_cut->hide();
  ui_->wdg_action->hide();
  ui_->wdg_info->move(50, 50);
  ui_->lbl_info->setText(QStringLiteral("0*0"));
  ui_->lbl_cut->setDrawType(VyDrawLabel::None);
  cutFrozen_ = false;
  ui_->lbl_cut->hideLastScreen();
}

void fullScreenLabel::slot_radioBtn() {
  if (ui_->radioBtn_1->isChecked()) {
    penWidth_ = 1;
  } else if (ui_->radioBtn_2->isChecked()) {
    penWidth_ = 2;
  } else if (ui_->radioBtn_3->isChecked()) {
    penWidth_ = 3;
  }
  ui_->lbl_cut->setPenWidth(penWidth_);
}

// The swatches keep painting; only input to them is taken, and a press picks its colour.
bool fullScreenLabel::eventFilter(QObject* watched, QEvent* event) {
  for (const auto& [swatch, colour] : ui_->swatches) {
    if (swatch != watched) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      // label_3 takes over the swatch's style sheet and so shows the colour now in use.
      ui_->label_3->setStyleSheet(swatch->styleSheet());
      ui_->lbl_cut->setPenColor(colour);
      return false;
    }
    return isInput(event->type());
  }
  return QLabel::eventFilter(watched, event);
}

void fullScreenLabel::mousePressEvent(QMouseEvent* event) {
  // Qt's default double-click handler calls this method too, so the type check keeps a double
  // click from starting a selection.
  if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton || ui_->lbl_cut->isVisible()) {
    return;
  }
  pressing_ = true;
  startPoint_ = event->pos();
  if (rubberBand_ == nullptr) rubberBand_ = new QRubberBand(QRubberBand::Rectangle, this);
  rubberBand_->setGeometry(QRect(startPoint_, QSize()));
  rubberBand_->show();
  moveSizeBox(startPoint_);
}

void fullScreenLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!pressing_ || ui_->lbl_cut->isVisible() || rubberBand_ == nullptr) return;
  // calPoint reorders its arguments, so it gets copies; startPoint_ must stay the drag's origin
  // for the next move.
  QPoint a = startPoint_;
  QPoint b = event->pos();
  kitvel::calPoint(a, b);
  rubberBand_->setGeometry(QRect(a, b).normalized());
  moveSizeBox(a);
  ui_->lbl_info->setText(QStringLiteral("%1*%2").arg(b.x() - a.x()).arg(b.y() - a.y()));
}

void fullScreenLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A right release abandons the shot at any stage that reaches this window, even after a
  // selection has been made.
  if (event->button() == Qt::RightButton) {
    closeWithoutFinishing();
    return;
  }
  if (event->button() != Qt::LeftButton || ui_->lbl_cut->isVisible()) return;
  pressing_ = false;
  if (rubberBand_ == nullptr) return;
  endPoint_ = event->pos();
  QPoint a = startPoint_;
  QPoint b = endPoint_;
  kitvel::calPoint(a, b);
  rubberBand_->hide();
  // The + 1 counts both corner pixels: from (40, 80) to (100, 200) the label is 61 by 121.
  ui_->lbl_cut->setFixedSize(b.x() - a.x() + 1, b.y() - a.y() + 1);
  ui_->lbl_cut->show();
  ui_->lbl_cut->move(a);
  // The tool bar's right side lines up with the selection's right side, 5 pixels below it.
  ui_->wdg_action->move(b.x() - ui_->wdg_action->width(), b.y() + 5);
  ui_->wdg_action->show();
  ui_->widget_2->hide();
}

void fullScreenLabel::paintEvent(QPaintEvent* event) { QLabel::paintEvent(event); }

void fullScreenLabel::createWidgets() {
  ui_->lbl_cut->setWindowFlags(ui_->lbl_cut->windowFlags() | Qt::FramelessWindowHint);
  rubberBand_ = new QRubberBand(QRubberBand::Rectangle, this);
  pressing_ = false;
  ui_->lbl_cut->setContextMenuPolicy(Qt::ActionsContextMenu);
  ui_->wdg_info->move(infoX_, infoY_);
  ui_->lbl_cut->hide();
  ui_->wdg_action->hide();
}

void fullScreenLabel::createConnects() {
  connect(ui_->pBtn_rectange, &QPushButton::clicked, this, &fullScreenLabel::slot_rectangle);
  connect(ui_->pBtn_ellipse, &QPushButton::clicked, this, &fullScreenLabel::slot_ellipse);
  connect(ui_->pBtn_boult, &QPushButton::clicked, this, &fullScreenLabel::slot_boult);
  connect(ui_->pBtn_brush, &QPushButton::clicked, this, &fullScreenLabel::slot_brush);
  connect(ui_->pBtn_font, &QPushButton::clicked, this, &fullScreenLabel::slot_font);
  connect(ui_->pBtn_revocation, &QPushButton::clicked, this, &fullScreenLabel::slot_revocation);
  connect(ui_->pBtn_save, &QPushButton::clicked, this, &fullScreenLabel::saveShotPixmap);
  connect(ui_->pBtn_exit, &QPushButton::clicked, this, &fullScreenLabel::closeWithoutFinishing);
  connect(ui_->pBtn_ok, &QPushButton::clicked, this, &fullScreenLabel::addShotPixmapToWindow);
  for (QRadioButton* width : {ui_->radioBtn_1, ui_->radioBtn_2, ui_->radioBtn_3}) {
    connect(width, &QRadioButton::clicked, this, &fullScreenLabel::slot_radioBtn);
  }
}

void fullScreenLabel::setCutLabelPixmap() {
  // Renders this window with its children inside the label's rectangle, so desktop and drawings
  // become one picture. The rubber band was hidden at release and stays out of it.
  cut_ = grab(ui_->lbl_cut->geometry());
  ui_->lbl_cut->setCutPixmap(cut_);
  cutFrozen_ = true;
}

void fullScreenLabel::showDrawingOptions(int page) {
  ui_->widget_2->show();
  ui_->stackedWidget->show();
  ui_->stackedWidget->setCurrentIndex(page);
}

// The size box sits with its bottom 5 pixels above the selection's top-left corner.
void fullScreenLabel::moveSizeBox(QPoint corner) {
  // The stored position leaves out the 5-pixel gap. For a corner at (300, 200) and a box 30 high,
  // infoY_ is 170 and the box is moved to y 165.
  infoX_ = corner.x();
  infoY_ = corner.y() - ui_->wdg_info->height();
  ui_->wdg_info->move(infoX_, infoY_ - 5);
}

void fullScreenLabel::closeWithoutFinishing() {
  hide();
  forgetTarget();
}

// Keeps a later shot from going to the window or path of an earlier one.
void fullScreenLabel::forgetTarget() {
  target_.clear();
  targetPath_.clear();
}
