// Entry of every widget test: a QApplication on the offscreen platform (or the platform the
// runner chose, xcb under Xvfb), texts in UTF-8, and a failed test for any connection Qt
// refuses at run time.
#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

void failOnRefusedConnections(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("QObject::connect:"))) {
    ADD_FAILURE() << "Qt refused a connection: " << message.toStdString();
  }
  previousHandler(type, context, message);
}

}  // namespace

// Qt's offscreen platform never frees its screen (a QObject) at exit, and the xcb platform's
// D-Bus session keeps a buffer, and WebKit keeps its process-wide caches. Qt is built without frame pointers, so those stacks end
// inside Qt and D-Bus; leaks made by our code carry our frames.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\n"
         "leak:QScreen::QScreen\n"
         "leak:QObject::QObject\n"
         "leak:QPlatformScreen::QPlatformScreen\n"
         "leak:QWindowSystemInterface::handleScreenAdded\n"
         "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
         "leak:libdbus-1.so\n"
         "leak:libQt5WebKit.so\n";
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The library's texts are Chinese literals; the locale must not mangle them.
  qunsetenv("LC_ALL");
  qputenv("LANG", "C.UTF-8");
  previousHandler = qInstallMessageHandler(failOnRefusedConnections);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
