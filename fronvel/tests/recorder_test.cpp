// The recorder and its bars on a source the test feeds: the four states, sending, cancelling,
// the 60-second limit, a conversation's kind and id, and errors on every bar.
#include "fed_voice_source.h"
#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/audio_recorder_widget.h"
#include "gearbin/file_path_mgr.h"

#include "widget_test_support.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// The fed microphone, its blocks' progress taken in as the recorder's queued reports arrive.
class FedSource : public FedVoiceSource {
 public:
  // Draining the event queue here means a test can check elapsed time or emitted signals on the
  // very next line after a feed, without waiting itself.
  void feed(double seconds) {
    FedVoiceSource::feed(seconds);
    QCoreApplication::processEvents();
  }
};

// The recorder under test is one process-wide instance, so the fixture plugs a fresh source into
// it for each test and takes it out afterwards. Bars are made by the tests themselves and all
// share that one recorder.
class Recorder : public ::testing::Test {
 protected:
  // The user id is 2^32 + 1, too large for 32 bits. The raw pointer has to be taken before the
  // move, which leaves the unique_ptr empty; from then on the recorder owns the source.
  void SetUp() override {
    FilePathMgr::instance()->initFileSys(4294967297ull, root.path());
    auto fed = std::make_unique<FedSource>();
    source = fed.get();
    AudioRecorder::instance()->setSource(std::move(fed));
  }
  // Runs before the fixture's members are destroyed, so the recorder has let go of the source
  // before the temporary folder is removed.
  void TearDown() override { AudioRecorder::instance()->setSource(nullptr); }

  // What a chat window does when its record button is pressed.
  static bool record(AudioRecorderWidget& bar, quint64 id, int kind) {
    // Leaving before show() keeps a refused bar hidden, which the tests check.
    if (bar.recordState() != AudioRecorder::Ready) return false;
    bar.show();
    bar.prepareRecord(id, kind);
    // Ready is the success value of the start itself; once it has succeeded, recordState() answers
    // Recording.
    return bar.startRecord() == AudioRecorder::Ready;
  }
  // An empty string stands for a missing label as well as a hidden one, and a label in a hidden
  // bar counts as hidden too.
  static QString seconds(AudioRecorderWidget& bar) {
    auto* label = bar.findChild<QLabel*>(QStringLiteral("label_seconds"));
    return label != nullptr && label->isVisible() ? label->text() : QString();
  }
  static void press(AudioRecorderWidget& bar, const char* button) {
    bar.findChild<QPushButton*>(QLatin1String(button))->click();
  }

  QTemporaryDir root;
  // Not owned, and valid only while the recorder holds the source.
  FedSource* source = nullptr;
};

TEST_F(Recorder, StatesFollowTheSourceAndTheRunningRecording) {
  AudioRecorderWidget bar, other;
  EXPECT_EQ(bar.recordState(), AudioRecorder::Ready);
  // The state follows the source at the moment of asking: flipping this flag is enough, with no
  // signal or restart.
  source->input = false;
  EXPECT_EQ(bar.recordState(), AudioRecorder::NoInput);
  EXPECT_FALSE(record(bar, 7, AudioRecorder::FriendKind));
  source->input = true;
  ASSERT_TRUE(record(bar, 7, AudioRecorder::FriendKind));
  EXPECT_EQ(bar.recordState(), AudioRecorder::Recording);
  EXPECT_FALSE(record(other, 8, AudioRecorder::FriendKind)) << "one recording at a time";
  EXPECT_FALSE(other.isVisible());
  // Taking the source away in mid-recording also ends its life with the recorder, so `source` must
  // not be used below this line.
  AudioRecorder::instance()->setSource(nullptr);
  EXPECT_EQ(bar.recordState(), AudioRecorder::NoRecorder);
}

TEST_F(Recorder, SendHandsOverTheFileWithItsSeconds) {
  AudioRecorderWidget bar;
  QSignalSpy finished(&bar, &AudioRecorderWidget::sig_finishedRecord);
  // Read before the start because the file name carries a clock second. If the clock ticks in
  // between, the name holds second + 1, hence the two accepted names below.
  const qint64 second = QDateTime::currentSecsSinceEpoch();
  // The id is 2^32 + 5; cut to 32 bits it would become 5 and show up in both the file name and the
  // signal.
  ASSERT_TRUE(record(bar, 4294967301ull, AudioRecorder::FriendKind));
  EXPECT_EQ(seconds(bar), QStringLiteral("0″"));
  source->feed(15);
  EXPECT_EQ(bar.elapsedSeconds(), 15);
  EXPECT_EQ(seconds(bar), QStringLiteral("15″")) << "the bar says how long it records";
  const QImage band = widgettest::paint(&bar);
  // The band fills over 60 seconds, so 15 s reach width / 4. The two samples lie 2 pixels either
  // side of that edge, one filled and one not.
  EXPECT_EQ(band.pixelColor(bar.width() / 4 - 2, 15), QColor(96, 167, 236)) << "a quarter of the bar at 15 s";
  EXPECT_EQ(band.pixelColor(bar.width() / 4 + 2, 15), QColor(171, 204, 246));
  source->feed(5);
  press(bar, "btn_send");
  ASSERT_EQ(finished.size(), 1);
  const QString folder = finished.at(0).at(0).toString();
  const QString name = finished.at(0).at(1).toString();
  EXPECT_EQ(folder + QLatin1Char('/'), FilePathMgr::instance()->getUserChatAudioPath());
  EXPECT_TRUE(name == QStringLiteral("4294967301_%1.wav").arg(second) ||
              name == QStringLiteral("4294967301_%1.wav").arg(second + 1))
      << name;
  EXPECT_EQ(finished.at(0).at(2).toULongLong(), 4294967301ull);
  EXPECT_EQ(finished.at(0).at(3).toULongLong(), 20u);
  // A 44-byte WAV header, then 20 s of 8000 samples at two bytes each: 320044 bytes. The feeds of
  // 15 s and 5 s add up in one file.
  EXPECT_EQ(QFileInfo(folder + QLatin1Char('/') + name).size(), 44 + 20 * 8000 * 2);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(bar.elapsedSeconds(), 0);
  EXPECT_EQ(bar.recordState(), AudioRecorder::Ready);
}

TEST_F(Recorder, CancelDeletesTheFileAndSendsNothing) {
  AudioRecorderWidget bar, second;
  QSignalSpy finished(&bar, &AudioRecorderWidget::sig_finishedRecord);
  QSignalSpy canceled(&bar, &AudioRecorderWidget::sig_canceledRecord);
  // The recorder's own signal fires for a cancelled recording too and names its file, which is how
  // the test knows which path must be gone.
  QSignalSpy recorded(AudioRecorder::instance(), &AudioRecorder::sig_finishedRecord);
  ASSERT_TRUE(record(bar, 9, AudioRecorder::FriendKind));
  source->feed(2);
  press(bar, "btn_cancel");
  ASSERT_EQ(recorded.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(recorded.at(0).at(0).toString() + QLatin1Char('/') + recorded.at(0).at(1).toString()));
  EXPECT_EQ(canceled.size(), 1);
  EXPECT_EQ(canceled.at(0).at(0).toULongLong(), 9u);
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_FALSE(bar.isVisible());

  // The next recording, in another window, goes through whole; the first bar stays out of it.
  QSignalSpy secondFinished(&second, &AudioRecorderWidget::sig_finishedRecord);
  ASSERT_TRUE(record(second, 10, AudioRecorder::FriendKind));
  source->feed(3);
  press(second, "btn_send");
  ASSERT_EQ(secondFinished.size(), 1);
  EXPECT_EQ(secondFinished.at(0).at(3).toULongLong(), 3u);
  EXPECT_TRUE(QFileInfo::exists(secondFinished.at(0).at(0).toString() + QLatin1Char('/') +
                                secondFinished.at(0).at(1).toString()));
  EXPECT_EQ(canceled.size(), 1);
  EXPECT_TRUE(finished.isEmpty());
}

TEST_F(Recorder, SixtySecondsAreSentAndTheBarSaysWhy) {
  AudioRecorderWidget bar;
  QSignalSpy finished(&bar, &AudioRecorderWidget::sig_finishedRecord);
  QSignalSpy canceled(&bar, &AudioRecorderWidget::sig_canceledRecord);
  ASSERT_TRUE(record(bar, 3, AudioRecorder::GroupKind));
  // One feed runs past the limit: the recording ends at 60 s and the last second is dropped,
  // leaving 960044 bytes.
  source->feed(61);
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.at(0).at(3).toULongLong(), 60u);
  const QString path = finished.at(0).at(0).toString() + QLatin1Char('/') + finished.at(0).at(1).toString();
  EXPECT_EQ(finished.at(0).at(0).toString() + QLatin1Char('/'), FilePathMgr::instance()->getUserGroupChatAudioPath());
  EXPECT_EQ(QFileInfo(path).size(), 44 + 60 * 8000 * 2);
  EXPECT_TRUE(canceled.isEmpty());
  EXPECT_TRUE(bar.tipText().contains(QLatin1String("60"))) << bar.tipText();
  // Unlike after a press on send, the bar stays up to show its tip, though the recorder is already
  // Ready for another recording; it then hides by itself.
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.recordState(), AudioRecorder::Ready);
  QTRY_VERIFY_WITH_TIMEOUT(!bar.isVisible(), 5000);
}

TEST_F(Recorder, FriendAndGroupOfOneIdAreTwoConversations) {
  AudioRecorderWidget friendBar, groupBar;
  QSignalSpy friendFinished(&friendBar, &AudioRecorderWidget::sig_finishedRecord);
  QSignalSpy groupFinished(&groupBar, &AudioRecorderWidget::sig_finishedRecord);
  // Both conversations have id 5, so only the kind can tell them apart.
  ASSERT_TRUE(record(groupBar, 5, AudioRecorder::GroupKind));
  source->feed(4);
  EXPECT_EQ(friendBar.elapsedSeconds(), 0);
  // click() works on a bar that was never shown, so the press does reach the friend's bar.
  press(friendBar, "btn_send");
  EXPECT_TRUE(AudioRecorder::instance()->isRecording()) << "another conversation's bar ends nothing";
  source->feed(1);
  press(groupBar, "btn_send");
  ASSERT_EQ(groupFinished.size(), 1);
  EXPECT_TRUE(friendFinished.isEmpty());
  EXPECT_EQ(groupFinished.at(0).at(3).toULongLong(), 5u);
}

TEST_F(Recorder, ErrorsShowOnEveryBar) {
  AudioRecorderWidget bar, other;
  // A source that will not open still counts as Ready, because the failure only appears when a
  // start is tried; `input` is what changes the state beforehand.
  source->opens = false;
  EXPECT_EQ(AudioRecorder::instance()->recordState(), AudioRecorder::Ready);
  record(bar, 1, AudioRecorder::FriendKind);
  EXPECT_NE(bar.tipText(), QStringLiteral("正在录音"));
  // This bar never tried to record, yet it carries the same error text.
  EXPECT_EQ(other.tipText(), bar.tipText());
  EXPECT_EQ(AudioRecorder::instance()->recordState(), AudioRecorder::Ready);
  source->opens = true;
  ASSERT_TRUE(record(bar, 1, AudioRecorder::FriendKind));
  EXPECT_EQ(bar.tipText(), QStringLiteral("正在录音")) << "a new recording clears the tip";

  // The media engine's microphone is opened off the UI thread; one that does not open is told
  // from there, and the recording ends without a file.
  source->feed(1);
  QSignalSpy recorded(AudioRecorder::instance(), &AudioRecorder::sig_finishedRecord);
  source->failed("the microphone cannot be opened");
  // The failure is not assumed to have taken effect when failed() returns, so the test runs the
  // event loop until the recording has ended.
  QTRY_VERIFY(!AudioRecorder::instance()->isRecording());
  EXPECT_EQ(bar.tipText(), QStringLiteral("录音失败：无法打开麦克风"));
  EXPECT_EQ(other.tipText(), bar.tipText());
  EXPECT_TRUE(recorded.isEmpty());
  // One second had already been fed, so this also covers the removal of a partly written file.
  EXPECT_TRUE(QDir(FilePathMgr::instance()->getUserChatAudioPath()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(AudioRecorder::instance()->recordState(), AudioRecorder::Ready);
}

}  // namespace
