// The client's side of the hall link, scripted by a test: a local server in the test process
// that receives the hall's key and lines and sends it lines. UI thread.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class ScriptedClient {
 public:
  bool listen(const QString& path) {
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      hall_ = server_.nextPendingConnection();
      QObject::connect(hall_, &QLocalSocket::readyRead, [this] { received_ += hall_->readAll(); });
    });
    return server_.listen(path);
  }
  bool waitForHall() {
    return QTest::qWaitFor([this] { return hall_ != nullptr; }, 10000);
  }
  bool waitForReceived(const QByteArray& text, int ms = 10000) {
    return QTest::qWaitFor([&] { return received_.contains(text); }, ms);
  }
  void send(const QByteArray& bytes) {
    hall_->write(bytes);
    hall_->flush();
  }
  void closeHall() { hall_->close(); }
  QByteArray received() const { return received_; }
  void clearReceived() { received_.clear(); }

 private:
  QLocalServer server_;
  QLocalSocket* hall_ = nullptr;
  QByteArray received_;
};

// A private folder for the link's socket, and the variables the hall reads at its start.
class LinkPlace {
 public:
  static constexpr const char* kKey = "k3y-one-time";

  LinkPlace() {
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
    socketPath_ = dir_.filePath(QStringLiteral("hall.sock"));
  }
  bool valid() const { return dir_.isValid(); }
  const QString& socketPath() const { return socketPath_; }
  void exportVariables() const {
    qputenv("VY_HALL_SOCKET", QFile::encodeName(socketPath_));
    qputenv("VY_HALL_KEY", kKey);
  }

 private:
  QTemporaryDir dir_;
  QString socketPath_;
};
