// A stand-in of the hall program for end-to-end tests: started by the agent library with the
// hall's argument and environment, it connects to the link, sends the key, asks for the skin
// ("getskin") 800 ms after connecting, as the hall does, then sends the texts that
// VY_HALL_STANDIN_SEND holds, separated by ";" (as a user's clicks would, "openchannelid:80001"
// for one), and ends when the link closes or cannot be made.
//
// It records what it sees, one line each, in the file VY_HALL_STANDIN_RECORD names:
//   pid <its process id>
//   arg <each argument>
//   connected
//   text <each text received>
//   closed
// Usage: vy-hall-standin /tokenuserid:<id>
#include "hall_link/hall_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kSkinRequestDelayMs = 800;

class Recorder {
 public:
  explicit Recorder(const QString& path) : file_(path) {
    if (!path.isEmpty()) file_.open(QIODevice::WriteOnly | QIODevice::Append);
  }
  void line(const QString& text) {
    if (!file_.isOpen()) return;
    file_.write(text.toUtf8() + '\n');
    file_.flush();
  }

 private:
  QFile file_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() != 1 || !arguments.first().startsWith(QLatin1String(hall_link::kUserIdArgument))) {
    std::fprintf(stderr, "usage: vy-hall-standin %s<user id>\n", hall_link::kUserIdArgument);
    return 2;
  }
  const QString socketPath = qEnvironmentVariable(hall_link::kSocketPathEnv);
  const QByteArray key = qgetenv(hall_link::kKeyEnv);
  Recorder record(qEnvironmentVariable("VY_HALL_STANDIN_RECORD"));
  record.line(QStringLiteral("pid %1").arg(QCoreApplication::applicationPid()));
  for (const QString& argument : arguments) record.line(QStringLiteral("arg ") + argument);

  QLocalSocket socket;
  hall_link::LineReader reader;
  QObject::connect(&socket, &QLocalSocket::connected, [&] {
    record.line(QStringLiteral("connected"));
    socket.write(hall_link::encodeLine(QString::fromUtf8(key)));
    QTimer::singleShot(kSkinRequestDelayMs, &socket, [&] {
      socket.write(hall_link::encodeLine(QStringLiteral("getskin")));
      for (const QString& text :
           qEnvironmentVariable("VY_HALL_STANDIN_SEND").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        socket.write(hall_link::encodeLine(text));
    });
  });
  QObject::connect(&socket, &QLocalSocket::readyRead, [&] {
    QStringList texts;
    if (!reader.feed(socket.readAll(), texts)) socket.abort();
    for (const QString& text : texts) record.line(QStringLiteral("text ") + text);
  });
  bool finished = false;
  const auto finish = [&] {
    if (finished) return;
    finished = true;
    record.line(QStringLiteral("closed"));
    app.quit();
  };
  // A link lost or never made: QLocalSocket reports a failed connect while still "connecting",
  // and is unconnected only in the state change after it.
  QObject::connect(&socket, &QLocalSocket::stateChanged, [&](QLocalSocket::LocalSocketState state) {
    if (state == QLocalSocket::UnconnectedState) finish();
  });
  // From inside the event loop: a link that fails at once (its client already gone) must end
  // the program, and a quit before exec() would be lost.
  QTimer::singleShot(0, &socket, [&] { socket.connectToServer(socketPath); });
  return app.exec();
}
