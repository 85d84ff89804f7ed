// A PulseAudio server of a test's own, on the sound server's real clock: its own runtime folder,
// one null sink that its clients play to, and a recording of that sink's monitor. Never the
// user's server nor a system-wide one: its clients find it through PULSE_SERVER (the ALSA pulse
// plugin routes ALSA's default device to it while it runs), and it stays up until the test ends.
#pragma once

#include "qt_test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

class SoundServer {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  explicit SoundServer(const QString& folder) : folder_(folder), address_("unix:" + folder + "/native") {
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString program = QStandardPaths::findExecutable("pulseaudio");
    if (program.isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty() ||
        QStandardPaths::findExecutable("parec").isEmpty()) {
      failure_ = "pulseaudio, pactl or parec is not installed (scripts/install-deps installs them)";
      return;
    }
    // Its files in its own folder alone, and no session bus to announce itself on.
    QProcessEnvironment env = ownEnvironment();
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("HOME", folder_);
    env.insert("XDG_CONFIG_HOME", folder_ + "/config");
    env.insert("XDG_RUNTIME_DIR", folder_);
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(
        program,
        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native",
         QStringLiteral("--load=module-null-sink sink_name=vy_test rate=%1 channels=%2").arg(kRate).arg(kChannels)});
    if (!waitUntil([&] { return answers() || server_.state() == QProcess::NotRunning; }, 30000) || !answers())
      failure_ = "the PulseAudio server does not run here: " + QString::fromLocal8Bit(server_.readAll());
  }
  ~SoundServer() {
    for (QProcess* process : {&recorder_, &server_}) {
      process->kill();
      process->waitForFinished(10000);
    }
  }

  // Why it does not run; empty while it does.
  QString failure() const { return failure_; }
  // A client's environment: this server, and the sink it plays to.
  QProcessEnvironment clientEnvironment() const {
    QProcessEnvironment env = ownEnvironment();
    env.insert("PULSE_SINK", "vy_test");
    return env;
  }

  // Records the sink's monitor from now on: 16-bit interleaved samples at kRate.
  bool startRecording() {
    recorder_.setProcessEnvironment(ownEnvironment());
    recorder_.start("parec", {"-d", "vy_test.monitor", "--format=s16le", QStringLiteral("--rate=%1").arg(kRate),
                              QStringLiteral("--channels=%1").arg(kChannels), "--latency-msec=20"});
    return recorder_.waitForStarted(10000);
  }
  // What was recorded so far.
  const std::vector<int16_t>& recorded() {
    bytes_ += recorder_.readAllStandardOutput();
    const int whole = bytes_.size() / 2;
    if (whole == 0) return samples_;  // nothing new: no copy into a vector that may hold nothing yet
    samples_.resize(samples_.size() + static_cast<size_t>(whole));
    std::memcpy(samples_.data() + samples_.size() - static_cast<size_t>(whole), bytes_.constData(),
                static_cast<size_t>(whole) * 2);
    bytes_.remove(0, whole * 2);
    return samples_;
  }

 private:
  QProcessEnvironment ownEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", address_);
    env.insert("PULSE_RUNTIME_PATH", folder_);
    env.insert("PULSE_STATE_PATH", folder_ + "/state");
    env.insert("PULSE_COOKIE", folder_ + "/cookie");
    return env;
  }
  bool answers() const {
    QProcess info;
    info.setProcessEnvironment(ownEnvironment());
    info.start("pactl", {"info"});
    return info.waitForFinished(10000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
  }

  const QString folder_;
  const QString address_;
  QString failure_;
  QProcess server_;
  QProcess recorder_;
  QByteArray bytes_;
  std::vector<int16_t> samples_;
};
