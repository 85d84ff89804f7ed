// When pictures are shown, on an injected clock.
#include <gtest/gtest.h>

#include "picture_timer.h"

using kestrap::PictureTimer;
using V = PictureTimer::Verdict;

TEST(PictureTimer, CollectsUntilThePicturesSpanTheThreshold) {
  PictureTimer t(120000, true);
  EXPECT_FALSE(t.noteDecoded(0));      // pts 0 is not the reference
  EXPECT_FALSE(t.noteDecoded(40000));  // the reference
  EXPECT_EQ(t.decide(40000, 5000000), V::Collecting);
  EXPECT_FALSE(t.noteDecoded(160000));  // 120 ms: not more than the threshold
  EXPECT_TRUE(t.noteDecoded(160001));
  EXPECT_FALSE(t.noteDecoded(200000));  // reported once
  // The first picture presented fixes the base.
  EXPECT_EQ(t.decide(40000, 5000000), V::Show);
  EXPECT_EQ(t.basePts(), 40000);
  EXPECT_EQ(t.baseTime(), 5000000);
}

TEST(PictureTimer, ShowWaitAndDropTable) {
  struct Step {
    int64_t pts;
    int64_t now;
    V verdict;
  } steps[] = {
      {1000000, 10000000, V::Show},           // base: pts 1 s at 10 s
      {1040000, 10039999, V::Wait},           // due at 10.04 s
      {1040000, 10040000, V::Show},           // due now
      {1040000, 10050000, V::Show},           // an equal pts is shown
      {1020000, 10060000, V::DropBackwards},  // backwards
      {1080000, 10480000, V::Show},           // exactly 400 ms late
      {1120000, 10520001, V::DropLate},       // 400 ms and 1 us late
      {1100000, 10540000, V::DropBackwards},  // the dropped one counts as last shown
      {1500000, 10500000, V::Show},           // the base stays
  };
  PictureTimer t(120000, true);
  t.noteDecoded(1);
  t.noteDecoded(500000);
  for (const Step& s : steps) EXPECT_EQ(t.decide(s.pts, s.now), s.verdict) << s.pts << " at " << s.now;
}

TEST(PictureTimer, RestartTakesANewBase) {
  PictureTimer t(120000, true);
  t.noteDecoded(100);
  t.noteDecoded(200000);
  EXPECT_EQ(t.decide(200000, 1000), V::Show);
  t.restart();
  EXPECT_EQ(t.decide(300000, 2000), V::Collecting);
  t.noteDecoded(5000000);
  EXPECT_TRUE(t.noteDecoded(5200000));
  EXPECT_EQ(t.decide(5000000, 9000), V::Show);
  EXPECT_EQ(t.baseTime(), 9000);
}

TEST(PictureTimer, UntimedStreamsShowAtOnce) {
  PictureTimer t(120000, false);
  EXPECT_EQ(t.decide(0, 0), V::Show);
  EXPECT_EQ(t.decide(0, 0), V::Show);
}
