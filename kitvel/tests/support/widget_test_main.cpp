// Entry of every widget test: a QApplication on the offscreen platform (or the platform the
// runner chose, xcb under Xvfb), texts in UTF-8, and a failed test for any connection Qt
// refuses at run time.
#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>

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
