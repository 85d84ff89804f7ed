// What the channel page costs a client left alone: the main panel (285 x 600) on its first tab,
// the channel page with its animated "LIVE 直播" picture, the folded strips and the channel tree,
// shown and then hidden, against a bare window of the same size holding the picture's first frame
// still, shown and hidden alike. Rounds of each side alternate; each round first lets the window's
// showing or hiding settle (its layout and first paint are no idle work), then a sample is the
// process's CPU time over 5 s as a share of one core. 60 s of each side in each state unless the
// first argument gives other seconds.
#include "dorvant/vy_client.h"
#include "fronvel/panel/main_body.h"
#include "fronvel/panel/vy_main_panel.h"
#include "gearbin/file_path_mgr.h"
#include "interleaved.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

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

// The share over the whole time, and p50 and p99 of the rounds' shares.
void print(const char* name, const std::vector<double>& ours, const std::vector<double>& theirs) {
  auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(theirs);
  std::printf(
      "%s: %.3f %% of one core (p50 %.3f %%, p99 %.3f %%); baseline %.3f %% (p50 %.3f %%, p99 %.3f %%); "
      "%zu rounds of %d s each\n",
      name, mean(ours), a.p50, a.p99, mean(theirs), b.p50, b.p99, ours.size(), kRoundSeconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  FilePathMgr::instance()->initFileSys(7, home.path());
  VyClient::instance()->initConnect();
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

  auto& panel = *new VyMainPanel;  // deletes itself only when closed
  panel.body()->bringToFront(panel.body()->stack()->widget(0));
  QWidget bare;
  bare.resize(panel.size());
  auto* still = new QLabel(&bare);
  still->setPixmap(QPixmap(QStringLiteral(":/mainbody/Resources/mainbody/ChanelLive.gif")));
  (new QVBoxLayout(&bare))->addWidget(still, 0, Qt::AlignTop | Qt::AlignHCenter);
  // The page's first requests answered or failed before anything is measured.
  panel.show();
  idleShare();

  const int rounds = std::max(1, seconds / kRoundSeconds);
  for (const bool shown : {true, false}) {
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
      bare.hide();
      panel.setVisible(shown);
      ours.push_back(idleShare());
      panel.hide();
      bare.setVisible(shown);
      theirs.push_back(idleShare());
    }
    print(shown ? "the channel page shown, idle" : "the channel page's panel hidden, idle", ours, theirs);
  }
  return 0;
}
