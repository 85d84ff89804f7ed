// A room opened through the client as the hall asks ("open", the hall program's link), from the
// asking to the anchor's first picture in the room window's video, against the engine alone (the
// bare viewer engine_viewer: connect, enter, a player on the same anchor); in the process's first
// room and in a later one, each process fresh. Rounds interleave: each starts vy-host-driven,
// signs Bob in, lets the signed-in client settle, opens Alice's room, closes it and opens it
// again; then starts the engine alone, lets it settle as long and plays her twice the same way.
// The stand-in service, its HTTP API and the media relay run in this process; Alice is
// avgate_e2e_peer, hosting the synthetic camera and a tone on her first microphone. Both sides
// run on virtual devices at the product's device-scan pause (500 ms), and take their times from
// the line sent to the line that says the picture came. Measured on the X display of $DISPLAY
// when there is one (where the client runs) and offscreen, shown apart.
// Usage: room_open_bench [rounds, 8 by default] [programs folder] (the client programs of another
// build, measured beside this one's in the same rounds and against the same engine alone).
// The goal: the first room's p50 within 150 ms of the engine alone's first.
#include "line_program.h"
#include "peer_process.h"
#include "room_service.h"
#include "signalling/demo_users.h"
#include "signalling/features/room_hall.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vybench::freshHome;
using vybench::LineProgram;
using vybench::percentile;

constexpr quint64 kAnchor = devserver::kDemoAlice.user_id;
constexpr quint64 kViewer = devserver::kDemoBob.user_id;
constexpr quint64 kStage = devserver::kDemoStageRoom.channel_id;
// What a user takes between the main panel's showing and his click on a room, and between
// leaving one room and opening the next: the client's start-up work is over by then.
constexpr unsigned long kSettleMs = 2000;
constexpr unsigned long kBetweenRoomsMs = 1000;
constexpr double kGoalMs = 150;

// A side's first and later rooms, in milliseconds, one of each per round.
struct Times {
  std::vector<double> first, later;
};

void report(const char* platform, const char* which, const std::vector<double>& ours, const std::vector<double>& raw,
            bool goal) {
  const double extra = percentile(ours, 0.5) - percentile(raw, 0.5);
  std::printf(
      "%s: %s room, asked to the first picture: client p50 %.1f ms, p99 %.1f ms; engine alone p50 %.1f ms, "
      "p99 %.1f ms; p50 %+.1f ms%s\n",
      platform, which, percentile(ours, 0.5), percentile(ours, 0.99), percentile(raw, 0.5), percentile(raw, 0.99),
      extra,
      !goal              ? ""
      : extra <= kGoalMs ? " (within 150 ms)"
                         : " (MORE than 150 ms)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 8;
  QStringList clients{QStringLiteral(VY_HOST_DRIVEN)};
  if (argc > 2) clients << QString::fromLocal8Bit(argv[2]) + QStringLiteral("/vy-host-driven");
  QTemporaryDir root;

  vybench::RoomService service;
  devserver::AddDemoWorld(service.signalling.directory());
  devserver::SetMicState(service.signalling.directory(), kStage, 2, kAnchor);
  if (!service.start()) return 1;
  const int port = service.mediaPort;
  const QString config = root.path() + "/host.ini";
  {
    QSettings ini(config, QSettings::IniFormat);
    ini.setValue("service/http", QString::fromStdString(service.http.baseUrl()));
  }
  avgate::PeerProcess anchor({AVGATE_E2E_PEER, "--port", std::to_string(port), "--uid", std::to_string(kAnchor),
                              "--room", std::to_string(kStage), "--host",
                              "vy:cam:yuy2:480x360@30:id=" + std::to_string(kAnchor), "vy:mic:tone:440"});
  if (anchor.WaitLine("ready") != "ready") return std::fprintf(stderr, "the anchor cannot host\n"), 1;

  QProcessEnvironment virtualDevices;
  virtualDevices.insert("VY_MEDIA_DEVICES", "virtual");
  const QString room = QString::number(kStage);
  // The time from the line `ask` to the line `told`, in milliseconds; -1 when it did not come.
  const auto timed = [](LineProgram& program, const QByteArray& ask, const QByteArray& told) {
    const qint64 sent = program.send(ask);
    const qint64 came = program.waitLine(told);
    return came < 0 ? -1.0 : double(came - sent) / 1000;
  };
  // Bob's client: his first room and a later one.
  const auto client = [&](const QString& program, const QString& platform, const QString& home, Times* out) {
    {
      QSettings settings(home + "/data/config_home/vy/client.ini", QSettings::IniFormat);
      settings.setValue("hallProgram", home + "/no-hall");
    }
    LineProgram bob(platform, home, program, {"--config", config, "--data-dir", home + "/data"}, virtualDevices);
    if (bob.waitLine("login window shown") < 0) return false;
    bob.send("set accountLineEdit bob");
    bob.send("set passwordLineEdit bob123");
    bob.send("click loginButton");
    if (bob.waitLine("signed in as") < 0) return false;
    QThread::msleep(kSettleMs);
    double times[2];
    for (double& time : times) {
      bob.send("next-picture hostVideo");
      time = timed(bob, "open " + room.toLatin1(), "next-picture hostVideo");
      if (time < 0) return false;
      bob.send("close VyRoomWindow");
      if (bob.waitLine("room " + room.toLatin1() + " left") < 0) return false;
      QThread::msleep(kBetweenRoomsMs);
    }
    out->first.push_back(times[0]);
    out->later.push_back(times[1]);
    return true;
  };
  // The engine alone in a process of its own: its first play and a later one.
  const auto engineAlone = [&](const QString& platform, const QString& home, Times* out) {
    LineProgram viewer(platform, home, ENGINE_VIEWER,
                       {"--port", QString::number(port), "--uid", QString::number(kViewer), "--room", room, "--anchor",
                        QString::number(kAnchor)});
    if (viewer.waitLine("ready") < 0) return false;
    QThread::msleep(kSettleMs);
    double times[2];
    for (double& time : times) {
      time = timed(viewer, "play", "picture");
      if (time < 0) return false;
      viewer.send("stop");
      if (viewer.waitLine("stopped") < 0) return false;
      QThread::msleep(kBetweenRoomsMs);
    }
    out->first.push_back(times[0]);
    out->later.push_back(times[1]);
    return true;
  };

  QStringList platforms;
  if (!qEnvironmentVariableIsEmpty("DISPLAY"))
    platforms << QStringLiteral("xcb");
  else
    std::printf("no X display: measured offscreen only\n");
  platforms << QStringLiteral("offscreen");
  for (const QString& platform : platforms) {
    std::vector<Times> ours(static_cast<size_t>(clients.size()));
    Times raw;
    for (int round = 0; round < rounds; ++round) {
      for (int c = 0; c < clients.size(); ++c) {
        const QString home = freshHome(root, QStringLiteral("%1%2-client%3").arg(platform).arg(round).arg(c));
        if (!client(clients[c], platform, home, &ours[static_cast<size_t>(c)]))
          return std::fprintf(stderr, "round %d: %s showed no picture\n", round, qPrintable(clients[c])), 1;
      }
      if (!engineAlone(platform, freshHome(root, platform + QString::number(round) + "-engine"), &raw))
        return std::fprintf(stderr, "round %d: the engine alone showed no picture\n", round), 1;
    }
    std::printf("%s: %d processes of each side, interleaved\n", qPrintable(platform), rounds);
    for (int c = 0; c < clients.size(); ++c) {
      if (clients.size() > 1) std::printf("%s:\n", qPrintable(clients[c]));
      report(qPrintable(platform), "first", ours[static_cast<size_t>(c)].first, raw.first, true);
      report(qPrintable(platform), "later", ours[static_cast<size_t>(c)].later, raw.later, false);
    }
  }
  service.http.stop();
  return 0;
}
