// The baseline of login_start_bench: a bare Qt window program. It shows an empty window of the
// login window's size, says so on its standard output as the client does ("window shown"), says
// "window drawn" once its first paint is done, and runs until it is ended.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// The window's first paint, then the end of the repaint it began.
class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [] { say("window drawn"); });
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(430, 330);
  FirstPaint firstPaint;
  window.installEventFilter(&firstPaint);
  window.show();
  say("window shown");
  return app.exec();
}
