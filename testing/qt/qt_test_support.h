// Test helpers for code on Qt threads: the process's application object, a recorder that
// receives a signal queued on the test thread and waits for it with a time-out, and pictures.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <ostream>
#include <tuple>
#include <type_traits>
#include <vector>

// Lets test messages and failed expectations show texts.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }

// Ends the test application after the last test, before the process tears down its statics, as
// a program's own application object ends: its post routines stop the libraries' threads
// (network, agents, database) while what they use still exists, instead of leaving them to run
// into the teardown.
class TestAppEnd : public ::testing::Environment {
 public:
  void TearDown() override { delete QCoreApplication::instance(); }
};

// The test process's application; pictures need a GUI application, offscreen here. A test program
// whose main made one (a widget test's) keeps it.
inline QGuiApplication* testApp() {
  static QGuiApplication* app = [] {
    if (auto* made = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return made;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vy-test";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestAppEnd);
    return created;
  }();
  return app;
}

// The bytes of a PNG file of one colour.
inline QByteArray pngOf(int width, int height, const QColor& colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Runs the thread's events until the condition holds; false when it still fails after the
// time-out. For outcomes that no signal announces, such as a log line.
template <typename Condition>
bool waitUntil(Condition condition, int milliseconds = 10000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition()) {
    if (elapsed.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

// Records every emission of one signal, delivered on the thread that made the recorder.
template <typename... Args>
class SignalRecorder {
 public:
  using Call = std::tuple<std::decay_t<Args>...>;

  template <typename Sender>
  SignalRecorder(Sender* sender, void (Sender::*signal)(Args...)) {
    QObject::connect(
        sender, signal, &context_,
        [this](Args... args) {
          calls_.emplace_back(args...);
          loop_.quit();
        },
        Qt::QueuedConnection);
  }

  // Waits until at least `count` calls have arrived; false on time-out.
  bool waitFor(std::size_t count = 1, int milliseconds = 10000) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop_, &QEventLoop::quit);
    timer.start(milliseconds);
    while (calls_.size() < count && timer.isActive()) loop_.exec();
    return calls_.size() >= count;
  }

  std::size_t count() const { return calls_.size(); }
  const Call& at(std::size_t i) const { return calls_.at(i); }
  const Call& last() const { return calls_.back(); }

 private:
  QObject context_;
  QEventLoop loop_;
  std::vector<Call> calls_;
};

template <typename Sender, typename... Args>
SignalRecorder(Sender*, void (Sender::*)(Args...)) -> SignalRecorder<Args...>;
