// What the channel page costs a client left alone: the main panel (285 x 600) on its first tab,
// the channel page with its animated "LIVE 直播" picture, the folded strips and the channel tree,
// shown and then hidden, against a bare window of the same size holding the picture's first frame
// still, and beside a bare window animating the same picture the stock way (a QLabel playing it
// through a QMovie that keeps its frames), shown and hidden alike. Rounds of the sides alternate;
// each round first lets the window's showing or hiding settle (its layout and first paint are no
// idle work), then a sample is the process's CPU time over 5 s as a share of one core. 60 s of
// each side in each state unless the first argument gives other seconds. Measured on the X
// display of $DISPLAY, where the client runs and where the goal is judged, and offscreen, shown
// apart, each in a process of its own (`-platform <name>` measures on that one alone); without a
// display only offscreen (run it under kitvel/tests/support/run-under-xvfb).
#include "dorvant/vy_client.h"
#include "fronvel/panel/main_body.h"
#include "fronvel/panel/vy_main_panel.h"
#include "gearbin/file_path_mgr.h"
#include "interleaved.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRoundSeconds = 5;
constexpr int kSettleMs = 1000;

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The process's CPU time over a round of the event loop left to itself, in per cent of one core.
double idleShare() {
  runFor(kSettleMs);
  const double cpu = vybench::ProcessCpuNanos();
  QElapsedTimer wall;
  wall.start();
  runFor(kRoundSeconds * 1000);
  return (vybench::ProcessCpuNanos() - cpu) / static_cast<double>(wall.nsecsElapsed()) * 100;
}

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

// The share over the whole time, and p50 and p99 of the rounds' shares, of ours and of the bare
// still window (the baseline), and of the bare animation beside them.
void print(const char* name, const std::vector<double>& ours, const std::vector<double>& still,
           const std::vector<double>& animated) {
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(still);
  const vybench::Percentiles c = vybench::Summarise(animated);
  std::printf(
      "%s, %s: %.3f %% of one core (p50 %.3f %%, p99 %.3f %%); baseline %.3f %% (p50 %.3f %%, p99 %.3f %%); "
      "bare animation %.3f %% (p50 %.3f %%, p99 %.3f %%); %zu rounds of %d s each\n",
      qPrintable(QGuiApplication::platformName()), name, mean(ours), a.p50, a.p99, mean(still), b.p50, b.p99,
      mean(animated), c.p50, c.p99, ours.size(), kRoundSeconds);
  std::fflush(stdout);
}

// Runs this program once per platform, one after the other, with the same arguments.
int runOnEachPlatform(int argc, char** argv) {
  std::vector<std::string> platforms;
  if (std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0')
    platforms.push_back("xcb");
  else
    std::printf("no X display: measured offscreen only (the goal is judged on a display)\n");
  platforms.push_back("offscreen");
  for (std::string& platform : platforms) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      std::vector<char*> arguments{argv[0], const_cast<char*>("-platform"), platform.data()};
      for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
      arguments.push_back(nullptr);
      execv("/proc/self/exe", arguments.data());
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool platformGiven = false;
  for (int i = 1; i < argc; ++i) platformGiven = platformGiven || std::string(argv[i]) == "-platform";
  if (!platformGiven) return runOnEachPlatform(argc, argv);
  QApplication app(argc, argv);  // takes "-platform <name>" out of the arguments
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  FilePathMgr::instance()->initFileSys(7, home.path());
  VyClient::instance()->initConnect();
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

  const QString live = QStringLiteral(":/mainbody/Resources/mainbody/ChanelLive.gif");
  auto& panel = *new VyMainPanel;  // deletes itself only when closed
  panel.body()->bringToFront(panel.body()->stack()->widget(0));
  QWidget still;
  still.resize(panel.size());
  auto* firstFrame = new QLabel(&still);
  firstFrame->setPixmap(QPixmap(live));
  (new QVBoxLayout(&still))->addWidget(firstFrame, 0, Qt::AlignTop | Qt::AlignHCenter);
  QWidget animated;
  animated.resize(panel.size());
  auto* playing = new QLabel(&animated);
  QMovie movie(live);
  movie.setCacheMode(QMovie::CacheAll);
  playing->setMovie(&movie);
  (new QVBoxLayout(&animated))->addWidget(playing, 0, Qt::AlignTop | Qt::AlignHCenter);
  // The page's first requests answered or failed before anything is measured.
  panel.show();
  idleShare();
  panel.hide();

  const int rounds = std::max(1, seconds / kRoundSeconds);
  for (const bool shown : {true, false}) {
    std::vector<double> ours, baseline, stock;
    for (int round = 0; round < rounds; ++round) {
      panel.setVisible(shown);
      ours.push_back(idleShare());
      panel.hide();
      still.setVisible(shown);
      baseline.push_back(idleShare());
      still.hide();
      animated.setVisible(shown);
      if (shown) movie.start();
      stock.push_back(idleShare());
      movie.stop();
      animated.hide();
    }
    print(shown ? "the channel page shown, idle" : "the channel page's panel hidden, idle", ours, baseline, stock);
  }
  return 0;
}
