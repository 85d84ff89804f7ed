// The client's start to its login window, and its memory once signed in, against a bare Qt
// window program (bare_window) doing the least a window program does. Rounds interleave: each
// starts vy-host and then the bare program, each in folders of its own, and takes the time from
// starting the process to its line saying the window is shown (just after show(), where the X
// platform has mapped it) and to its line saying the window is drawn (its first paint done and
// handed to the display, when the user sees it; the goal is judged on this one). Prints p50 and
// p99 of both and their ratios. The client starts without a GL integration, as it draws nothing
// with OpenGL; the bare program keeps Qt's default, which on X loads the display's GL driver, and
// on X a third side, the bare program without a GL integration too, shows what is left once both
// skip it. Then one client (vy-host-driven, the same libraries) signs in as Alice against the
// stand-in service of this process, and its resident memory 2 s after "signed in" is printed
// beside the bare window's, 2 s after it is shown. Both are measured on the X display of
// $DISPLAY, where the client runs and where its goal is judged, and on the offscreen platform,
// shown apart; without a display only offscreen (run it under kitvel/tests/support/run-under-xvfb).
// Usage: login_start_bench [rounds] [programs folder] (the client programs of another build, to
// compare with this one's).
#include "directory_profiles.h"
#include "http_stand_in.h"
#include "line_program.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using vybench::freshHome;
using vybench::percentile;
using Program = vybench::LineProgram;

namespace {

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
    // The bare program a third time, without a GL integration, on X alone.
    const bool withoutGl = platform == QLatin1String("xcb");
    QProcessEnvironment noGl;
    noGl.insert("QT_XCB_GL_INTEGRATION", "none");
    std::vector<double> clientShown, clientDrawn, bareShown, bareDrawn, bareNoGlShown, bareNoGlDrawn;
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
      {
        const QString home = freshHome(root, platform + QStringLiteral("-bare%1").arg(round));
        Program window(platform, home, VY_BARE_WINDOW, {});
        if (!waitShownAndDrawn(window, "window", &shown, &drawn))
          return std::fprintf(stderr, "the bare window did not show\n"), false;
        bareShown.push_back(shown);
        bareDrawn.push_back(drawn);
      }
      if (withoutGl) {
        const QString home = freshHome(root, platform + QStringLiteral("-bare-no-gl%1").arg(round));
        Program window(platform, home, VY_BARE_WINDOW, {}, noGl);
        if (!waitShownAndDrawn(window, "window", &shown, &drawn))
          return std::fprintf(stderr, "the bare window without GL did not show\n"), false;
        bareNoGlShown.push_back(shown);
        bareNoGlDrawn.push_back(drawn);
      }
    }
    const auto compare = [&](const char* what, const char* baseline, const std::vector<double>& client,
                             const std::vector<double>& bare) {
      std::printf(
          "%s: start to the login window %s: p50 %.1f ms, p99 %.1f ms; %s p50 %.1f ms, p99 %.1f ms; "
          "ratio p50 %.2f, p99 %.2f (%d rounds)\n",
          qPrintable(platform), what, percentile(client, 0.5), percentile(client, 0.99), baseline,
          percentile(bare, 0.5), percentile(bare, 0.99), percentile(client, 0.5) / percentile(bare, 0.5),
          percentile(client, 0.99) / percentile(bare, 0.99), rounds);
    };
    compare("drawn", "bare window", clientDrawn, bareDrawn);
    compare("shown", "bare window", clientShown, bareShown);
    if (withoutGl) {
      compare("drawn", "bare window without a GL integration", clientDrawn, bareNoGlDrawn);
      compare("shown", "bare window without a GL integration", clientShown, bareNoGlShown);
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
    long bareKb = -1;
    {
      const QString home = freshHome(root, platform + QStringLiteral("-bare-rss"));
      Program window(platform, home, VY_BARE_WINDOW, {});
      if (window.waitLine("window shown") < 0) return false;
      QThread::msleep(2000);
      bareKb = window.residentKb();
    }
    std::printf("%s: resident memory signed in: %.1f MB; bare window %.1f MB; ratio %.2f\n", qPrintable(platform),
                signedInKb / 1024.0, bareKb / 1024.0, static_cast<double>(signedInKb) / static_cast<double>(bareKb));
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
