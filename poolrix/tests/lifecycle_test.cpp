// The way out of the process, and the sites' addresses.
#include "poolrix/app_lifecycle.h"
#include "poolrix/site_addresses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

// Takes the place of the real restart and quit for one test: it records the runs asked for,
// answers with startWorks, and counts the quits, so the test process itself goes on.
struct Seam {
  Seam(bool startWorks) {
    AppLifecycle::setRestarter([this, startWorks](const AppLifecycle::NextRun& run) {
      runs << run;
      return startWorks;
    });
    AppLifecycle::setQuitter([this] { ++quits; });
  }
  // The two handlers hold this object's address, so they must be taken out before it goes. The
  // options are cleared as well, since the first test expects the marker as the only argument.
  ~Seam() {
    AppLifecycle::setRestarter(nullptr);
    AppLifecycle::setQuitter(nullptr);
    AppLifecycle::setRestartOptions({}, {});
  }
  QList<AppLifecycle::NextRun> runs;
  int quits = 0;
};

// Runs events until the condition holds or the time is up.
template <typename Condition>
bool runEventsUntil(Condition condition, int ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition() && elapsed.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asked once more after the loop, as the last round of events may have made it true just when
  // the time ran out.
  return condition();
}

TEST(AppLifecycle, RestartStartsThisProgramWithTheMarkerThenQuits) {
  Seam seam(true);
  EXPECT_TRUE(AppLifecycle::restart(250, AppLifecycle::Cause::SignedOutElsewhere));
  ASSERT_EQ(seam.runs.size(), 1);
  EXPECT_EQ(seam.runs.at(0).program, QFile::encodeName(QCoreApplication::applicationFilePath()));
  EXPECT_EQ(seam.runs.at(0).arguments, QList<QByteArray>{"Vy is a good Application"});
  EXPECT_EQ(seam.runs.at(0).cause, AppLifecycle::Cause::SignedOutElsewhere);
  EXPECT_EQ(seam.quits, 0);  // not before the delay
  EXPECT_TRUE(runEventsUntil([&] { return seam.quits == 1; }, 10000));
  EXPECT_TRUE(AppLifecycle::isRestartedRun({"Vy is a good Application"}));
  EXPECT_FALSE(AppLifecycle::isRestartedRun({"--config", "vy.ini"}));
}

// The start the user made holds for the next run too, byte for byte (a folder named in another
// encoding than the system's among it), and where it was made.
TEST(AppLifecycle, ARestartGivesTheProgramsOptionsAgainBeforeTheMarkerInTheFolderItWasStartedIn) {
  Seam seam(true);
  // The bytes \xff\xfe are not valid UTF-8, so a detour through QString would change them; the
  // comparison below would show it.
  const QList<QByteArray> options{"-platform", "xcb", "--data-dir", "/home/u/vy-\xff\xfe", "-session", "1a2b"};
  AppLifecycle::setRestartOptions(options, "/home/u/\xe9t\xe9");
  EXPECT_TRUE(AppLifecycle::restart(0, AppLifecycle::Cause::AccountSwitched));
  ASSERT_EQ(seam.runs.size(), 1);
  EXPECT_EQ(seam.runs.at(0).arguments, options + QList<QByteArray>{"Vy is a good Application"});
  EXPECT_EQ(seam.runs.at(0).workingFolder, "/home/u/\xe9t\xe9");
  // The cause is checked with a different value than in the test before, so a fixed one would not
  // pass both.
  EXPECT_EQ(seam.runs.at(0).cause, AppLifecycle::Cause::AccountSwitched);
}

TEST(AppLifecycle, AFailedStartKeepsTheProgramRunning) {
  Seam seam(false);
  EXPECT_FALSE(AppLifecycle::restart(0, AppLifecycle::Cause::SignedOutElsewhere));
  // False is the wanted result here: the delay is 0, so a wrongly queued quit would show well
  // within the 300 ms.
  EXPECT_FALSE(runEventsUntil([&] { return seam.quits > 0; }, 300));
}

TEST(SiteAddresses, PagesFollowTheBaseAddress) {
  // Nothing has set a base for Live in this test, so this shows the default. The base set for
  // Security below stays in the process-wide table after the test.
  EXPECT_EQ(SiteAddresses::page(SiteAddresses::Live, "/index/modreg").toString(), "http://127.0.0.1:8090/index/modreg");
  // The trailing slash is there to be dropped; kept, it would give a double slash in front of
  // "find".
  SiteAddresses::setBase(SiteAddresses::Security, "https://safe.example.test/");
  EXPECT_EQ(SiteAddresses::page(SiteAddresses::Security, "/find/index").toString(),
            "https://safe.example.test/find/index");
  EXPECT_EQ(SiteAddresses::key(SiteAddresses::Help), "sites/help");
}

}  // namespace
