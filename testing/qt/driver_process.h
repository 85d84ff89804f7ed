// A client of an end-to-end test in a process of its own: vy-agent-driver (VY_AGENT_DRIVER, the
// test target defines it) signed in against the test's stand-in service, with its own XDG
// folders in the test's home and virtual devices. The test writes commands and waits for the
// lines the driver prints (dorvant/tools/agent_driver.cpp, room_commands.h).
#pragma once

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class DriverProcess {
 public:
  // Signs in as account (password account + "123"); extra are the driver's further options, more
  // its further environment.
  DriverProcess(const QTemporaryDir& home, const QString& httpBase, const QString& account,
                const QStringList& extra = QStringList(), const QProcessEnvironment& more = QProcessEnvironment()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(more);
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
      environment.insert(name, QDir(home.path()).filePath(account + "-" + name));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VY_MEDIA_DEVICES", "virtual");
    process_.setProcessEnvironment(environment);
    process_.start(VY_AGENT_DRIVER,
                   QStringList{"--http", httpBase, "--account", account, "--password", account + "123"} + extra);
    EXPECT_TRUE(process_.waitForStarted());
    EXPECT_TRUE(says("login 0 ")) << account.toStdString() << " signs in";
  }
  ~DriverProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (process_.waitForFinished(20000)) return;
    process_.kill();
    process_.waitForFinished();
  }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  void does(const QString& command) { process_.write((command + "\n").toUtf8()); }
  // Ends the driver by its quit command, or by the end of its input: its exit code, or -1 when
  // it crashed or did not end within 20 s.
  int end(bool byQuit) {
    if (byQuit) does("quit");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(20000)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  // What it wrote to its standard error so far.
  QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }
  // Waits until a line after the ones read so far holds text; that line is line() then.
  bool says(const QString& text, int milliseconds = 30000) {
    const bool said = waitUntil(
        [&] {
          said_ += QString::fromUtf8(process_.readAllStandardOutput());
          return said_.indexOf(text, read_) >= 0;
        },
        milliseconds);
    if (!said) return false;
    const int at = said_.indexOf(text, read_);
    const int start = said_.lastIndexOf(QLatin1Char('\n'), at) + 1;
    line_ = said_.mid(start).section(QLatin1Char('\n'), 0, 0);
    read_ = at + text.size();
    return true;
  }
  // The command's answer: the next line that starts with prefix.
  QString ask(const QString& command, const QString& prefix) {
    does(command);
    return says(prefix) ? line_ : QString();
  }
  QString line() const { return line_; }
  // What it printed that the test did not read yet, for failure messages.
  std::string unread() {
    said_ += QString::fromUtf8(process_.readAllStandardOutput());
    return said_.mid(read_).right(4000).toStdString();
  }
  // Everything it printed so far, read or not.
  QString printed() {
    said_ += QString::fromUtf8(process_.readAllStandardOutput());
    return said_;
  }

 private:
  QProcess process_;
  QString said_;
  int read_ = 0;
  QString line_;
};
