#include "first_drawn.h"

#include "host.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The window is painted before its children in each repaint; once the repaint that began with it
// has returned, it has been painted whole and flushed.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* window, QString line) : QObject(window), line_(std::move(line)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        say(line_);
        deleteLater();
      });
    }
    return false;
  }

 private:
  const QString line_;
};

}  // namespace

void sayWhenFirstDrawn(QWidget* window, const QString& line) { new FirstPaint(window, line); }
