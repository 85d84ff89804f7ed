// vy-host-driven as a process of its own, for end-to-end tests: a client in a private D-Bus
// session (whose secret store keeps remembered passwords between its runs), or on a desktop
// without any secret store, with its files under a home folder, driven through its console and
// read line by line. It is started as scripts/run starts it: the hall program beside it.
#pragma once

#include "directory_profiles.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>

// Longer than the login road's own deadline for one attempt.
inline constexpr int kAnswerMs = 90000;
inline constexpr int kStartMs = 60000;

enum class SecretStore { Unlocked, None };
// Where the client keeps its files: under "<home>/data" (--data-dir), or in the folders a user's
// home "<home>/user" has without any XDG variable but the runtime folder.
enum class Folders { DataDir, Home };

class Client {
 public:
  // extra: further environment for the client (virtual media devices, for one); workingFolder:
  // where it is started from, else the test's own working folder; options: further arguments
  // before the client's own (Qt's); program: the client program, else the tree's.
  Client(const QString& home, const QString& config, bool restarted,
         const QProcessEnvironment& extra = QProcessEnvironment(), SecretStore store = SecretStore::Unlocked,
         Folders folders = Folders::DataDir, const QString& workingFolder = QString(),
         const QStringList& options = QStringList(), const QString& program = QStringLiteral(VY_HOST_DRIVEN)) {
    if (!workingFolder.isEmpty()) process_.setWorkingDirectory(workingFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    if (folders == Folders::DataDir) {
      env.insert("XDG_DATA_HOME", home + "/data/data_home");
      env.insert("XDG_CONFIG_HOME", home + "/data/config_home");
      env.insert("XDG_STATE_HOME", home + "/data/state_home");
    } else {
      env.insert("HOME", home + "/user");
      for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(name);
    }
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    // Leak checks belong to the tests of the libraries; here a client's exit must stay quick.
    env.insert("LSAN_OPTIONS", "detect_leaks=0");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(home + "/client.log", QIODevice::Append);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
      while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
    });
    QStringList arguments = QStringList{program} + options + QStringList{"--config", config};
    if (folders == Folders::DataDir) arguments << "--data-dir" << home + "/data";
    if (restarted) arguments << "Vy is a good Application";
    if (store == SecretStore::None) {
      env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-session-bus");
      process_.setProcessEnvironment(env);
      process_.start(arguments.takeFirst(), arguments);
      return;
    }
    arguments = QStringList{"--", "sh", "-c",
                            "printf 'vy-test-keyring' | gnome-keyring-daemon --unlock --components=secrets "
                            ">/dev/null 2>&1; exec \"$@\"",
                            "sh"} +
                arguments;
    process_.start("dbus-run-session", arguments);
  }
  ~Client() {
    if (process_.state() != QProcess::NotRunning) {
      send("quit");
      if (!process_.waitForFinished(10000)) process_.kill();
      process_.waitForFinished(5000);
    }
  }

  void send(const QString& command) { process_.write((command + "\n").toUtf8()); }
  // Waits for a line beginning with the text; returns it, or an empty text on time-out.
  QString waitLine(const QString& start, int ms) {
    QString found;
    waitUntil(
        [&] {
          for (const QString& line : lines_)
            if (line.startsWith(start)) found = line;
          return !found.isEmpty() || process_.state() == QProcess::NotRunning;
        },
        ms);
    return found;
  }
  // The first line beginning with the text after those an earlier call returned, waiting for it;
  // an empty text on time-out.
  QString waitNext(const QString& start, int ms) {
    QString found;
    waitUntil(
        [&] {
          for (int i = next_; i < lines_.size() && found.isEmpty(); ++i)
            if (lines_.at(i).startsWith(start)) {
              found = lines_.at(i);
              next_ = i + 1;
            }
          return !found.isEmpty() || process_.state() == QProcess::NotRunning;
        },
        ms);
    return found;
  }
  bool said(const QString& start) const {
    for (const QString& line : lines_)
      if (line.startsWith(start)) return true;
    return false;
  }
  // The page the login window shows once the commands sent before are done: the answer to this
  // ask, the n-th "page" line for the n-th ask (the client answers in turn), never an earlier
  // answer that other lines arriving meanwhile would make look new; -1 on time-out.
  int page() {
    const int ask = ++pageAsks_;
    send("page");
    QString answer;
    waitUntil(
        [&] {
          int answers = 0;
          for (const QString& line : lines_)
            if (line.startsWith("page ") && ++answers == ask) answer = line;
          return !answer.isEmpty() || process_.state() == QProcess::NotRunning;
        },
        kStartMs);
    return answer.isEmpty() ? -1 : answer.mid(5).toInt();
  }
  // Waits for the client to end by itself; true when it did, and cleanly.
  bool exits(int ms) {
    waitUntil([&] { return process_.state() == QProcess::NotRunning; }, ms);
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
  }
  bool running() const { return process_.state() == QProcess::Running; }
  // Once it ended by itself: its exit code, or -1 when it crashed or had not ended within ms.
  int exitCode(int ms) {
    waitUntil([&] { return process_.state() == QProcess::NotRunning; }, ms);
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit
               ? process_.exitCode()
               : -1;
  }
  // The client's process (with SecretStore::None: without one, it is a D-Bus session's child).
  qint64 pid() const { return process_.processId(); }
  void quit() {
    send("quit");
    process_.waitForFinished(30000);
  }
  QStringList lines() const { return lines_; }

 private:
  QProcess process_;
  QStringList lines_;
  int next_ = 0;      // of lines_, for waitNext
  int pageAsks_ = 0;  // "page" asks sent
};

// Types into the login window and presses "登录".
inline void signIn(Client& client, const QString& account, const QString& password, bool remember, bool autoLogin) {
  client.send("set accountLineEdit " + account);
  client.send("set passwordLineEdit " + password);
  client.send(QStringLiteral("tick remberPasswordCheckBox %1").arg(remember ? 1 : 0));
  client.send(QStringLiteral("tick autoLoginCheckBox %1").arg(autoLogin ? 1 : 0));
  client.send("click loginButton");
}

// The stand-in service of the test process with the demo world, and the client program's INI
// (in `home`) pointing at it; "<home>/run" is the clients' private runtime folder.
class DemoService {
 public:
  explicit DemoService(const QString& home) : config(home + "/host.ini") {
    testApp();
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    devserver::AddDemoWorld(service.directory());
    service.Start();
    devserver::ServeDirectoryCards(http, service.directory());
    EXPECT_GT(http.start(), 0);
    http.setLoginAddress(devserver::SignallingServer::kHost, service.tas().port());
    QSettings ini(config, QSettings::IniFormat);
    ini.setValue("service/http", QString::fromStdString(http.baseUrl()));
    ini.sync();
    // The hall program the clients start asks the same stand-in.
    QSettings hall(home + "/data/config_home/vy/servers.ini", QSettings::IniFormat);
    hall.setValue("roomPageBase", QString::fromStdString(http.baseUrl()));
    hall.setValue("liveApiBase", QString::fromStdString(http.baseUrl()) + "/live");
    hall.setValue("imageBase", QString::fromStdString(http.baseUrl()) + "/image");
  }
  ~DemoService() { http.stop(); }

  devserver::SignallingStandIn service;
  devserver::HttpStandIn http;
  const QString config;
};
