// The client's start to its login window, and its memory once signed in, against a bare Qt
// window program (bare_window) doing the least a window program does. Rounds interleave: each
// starts vy-host and then the bare program, each in folders of its own, and takes the time from
// starting the process to its line saying the window is shown (just after show(), where the X
// platform has mapped it) and to its line saying the window is drawn (its first paint done and
// handed to the display, when the user sees it). Prints p50 and p99 of both and their ratios.
//
// The client starts without a GL integration, as it draws nothing with OpenGL; so does the bare
// program the client is judged against, like for like. On X the bare program with Qt's default is
// measured beside it, which loads the display's GL driver (what the client saved by skipping it).
// The goal, judged and printed: the login window drawn within 1.5 times the bare window without a
// GL integration at p50, on the X display of $DISPLAY, where the client runs. Offscreen no side
// loads a GL driver; it is shown apart. Then one client (vy-host-driven, the same libraries) signs
// in as Alice against the stand-in service of this process, and its resident memory 2 s after
// "signed in" is printed beside each bare window's, 2 s after it is shown. Without a display only
// offscreen is measured (run it under kitvel/tests/support/run-under-xvfb).
//
// On X the benchmark holds a connection to the display of its own through its rounds: an X server
// with no client left resets itself (Xvfb does, some 40 ms during which a new client waits for its
// connection), which a desktop session, whose programs stay connected, never does; without it
// every program started after another ended would pay that reset, both sides alike, and the
// ratios would say less than the starts differ.
// Usage: login_start_bench [rounds] [programs folder] (the client programs of another build, to
// compare with this one's).
#include "directory_profiles.h"
#include "http_stand_in.h"
#include "line_program.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

using vybench::freshHome;
using vybench::percentile;
using Program = vybench::LineProgram;

namespace {

// The login window drawn within this many times the like-for-like bare window, at p50 on X.
constexpr double kGoalRatio = 1.5;

// Milliseconds to the window shown and to the window drawn: its two lines, in that order.
bool waitShownAndDrawn(Program& program, const QByteArray& window, double* shown, double* drawn) {
  const qint64 shownUs = program.waitLine(window + " shown");
  const qint64 drawnUs = shownUs < 0 ? -1 : program.waitLine(window + " drawn");
  *shown = shownUs / 1000.0;
  *drawn = drawnUs / 1000.0;
  return drawnUs >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  const QString programs = argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/" : QString();
  const QString hostProgram = programs.isEmpty() ? QStringLiteral(VY_HOST) : programs + "vy-host";
  const QString drivenProgram = programs.isEmpty() ? QStringLiteral(VY_HOST_DRIVEN) : programs + "vy-host-driven";
  QTemporaryDir root;

  devserver::SignallingStandIn service;
  devserver::AddDemoWorld(service.directory());
  service.Start();
  devserver::HttpStandIn http;
  devserver::ServeDirectoryCards(http, service.directory());
  if (http.start() <= 0) return 1;
  http.setLoginAddress(devserver::SignallingServer::kHost, service.tas().port());
  const QString config = root.path() + "/host.ini";
  {
    QSettings ini(config, QSettings::IniFormat);
    ini.setValue("service/http", QString::fromStdString(http.baseUrl()));
  }

  // One platform's rounds and memory; false when a program did not come up.
  const auto measure = [&](const QString& platform) -> bool {
    const bool onX = platform == QLatin1String("xcb");
    xcb_connection_t* const display = onX ? xcb_connect(nullptr, nullptr) : nullptr;
    const auto leaveDisplay = qScopeGuard([display] {
      if (display != nullptr) xcb_disconnect(display);
    });
    if (display != nullptr && xcb_connection_has_error(display))
      return std::fprintf(stderr, "no connection to the X display\n"), false;
    // The bare program as the client starts (judged against), and on X with Qt's default too.
    struct Bare {
      const char* name;
      QProcessEnvironment env;
      std::vector<double> shown, drawn;
    };
    std::vector<Bare> bares(1);
    bares[0].name = onX ? "bare window without a GL integration" : "bare window";
    bares[0].env.insert("QT_XCB_GL_INTEGRATION", "none");
    if (onX) bares.push_back({"bare window with Qt's default GL integration", {}, {}, {}});
    std::vector<double> clientShown, clientDrawn;
    for (int round = 0; round < rounds; ++round) {
      double shown = 0;
      double drawn = 0;
      {
        const QString home = freshHome(root, platform + QStringLiteral("-client%1").arg(round));
        Program host(platform, home, hostProgram, {"--config", config, "--data-dir", home + "/data"});
        if (!waitShownAndDrawn(host, "login window", &shown, &drawn))
          return std::fprintf(stderr, "the client did not draw its login window (%s)\n", qPrintable(home)), false;
        clientShown.push_back(shown);
        clientDrawn.push_back(drawn);
      }
      for (size_t side = 0; side < bares.size(); ++side) {
        Bare& bare = bares[side];
        const QString home = freshHome(root, platform + QStringLiteral("-bare%1-%2").arg(side).arg(round));
        Program window(platform, home, VY_BARE_WINDOW, {}, bare.env);
        if (!waitShownAndDrawn(window, "window", &shown, &drawn))
          return std::fprintf(stderr, "the %s did not show\n", bare.name), false;
        bare.shown.push_back(shown);
        bare.drawn.push_back(drawn);
      }
    }
    const auto ratio = [](const std::vector<double>& client, const std::vector<double>& bare, double share) {
      return percentile(client, share) / percentile(bare, share);
    };
    const auto compare = [&](const char* what, const Bare& bare, const std::vector<double>& client,
                             const std::vector<double>& baseline) {
      std::printf(
          "%s: start to the login window %s: p50 %.1f ms, p99 %.1f ms; %s p50 %.1f ms, p99 %.1f ms; "
          "ratio p50 %.2f, p99 %.2f (%d rounds)\n",
          qPrintable(platform), what, percentile(client, 0.5), percentile(client, 0.99), bare.name,
          percentile(baseline, 0.5), percentile(baseline, 0.99), ratio(client, baseline, 0.5),
          ratio(client, baseline, 0.99), rounds);
    };
    for (const Bare& bare : bares) {
      compare("drawn", bare, clientDrawn, bare.drawn);
      compare("shown", bare, clientShown, bare.shown);
    }
    if (onX) {
      const double judged = ratio(clientDrawn, bares[0].drawn, 0.5);
      std::printf("%s: goal, the login window drawn within %.1f times the %s at p50: %s (%.2f)\n", qPrintable(platform),
                  kGoalRatio, bares[0].name, judged <= kGoalRatio ? "met" : "missed", judged);
    }

    long signedInKb = -1;
    {
      const QString home = freshHome(root, platform + QStringLiteral("-signed-in"));
      {
        QSettings hall(home + "/data/config_home/vy/servers.ini", QSettings::IniFormat);
        hall.setValue("roomPageBase", QString::fromStdString(http.baseUrl()));
        hall.setValue("liveApiBase", QString::fromStdString(http.baseUrl()) + "/live");
        hall.setValue("imageBase", QString::fromStdString(http.baseUrl()) + "/image");
      }
      Program host(platform, home, drivenProgram, {"--config", config, "--data-dir", home + "/data"});
      if (host.waitLine("login window shown") < 0) return std::fprintf(stderr, "no login window\n"), false;
      host.send("set accountLineEdit alice");
      host.send("set passwordLineEdit alice123");
      host.send("click loginButton");
      if (host.waitLine("signed in as") < 0)
        return std::fprintf(stderr, "Alice did not sign in (%s)\n", qPrintable(home)), false;
      QThread::msleep(2000);
      signedInKb = host.residentKb();
    }
    std::printf("%s: resident memory signed in: %.1f MB", qPrintable(platform), signedInKb / 1024.0);
    for (size_t side = 0; side < bares.size(); ++side) {
      const QString home = freshHome(root, platform + QStringLiteral("-bare%1-rss").arg(side));
      Program window(platform, home, VY_BARE_WINDOW, {}, bares[side].env);
      if (window.waitLine("window shown") < 0) return false;
      QThread::msleep(2000);
      const long bareKb = window.residentKb();
      std::printf("; %s %.1f MB, ratio %.2f", bares[side].name, bareKb / 1024.0,
                  static_cast<double>(signedInKb) / static_cast<double>(bareKb));
    }
    std::printf("\n");
    std::fflush(stdout);
    return true;
  };
  QStringList platforms;
  if (!qEnvironmentVariableIsEmpty("DISPLAY"))
    platforms << QStringLiteral("xcb");
  else
    std::printf("no X display: measured offscreen only (the goal is judged on a display)\n");
  platforms << QStringLiteral("offscreen");
  for (const QString& platform : platforms)
    if (!measure(platform)) return 1;
  http.stop();
  return 0;
}
