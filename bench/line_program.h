// A program of a benchmark in a process of its own, with private folders under a home folder of
// its own, on a Qt platform of the benchmark's choosing, written to by lines and read line by line,
// its times taken from its start.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace vybench {

class LineProgram {
 public:
  LineProgram(const QString& platform, const QString& home, const QString& program, const QStringList& arguments,
              const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    env.insert("QT_QPA_PLATFORM", platform);
    env.insert("XDG_DATA_HOME", home + "/data/data_home");
    env.insert("XDG_CONFIG_HOME", home + "/data/config_home");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    // No secret store: the client starts as it does on a desktop without one.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-session-bus");
    process_.setProcessEnvironment(env);
    process_.setStandardErrorFile(home + "/stderr.log", QIODevice::Append);
    clock_.start();
    process_.start(program, arguments);
  }
  ~LineProgram() {
    process_.kill();
    process_.waitForFinished(5000);
  }

  // Microseconds from the start to the next line beginning with `prefix` (lines before it are
  // passed over); -1 when it does not come within `ms` or the program ended.
  qint64 waitLine(const QByteArray& prefix, int ms = 20000) {
    const qint64 deadline = clock_.elapsed() + ms;
    while (clock_.elapsed() < deadline) {
      while (process_.canReadLine())
        if (process_.readLine().startsWith(prefix)) return sinceStartUs();
      if (process_.state() == QProcess::NotRunning) return -1;
      process_.waitForReadyRead(50);
    }
    return -1;
  }
  // Writes the line; the microseconds from the start when it went.
  qint64 send(const QByteArray& line) {
    process_.write(line + "\n");
    process_.waitForBytesWritten(1000);
    return sinceStartUs();
  }
  qint64 sinceStartUs() const { return clock_.nsecsElapsed() / 1000; }
  // Waits up to `ms` for the program to end: true when it ended by itself with exit code 0.
  bool endsCleanly(int ms) {
    return process_.waitForFinished(ms) && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }

  // VmRSS in kB.
  long residentKb() const {
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
  }

 private:
  QProcess process_;
  QElapsedTimer clock_;
};

// A fresh folder `name` under root for one program, with its private runtime folder.
inline QString freshHome(QTemporaryDir& root, const QString& name) {
  const QString home = root.path() + "/" + name;
  QDir().mkpath(home + "/run");
  QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return home;
}

// The value below which `share` of the values lie, the nearest one.
inline double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5));
  return values[at];
}

}  // namespace vybench
