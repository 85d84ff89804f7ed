// A second client for end-to-end tests: vy-agent-driver signed in as one user, its files under a
// folder of its own, given commands and read line by line (see dorvant/tools/agent_driver.cpp).
#pragma once

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

class AgentDriverClient {
 public:
  static constexpr int kSayMs = 60000;

  // Starts the driver for the account against the HTTP API at `http`, its XDG folders under
  // `home` and its standard error in `log`; it signs in at once.
  AgentDriverClient(const QString& home, const QString& http, const QString& account, const QString& password,
                    const QString& log) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
      environment.insert(name, home + "/" + name);
    QDir().mkpath(home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LSAN_OPTIONS", "detect_leaks=0");
    process_.setProcessEnvironment(environment);
    process_.setStandardErrorFile(log);
    process_.start(VY_AGENT_DRIVER, {"--http", http, "--account", account, "--password", password});
  }
  ~AgentDriverClient() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) process_.kill();
  }
  AgentDriverClient(const AgentDriverClient&) = delete;
  AgentDriverClient& operator=(const AgentDriverClient&) = delete;

  bool started() { return process_.waitForStarted(); }
  void does(const QString& command) { process_.write((command + "\n").toUtf8()); }
  // The next line that begins with the text, after those returned before; a failure (and an
  // empty text) when none comes in time.
  QString says(const QString& start, int ms = kSayMs) {
    QString found;
    waitUntil(
        [&] {
          out_ += QString::fromUtf8(process_.readAllStandardOutput());
          const QStringList lines = out_.split('\n');
          for (int i = read_; i + 1 < lines.size() && found.isEmpty(); ++i)
            if (lines.at(i).startsWith(start)) {
              found = lines.at(i);
              read_ = i + 1;
            }
          return !found.isEmpty();
        },
        ms);
    if (found.isEmpty())
      ADD_FAILURE() << "the driver did not say " << start.toStdString() << ":\n" << out_.toStdString();
    return found;
  }

 private:
  QProcess process_;
  QString out_;
  int read_ = 0;
};
