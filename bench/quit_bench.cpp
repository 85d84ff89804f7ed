// The client's quit, from the "quit" line sent to vy-host-driven to its process's end, with
// everything stuck at once against the same client with nothing stuck (the baseline), rounds
// interleaved, each in a fresh process: Bob signs in, opens Alice's room (entered, his media
// connected to the relay), opens Alice's chat window and records a voice message; in a stuck round
// his virtual devices never return from a scan or an opening (VY_VIRTUAL_DEVICES_HANG=scan,open:
// the room's device scan and the recorder's microphone) and the relay has fallen silent. The stand-in
// service, its HTTP API and the media relay run in this process; offscreen.
// Usage: quit_bench [rounds, 10 by default]
// The goal: with everything stuck, the quit's p99 within 2 s, with exit code 0.
#include "line_program.h"
#include "room_service.h"
#include "signalling/demo_users.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using vybench::freshHome;
using vybench::LineProgram;
using vybench::percentile;

constexpr quint64 kStage = devserver::kDemoStageRoom.channel_id;
constexpr quint64 kAlice = devserver::kDemoAlice.user_id;
// Past the sign-in's own work, and long enough for the recorder's microphone to be asked for.
constexpr unsigned long kSettleMs = 1500;
constexpr double kGoalMs = 2000;

void report(const char* which, const std::vector<double>& times) {
  std::printf("%s: quit p50 %.1f ms, p99 %.1f ms\n", which, percentile(times, 0.5), percentile(times, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  QTemporaryDir root;

  vybench::RoomService service;
  devserver::AddDemoWorld(service.signalling.directory());
  if (!service.start()) return 1;
  const QString config = root.path() + "/host.ini";
  {
    QSettings ini(config, QSettings::IniFormat);
    ini.setValue("service/http", QString::fromStdString(service.http.baseUrl()));
  }
  const QByteArray room = QByteArray::number(kStage);
  const QByteArray alice = QByteArray::number(kAlice);

  // One client's quit in milliseconds; -1 when a step failed or it did not end cleanly.
  const auto quit = [&](const QString& home, bool stuck) {
    {
      QSettings settings(home + "/data/config_home/vy/client.ini", QSettings::IniFormat);
      settings.setValue("hallProgram", home + "/no-hall");
    }
    QProcessEnvironment env;
    env.insert("VY_MEDIA_DEVICES", "virtual");
    if (stuck) env.insert("VY_VIRTUAL_DEVICES_HANG", "scan,open");
    LineProgram bob(QStringLiteral("offscreen"), home, VY_HOST_DRIVEN,
                    {"--config", config, "--data-dir", home + "/data"}, env);
    if (bob.waitLine("login window shown") < 0) return -1.0;
    bob.send("set accountLineEdit bob");
    bob.send("set passwordLineEdit bob123");
    bob.send("click loginButton");
    if (bob.waitLine("signed in as") < 0 || bob.waitLine("friends loaded") < 0) return -1.0;
    bob.send("open " + room);
    if (bob.waitLine("room " + room + " entered") < 0) return -1.0;
    if (!service.relay.WaitForSessionCount(1)) return -1.0;
    service.relay.SetSilent(stuck);
    bob.send("chat " + alice);
    bob.send("record " + alice + " 30");
    QThread::msleep(kSettleMs);
    const qint64 sent = bob.send("quit");
    const bool clean = bob.endsCleanly(30000);
    const double ms = double(bob.sinceStartUs() - sent) / 1000;
    service.relay.SetSilent(false);
    return clean ? ms : -1.0;
  };

  std::vector<double> stuck, unstuck;
  for (int round = 0; round < rounds; ++round) {
    for (const bool isStuck : {true, false}) {
      const double ms = quit(freshHome(root, QStringLiteral("%1-%2").arg(round).arg(isStuck)), isStuck);
      if (ms < 0)
        return std::fprintf(stderr, "round %d: the %s client did not quit cleanly\n", round,
                            isStuck ? "stuck" : "free"),
               1;
      (isStuck ? stuck : unstuck).push_back(ms);
    }
  }
  std::printf("offscreen: %d processes of each side, interleaved\n", rounds);
  report("everything stuck (silent relay, scan and openings never returning)", stuck);
  report("nothing stuck", unstuck);
  const double p99 = percentile(stuck, 0.99);
  std::printf("everything stuck: p99 %+.1f ms against nothing stuck's p50, %s\n", p99 - percentile(unstuck, 0.5),
              p99 <= kGoalMs ? "within 2 s" : "MORE than 2 s");
  service.http.stop();
  return 0;
}
