// The end of a process within one deadline: its parts' ends run side by side, the run returns as
// soon as the last has returned, and one that never returns is given up at the deadline with the
// stage it had said, the others' ends not held by it.
#include "process_end/process_end.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using process_end::Clock;
using process_end::Ending;
using process_end::Latch;
using process_end::Progress;

TEST(ProcessEnd, EndsRunSideBySideAndTheRunReturnsOnceTheLastHasReturned) {
  // Each end waits for the other: one after the other, neither would return.
  auto first = std::make_shared<Latch>();
  auto second = std::make_shared<Latch>();
  Ending ending(std::chrono::seconds(30));
  ending.add("first", [first, second](Progress&) {
    first->set();
    second->wait();
  });
  ending.add("second", [first, second](Progress&) {
    second->set();
    first->wait();
  });
  EXPECT_TRUE(ending.run().empty());
  EXPECT_LT(Clock::now(), ending.deadline()) << "not waited out";
  EXPECT_TRUE(ending.run().empty()) << "once";
}

TEST(ProcessEnd, AnEndThatNeverReturnsIsGivenUpAtTheOneDeadlineWithItsStageAndHoldsNoOther) {
  auto never = std::make_shared<Latch>();
  auto heldUntil = std::make_shared<Clock::time_point>();
  Ending ending(std::chrono::milliseconds(100));
  const Clock::time_point begun = Clock::now();
  ending.begin(begun);
  ending.begin(begun + std::chrono::hours(1));  // the first begin counts
  ending.add("the stuck part", [never, heldUntil](Progress& progress) {
    *heldUntil = progress.deadline();
    progress.stage("opening a speaker");
    never->wait();
  });
  bool otherEnded = false;
  ending.add("the quick part", [&otherEnded](Progress&) { otherEnded = true; });
  const std::vector<process_end::GivenUp> givenUp = ending.run();
  EXPECT_GE(Clock::now(), begun + std::chrono::milliseconds(100));
  ASSERT_EQ(givenUp.size(), 1u);
  EXPECT_EQ(givenUp[0].name, "the stuck part");
  EXPECT_EQ(givenUp[0].stage, "opening a speaker");
  EXPECT_TRUE(otherEnded);
  EXPECT_EQ(*heldUntil, begun + std::chrono::milliseconds(100)) << "the end was given the one deadline";
  EXPECT_EQ(ending.deadline(), begun + std::chrono::milliseconds(100));
  never->set();
}

TEST(ProcessEnd, AnEndGivenTimePastTheDeadlineIsWaitedForAloneAndGivenUpWhenThatTooHasPassed) {
  const auto deadline = std::chrono::milliseconds(100);
  {
    // The part that keeps data is let finish past the deadline; the stuck one is given up.
    auto never = std::make_shared<Latch>();
    auto pastTheDeadline = std::make_shared<Latch>();
    Ending ending(deadline);
    ending.add("the stuck part", [never](Progress&) { never->wait(); });
    ending.add(
        "the queue to run out",
        [pastTheDeadline](Progress& progress) {
          pastTheDeadline->waitUntil(progress.deadline() + std::chrono::milliseconds(300));
        },
        std::chrono::hours(1));
    const std::vector<process_end::GivenUp> givenUp = ending.run();
    ASSERT_EQ(givenUp.size(), 1u);
    EXPECT_EQ(givenUp[0].name, "the stuck part");
    EXPECT_GE(Clock::now(), ending.deadline() + std::chrono::milliseconds(300));
    never->set();
  }
  {
    // One that returns before the deadline holds the run no longer than the others.
    auto never = std::make_shared<Latch>();
    Ending ending(deadline);
    ending.add("the stuck part", [never](Progress&) { never->wait(); });
    ending.add(
        "the queue to run out", [](Progress&) {}, std::chrono::hours(1));
    EXPECT_EQ(ending.run().size(), 1u);
    EXPECT_LT(Clock::now(), ending.deadline() + std::chrono::minutes(30));
    never->set();
  }
  {
    // Its own time passed, it is given up too.
    auto never = std::make_shared<Latch>();
    Ending ending(deadline);
    ending.add(
        "the queue to run out",
        [never](Progress& progress) {
          progress.stage("writing");
          never->wait();
        },
        std::chrono::milliseconds(200));
    const std::vector<process_end::GivenUp> givenUp = ending.run();
    ASSERT_EQ(givenUp.size(), 1u);
    EXPECT_EQ(givenUp[0].stage, "writing");
    EXPECT_GE(Clock::now(), ending.deadline() + std::chrono::milliseconds(200));
    never->set();
  }
}

TEST(ProcessEnd, AnEndAddedOnceTheRunBeganNeverRunsAndOneNeverRunIsLetGo) {
  bool lateRan = false;
  {
    Ending ending(std::chrono::hours(1));
    EXPECT_TRUE(ending.run().empty());
    ending.add("late", [&lateRan](Progress&) { lateRan = true; });
    EXPECT_TRUE(ending.run().empty());
  }
  {
    Ending unused(std::chrono::hours(1));
    unused.add("never run", [&lateRan](Progress&) { lateRan = true; });
  }
  EXPECT_FALSE(lateRan);
}

}  // namespace
