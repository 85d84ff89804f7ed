/*
 * Pins the fixed texts that the program compares or shows: the microphone captions must all
 * differ, and two texts are checked letter for letter.
 */
#include "dorvant/records/fixed_texts.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

TEST(FixedTexts, CaptionsAreTwentyFiveDistinctTexts) {
  const QSet<QString> captions{
      MicCaption::kChairMode,  MicCaption::kEndPreview,    MicCaption::kEndVideo,        MicCaption::kControlMic,
      MicCaption::kLeaveMic,   MicCaption::kForbidMic,     MicCaption::kCannotSpeak,     MicCaption::kFreeMode,
      MicCaption::kQueueMode,  MicCaption::kStartPreview,  MicCaption::kStartVideo,      MicCaption::kGrabMic,
      MicCaption::kPressF2,    MicCaption::kFreeSpeech,    MicCaption::kReleaseMic,      MicCaption::kOpenMic,
      MicCaption::kGoOnMic,    MicCaption::kDoubleMicTime, MicCaption::kClearQueue,      MicCaption::kLinkWithMic1,
      MicCaption::kCancelLink, MicCaption::kMoveDown,      MicCaption::kRemoveFromQueue, MicCaption::kMoveUp,
      MicCaption::kMoveToMic2};
  // A set drops duplicates, so two captions with the same text would make this 24. A new caption
  // must be added to the list and to the count.
  EXPECT_EQ(captions.size(), 25);
  EXPECT_EQ(MicCaption::kGrabMic, QString::fromUtf8("抢麦"));
  EXPECT_EQ(kRestartMarker, "Vy is a good Application");
}

}  // namespace
