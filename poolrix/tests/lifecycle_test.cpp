// The way out of the process, and the sites' addresses.
#include "poolrix/app_lifecycle.h"
#include "poolrix/site_addresses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

struct Seam {
  Seam(bool startWorks) {
    AppLifecycle::setRestarter([this, startWorks](const QString& program, const QStringList& arguments) {
      programs << program;
      argumentLists << arguments;
      return startWorks;
    });
    AppLifecycle::setQuitter([this] { ++quits; });
  }
  ~Seam() {
    AppLifecycle::setRestarter(nullptr);
    AppLifecycle::setQuitter(nullptr);
  }
  QStringList programs;
  QList<QStringList> argumentLists;
  int quits = 0;
};

// Runs events until the condition holds or the time is up.
template <typename Condition>
bool runEventsUntil(Condition condition, int ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition() && elapsed.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

TEST(AppLifecycle, RestartStartsThisProgramWithTheMarkerThenQuits) {
  Seam seam(true);
  EXPECT_TRUE(AppLifecycle::restart(250));
  ASSERT_EQ(seam.programs.size(), 1);
  EXPECT_EQ(seam.programs.at(0), QCoreApplication::applicationFilePath());
  EXPECT_EQ(seam.argumentLists.at(0), QStringList{"Vy is a good Application"});
  EXPECT_EQ(seam.quits, 0);  // not before the delay
  EXPECT_TRUE(runEventsUntil([&] { return seam.quits == 1; }, 10000));
  EXPECT_TRUE(AppLifecycle::isRestartedRun({"vy", "Vy is a good Application"}));
  EXPECT_FALSE(AppLifecycle::isRestartedRun({"vy"}));
}

// The options the user started the program with hold for the next run too.
TEST(AppLifecycle, ARestartGivesTheProgramsOptionsAgainBeforeTheMarker) {
  Seam seam(true);
  AppLifecycle::setRestartOptions({"--config", "/home/u/vy.ini"});
  EXPECT_TRUE(AppLifecycle::restart(0));
  AppLifecycle::setRestartOptions({});
  ASSERT_EQ(seam.argumentLists.size(), 1);
  EXPECT_EQ(seam.argumentLists.at(0), (QStringList{"--config", "/home/u/vy.ini", "Vy is a good Application"}));
}

TEST(AppLifecycle, AFailedStartKeepsTheProgramRunning) {
  Seam seam(false);
  EXPECT_FALSE(AppLifecycle::restart(0));
  EXPECT_FALSE(runEventsUntil([&] { return seam.quits > 0; }, 300));
}

TEST(SiteAddresses, PagesFollowTheBaseAddress) {
  EXPECT_EQ(SiteAddresses::page(SiteAddresses::Live, "/index/modreg").toString(), "http://127.0.0.1:8090/index/modreg");
  SiteAddresses::setBase(SiteAddresses::Security, "https://safe.example.test/");
  EXPECT_EQ(SiteAddresses::page(SiteAddresses::Security, "/find/index").toString(),
            "https://safe.example.test/find/index");
  EXPECT_EQ(SiteAddresses::key(SiteAddresses::Help), "sites/help");
}

}  // namespace
