#include "glimra/centred_box.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace glimra {

namespace {

// The box's place: centred on the window when it is shown, else on the primary screen, and
// moved back onto that screen where it would stand over an edge.
QPoint centredPlace(const QWidget* box, const QWidget* window) {
  const bool onWindow = window != nullptr && window->isVisible();
  const QScreen* screen = onWindow ? window->screen() : QGuiApplication::primaryScreen();
  QRect frame(QPoint(), box->frameGeometry().size().expandedTo(box->minimumSizeHint()));
  if (onWindow)
    frame.moveCenter(window->frameGeometry().center());
  else if (screen != nullptr)
    frame.moveCenter(screen->availableGeometry().center());
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    frame.moveLeft(qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height())));
  }
  return frame.topLeft();
}

// Watches the box's window while the box is shown: each move, resize or showing of the window
// places the box again. A child of the box, so that it goes with it.
class Centring : public QObject {
  Q_OBJECT

 public:
  explicit Centring(QWidget* box) : QObject(box), box_(box) {}

  void centreOn(QWidget* window) {
    if (window_ != nullptr) window_->removeEventFilter(this);
    window_ = window;
    if (window_ != nullptr) window_->installEventFilter(this);
    // Transient for its window, the box stays above it when the user clicks the window.
    if (window_ != nullptr && window_->windowHandle() != nullptr) {
      box_->winId();
      box_->windowHandle()->setTransientParent(window_->windowHandle());
    }
    place();
  }

  void place() { box_->move(centredPlace(box_, window_)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_ && box_->isVisible() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
      place();
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* box_;
  QPointer<QWidget> window_;
};

}  // namespace

void showCentredOn(QWidget* box, QWidget* over) {
  // A box never shown and never sized takes its layout's size before it is placed.
  if (!box->testAttribute(Qt::WA_Resized)) box->adjustSize();
  auto* centring = box->findChild<Centring*>(QString(), Qt::FindDirectChildrenOnly);
  if (centring == nullptr) centring = new Centring(box);
  centring->centreOn(over != nullptr ? over->window() : nullptr);
  box->showNormal();  // a kept dialog the user minimised comes back too
  centring->place();  // with the frame the platform gave it on showing
  box->raise();
}

}  // namespace glimra

#include "centred_box.moc"
