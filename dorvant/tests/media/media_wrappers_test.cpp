// The media wrappers over the recording engine: for each class a table of operation, prior
// state, handle and engine result against the result, the engine calls made and the log line;
// then what the tables cannot show (restarts, the engine started once, its event callback on
// another thread).
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "log_lines.h"
#include "media_engine.h"
#include "media_group.h"
#include "media_host.h"
#include "media_manager.h"
#include "media_player.h"
#include "qt_test_support.h"
#include "recording_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
void* const kWindow = reinterpret_cast<void*>(0x10);
constexpr quint64 kUser = 7;
// 4294967296 + 7 = 4294967303, the number seen in the expected log lines. Cut to 32 bits it would
// name kUser, so the wrappers must refuse it rather than shorten it.
constexpr quint64 kTooLarge = (quint64{1} << 32) + 7;  // low 32 bits: user 7

// One row: the prior state is made with every engine call succeeding; then the engine answers
// the operation's call with `result`.
template <typename Wrapper>
struct Row {
  const char* what;
  // Null when the wrapper is used just as it was constructed, without a handle.
  std::function<void(Wrapper&)> prior;
  const char* function;  // the function whose result is scripted
  // 0 lets the engine's call succeed, -1 refuses it. In rows that expect no calls the value has no
  // effect, as the wrapper answers by itself.
  int result;
  std::function<bool(Wrapper&)> operation;
  bool expected;
  // Empty when the wrapper must settle the matter from its own state or its missing handle,
  // without asking the engine.
  Calls calls;
  const char* line;  // "LEVEL text", the whole line; or "LEVEL" alone when only the level is checked
};

// Runs every row with a new engine and a new wrapper, so handles begin at #1 each time and no row
// depends on another. make hands over a raw pointer that the loop deletes.
template <typename Wrapper>
void runTable(const std::vector<Row<Wrapper>>& rows, const std::function<Wrapper*()>& make) {
  for (const Row<Wrapper>& row : rows) {
    SCOPED_TRACE(row.what);
    RecordingEngine engine;
    Wrapper* wrapper = make();
    if (row.prior) row.prior(*wrapper);
    // Drops the calls of the prior state, so that row.calls lists just those of the operation.
    engine.clearCalls();
    // Set after the prior state was made, so that state is built with successful calls. It also
    // replaces a result that the prior step scripted for the same function.
    engine.setResult(row.function, row.result);
    // Made after the prior state as well, so the lines logged on the way there do not count
    // towards the single line expected.
    LogLines log;
    EXPECT_EQ(row.operation(*wrapper), row.expected);
    EXPECT_EQ(engine.calls(), row.calls);
    // Some expected lines hold characters outside ASCII, such as the wide colon in the host's
    // layout rows, so the text is decoded as UTF-8.
    const QString line = QString::fromUtf8(row.line);
    ASSERT_EQ(log.all().size(), 1) << log.all().join('\n');
    // A space means the whole line was given. A bare "ERROR" has none, so just the start of the
    // logged line is compared, with the space added to match the complete level word.
    if (line.contains(' '))
      EXPECT_EQ(log.last(), line);
    else
      EXPECT_TRUE(log.last().startsWith(line + ' ')) << log.last();
    // The refusal ends with the row's operation; the wrapper deleted next may still have calls of
    // its own to make.
    engine.setResult(row.function, 0);
    // Deleted while this row's engine is still in scope, so tear-down calls have an engine to go
    // to.
    delete wrapper;
  }
}

// --- Players ---------------------------------------------------------------------------------

void created(MediaPlayer& p) { p.create(); }
// Puts the player past both checks: it has a handle and counts as started.
void started(MediaPlayer& p) {
  p.create();
  p.start();
}

// The order of the checks shows in the results. A stop that was never started is true even without
// a handle, because the state is looked at first; a start without a handle is false, because there
// the state lets it pass and the handle check ends it.
TEST(MediaPlayerTest, EachOperationChecksItsStateThenItsHandleThenAsksTheEngine) {
  using R = Row<MediaPlayer>;
  // Turns a member function without parameters into the callable a row needs; operations that take
  // arguments are written as lambdas in their rows.
  const auto op = [](bool (MediaPlayer::*f)()) { return [f](MediaPlayer& p) { return (p.*f)(); }; };
  // Volume is the exception to the checks: without a handle the call still goes out, recorded with
  // #0, and the engine's refusal becomes the result. For report the handle is checked before the
  // prefix, as the last row shows, where both are missing and the line speaks of the context.
  const std::vector<R> rows = {
      {"create",
       nullptr,
       "Vy_playerCreate",
       0,
       op(&MediaPlayer::create),
       true,
       {"Vy_playerCreate 7 3 0x10 0x10 0x0 \"vy:speaker:1\""},
       "DEBUG Player 7 Create."},
      {"create refused",
       nullptr,
       "Vy_playerCreate",
       -1,
       op(&MediaPlayer::create),
       false,
       {"Vy_playerCreate 7 3 0x10 0x10 0x0 \"vy:speaker:1\""},
       "ERROR Player 7 Create Failed."},
      {"create again",
       created,
       "Vy_playerCreate",
       0,
       op(&MediaPlayer::create),
       true,
       {},
       "DEBUG Player 7 Already Created."},
      {"destroy",
       created,
       "Vy_playerDestroy",
       0,
       op(&MediaPlayer::destroy),
       true,
       {"Vy_playerDestroy #1"},
       "DEBUG Player 7 Destroy!"},
      {"destroy refused",
       created,
       "Vy_playerDestroy",
       -1,
       op(&MediaPlayer::destroy),
       false,
       {"Vy_playerDestroy #1"},
       "ERROR"},
      {"destroy without handle",
       nullptr,
       "Vy_playerDestroy",
       0,
       op(&MediaPlayer::destroy),
       false,
       {},
       "ERROR Player 7  Already Destroyed! context is NULL."},
      {"start",
       created,
       "Vy_playerStart",
       0,
       op(&MediaPlayer::start),
       true,
       {"Vy_playerStart #1"},
       "DEBUG Player 7 Started!"},
      {"start refused",
       created,
       "Vy_playerStart",
       -1,
       op(&MediaPlayer::start),
       false,
       {"Vy_playerStart #1"},
       "ERROR Player 7 Started Failed!"},
      {"start again, told as an error",
       started,
       "Vy_playerStart",
       0,
       op(&MediaPlayer::start),
       true,
       {},
       "ERROR Player 7 Already Start!"},
      {"start without handle", nullptr, "Vy_playerStart", 0, op(&MediaPlayer::start), false, {}, "ERROR"},
      {"start after a refused start",
       [](MediaPlayer& p) {
         // The refusal is scripted here, then replaced by the row's 0. A refused start must not
         // count as started, or the second one would be answered from the state and would not
         // reach the engine.
         p.create();
         RecordingEngine::current().setResult("Vy_playerStart", -1);
         p.start();
       },
       "Vy_playerStart",
       0,
       op(&MediaPlayer::start),
       true,
       {"Vy_playerStart #1"},
       "DEBUG"},
      {"start after destroy",
       [](MediaPlayer& p) {
         // Destroying gives up the handle, and the player was not started before, so the next
         // start passes the state check and ends on the missing handle.
         p.create();
         p.destroy();
       },
       "Vy_playerStart",
       0,
       op(&MediaPlayer::start),
       false,
       {},
       "ERROR Player 7 Started Failed! context is NULL."},
      {"start audio",
       created,
       "Vy_playerStartAudio",
       0,
       op(&MediaPlayer::startAudio),
       true,
       {"Vy_playerStartAudio #1"},
       "DEBUG Player 7 Audio Start!"},
      {"start audio refused",
       created,
       "Vy_playerStartAudio",
       -1,
       op(&MediaPlayer::startAudio),
       false,
       {"Vy_playerStartAudio #1"},
       "ERROR"},
      {"start audio again",
       [](MediaPlayer& p) {
         // Audio starts here without start() having been called. Its repeat is logged as DEBUG,
         // while a repeated start() is logged as ERROR; both return true without an engine call.
         p.create();
         p.startAudio();
       },
       "Vy_playerStartAudio",
       0,
       op(&MediaPlayer::startAudio),
       true,
       {},
       "DEBUG Player 7 Already Started Audio!"},
      {"start video",
       created,
       "Vy_playerStartVideo",
       0,
       op(&MediaPlayer::startVideo),
       true,
       {"Vy_playerStartVideo #1"},
       "DEBUG Player 7 Vedio Start!"},
      {"start video without handle",
       nullptr,
       "Vy_playerStartVideo",
       0,
       op(&MediaPlayer::startVideo),
       false,
       {},
       "ERROR Player 7 Started Vedio Failed! context is NULL."},
      {"stop", started, "Vy_playerStop", 0, op(&MediaPlayer::stop), true, {"Vy_playerStop #1"}, "DEBUG Player 7 Stop!"},
      {"stop refused", started, "Vy_playerStop", -1, op(&MediaPlayer::stop), false, {"Vy_playerStop #1"}, "ERROR"},
      {"stop never started, no handle",
       nullptr,
       "Vy_playerStop",
       0,
       op(&MediaPlayer::stop),
       true,
       {},
       "DEBUG Player 7 Already Stopped!"},
      {"stop audio never started, no handle",
       nullptr,
       "Vy_playerStopAudio",
       0,
       op(&MediaPlayer::stopAudio),
       true,
       {},
       "DEBUG Player 7 Already Stopped Audio!"},
      {"stop audio",
       [](MediaPlayer& p) {
         // The audio has to be running for the stop to reach the engine; otherwise the row would
         // end in "Already Stopped", like the one before it.
         p.create();
         p.startAudio();
       },
       "Vy_playerStopAudio",
       0,
       op(&MediaPlayer::stopAudio),
       true,
       {"Vy_playerStopAudio #1"},
       "DEBUG Player 7 Audio Stopp!"},
      {"stop video refused",
       [](MediaPlayer& p) {
         // With the video running, the refused stop makes one engine call and returns false.
         p.create();
         p.startVideo();
       },
       "Vy_playerStopVideo",
       -1,
       op(&MediaPlayer::stopVideo),
       false,
       {"Vy_playerStopVideo #1"},
       "ERROR Player 7 Vedio Stop Failed!"},
      {"stop MP4 not recording",
       created,
       "Vy_playerStopMp4",
       0,
       op(&MediaPlayer::stopMp4),
       true,
       {},
       "DEBUG Player 7 MP4 Already Stopped!"},
      {"stop MP4",
       [](MediaPlayer& p) {
         // Without a recording the stop returns true and makes no call, as the row above shows;
         // the recording started here is what sends it to the engine.
         p.create();
         p.startMp4("a.mp4");
       },
       "Vy_playerStopMp4",
       0,
       op(&MediaPlayer::stopMp4),
       true,
       {"Vy_playerStopMp4 #1"},
       "DEBUG Stop 7 Mp4!"},
      {"start MP4",
       created,
       "Vy_playerStartMp4",
       0,
       [](MediaPlayer& p) { return p.startMp4("/tmp/a.mp4"); },
       true,
       {"Vy_playerStartMp4 #1 \"/tmp/a.mp4\""},
       "DEBUG startMp4 /tmp/a.mp4!"},
      {"start MP4 without handle",
       nullptr,
       "Vy_playerStartMp4",
       0,
       [](MediaPlayer& p) { return p.startMp4("a.mp4"); },
       false,
       {},
       "DEBUG Player 7 MP4 Context IS NULL!"},
      {"start MP4 without a name",
       created,
       "Vy_playerStartMp4",
       0,
       [](MediaPlayer& p) { return p.startMp4({}); },
       false,
       {},
       "ERROR Not Create MP4 File,filename is NULL."},
      {"start MP4 refused",
       created,
       "Vy_playerStartMp4",
       -1,
       [](MediaPlayer& p) { return p.startMp4("b.mp4"); },
       false,
       {"Vy_playerStartMp4 #1 \"b.mp4\""},
       "ERROR startMp4 b.mp4 Failed!"},
      {"volume without handle reaches the engine",
       nullptr,
       "Vy_playerSetVolume",
       -1,
       [](MediaPlayer& p) { return p.setVolume(40); },
       false,
       {"Vy_playerSetVolume #0 40"},
       "ERROR Player 7 setVolume[40] Failed!"},
      {"volume",
       created,
       "Vy_playerSetVolume",
       0,
       [](MediaPlayer& p) { return p.setVolume(0); },
       true,
       {"Vy_playerSetVolume #1 0"},
       "DEBUG Player 7 setVolume[0]!"},
      {"report",
       created,
       "Vy_playerReport",
       0,
       [](MediaPlayer& p) { return p.report("/r/Report_7_"); },
       true,
       {"Vy_playerReport #1 \"/r/Report_7_\""},
       "DEBUG Report Player 7!"},
      {"report without a prefix",
       created,
       "Vy_playerReport",
       0,
       [](MediaPlayer& p) { return p.report({}); },
       false,
       {},
       "ERROR Player 7  has no Report File,filename is NULL."},
      {"report without handle",
       nullptr,
       "Vy_playerReport",
       0,
       [](MediaPlayer& p) { return p.report({}); },
       false,
       {},
       "ERROR Report Player 7  Failed! context is NULL."},
  };
  // User 7, window 0x10 and the speaker name given here come back as arguments in the expected
  // Vy_playerCreate calls, so the two must be changed together.
  runTable<MediaPlayer>(rows, [] { return new MediaPlayer(kUser, kWindow, "vy:speaker:1"); });
}

// The refusal comes before any engine call. Passed on in 32 bits, 4294967303 would have become 7
// and opened the stream of another user.
TEST(MediaPlayerTest, AnIdBeyondTheEnginesRangeNeverReachesAnotherUsersStream) {
  RecordingEngine engine;
  LogLines log;
  MediaPlayer player(kTooLarge, kWindow, {});
  EXPECT_FALSE(player.create());
  // The refused player is left without a handle, so operations that check for one fail as well.
  EXPECT_FALSE(player.hasHandle());
  EXPECT_TRUE(engine.calls().empty());
  EXPECT_EQ(log.last(), "ERROR Player 4294967303 Create Failed. (the id does not fit the media engine)");
}

// One recording per player: a second start is not an error but closes the running file first and
// then opens the new one on the same handle.
TEST(MediaPlayerTest, AnMp4StartDuringARecordingStopsItFirst) {
  RecordingEngine engine;
  MediaPlayer player(kUser, kWindow, {});
  player.create();
  player.startMp4("first.mp4");
  engine.clearCalls();
  EXPECT_TRUE(player.startMp4("second.mp4"));
  EXPECT_EQ(engine.calls(), (Calls{"Vy_playerStopMp4 #1", "Vy_playerStartMp4 #1 \"second.mp4\""}));

  // "second.mp4" is still recording at this point, so the third start has to stop it first. When
  // that stop is refused, the start ends there and no call for "third.mp4" is made.
  engine.setResult("Vy_playerStopMp4", -1);
  engine.clearCalls();
  LogLines log;
  EXPECT_FALSE(player.startMp4("third.mp4"));
  EXPECT_EQ(engine.calls(), (Calls{"Vy_playerStopMp4 #1"}));
  EXPECT_EQ(log.last(), "ERROR Player 7 MP4 Already Started! Stop It Failed!");
}

// --- The host --------------------------------------------------------------------------------

void hostCreated(MediaHost& h) { h.create(); }

// As with the players, each operation looks at its own started state before the handle. A repeated
// start of the host or its audio is true without a call; video and preview restart instead and
// have a test of their own below.
TEST(MediaHostTest, EachOperationChecksItsStateAndHandleThenAsksTheEngine) {
  using R = Row<MediaHost>;
  // Wraps a host method without parameters for a row; destroy and setImagFlex take an argument and
  // use lambdas.
  const auto op = [](bool (MediaHost::*f)()) { return [f](MediaHost& h) { return (h.*f)(); }; };
  // Builds a prior state in which the host was created and one part then started. The result of
  // the start is dropped, as the engine has no refusal scripted yet.
  const auto on = [](bool (MediaHost::*f)()) {
    return [f](MediaHost& h) {
      h.create();
      (h.*f)();
    };
  };
  // Without a handle, stopping audio that was not started is true, while starting video is false:
  // the started state decides whether the handle is looked at. Arguments pass through unchanged,
  // so destroy(0) is recorded as "#1 0" and setImagFlex(1) as "#1 1".
  const std::vector<R> rows = {
      {"create",
       nullptr,
       "Vy_hostCreate",
       0,
       op(&MediaHost::create),
       true,
       {"Vy_hostCreate 0x10 \"vy:cam:yuy2:480x360@30\" \"vy:mic:tone:440\" -1 0"},
       "DEBUG Host Create!"},
      {"create refused",
       nullptr,
       "Vy_hostCreate",
       -1,
       op(&MediaHost::create),
       false,
       {"Vy_hostCreate 0x10 \"vy:cam:yuy2:480x360@30\" \"vy:mic:tone:440\" -1 0"},
       "ERROR Host Create Failed!"},
      {"create again",
       hostCreated,
       "Vy_hostCreate",
       0,
       op(&MediaHost::create),
       true,
       {},
       "DEBUG Host Already Created!"},
      {"destroy",
       hostCreated,
       "Vy_hostDestroy",
       0,
       [](MediaHost& h) { return h.destroy(0); },
       true,
       {"Vy_hostDestroy #1 0"},
       "DEBUG Destroy Host."},
      {"destroy without handle",
       nullptr,
       "Vy_hostDestroy",
       0,
       [](MediaHost& h) { return h.destroy(0); },
       false,
       {},
       "ERROR Destroy Host Failed, Context Is NULL!"},
      {"start", hostCreated, "Vy_hostStart", 0, op(&MediaHost::start), true, {"Vy_hostStart #1"}, "DEBUG Host Start!"},
      {"start again",
       on(&MediaHost::start),
       "Vy_hostStart",
       0,
       op(&MediaHost::start),
       true,
       {},
       "DEBUG MediaHost::start():Host Already Start!"},
      {"start without handle",
       nullptr,
       "Vy_hostStart",
       0,
       op(&MediaHost::start),
       false,
       {},
       "ERROR MediaHost::start():Host Context Is NULL!"},
      {"start refused",
       hostCreated,
       "Vy_hostStart",
       -1,
       op(&MediaHost::start),
       false,
       {"Vy_hostStart #1"},
       "ERROR Host Start Failed!"},
      {"start audio",
       hostCreated,
       "Vy_hostStartAudio",
       0,
       op(&MediaHost::startAudio),
       true,
       {"Vy_hostStartAudio #1"},
       "DEBUG Host Start Audio!"},
      {"start audio again",
       on(&MediaHost::startAudio),
       "Vy_hostStartAudio",
       0,
       op(&MediaHost::startAudio),
       true,
       {},
       "DEBUG Host Already StartAudio!"},
      {"start video without handle",
       nullptr,
       "Vy_hostStartVideo",
       0,
       op(&MediaHost::startVideo),
       false,
       {},
       "ERROR Host Context Is NULL!"},
      {"start video refused",
       hostCreated,
       "Vy_hostStartVideo",
       -1,
       op(&MediaHost::startVideo),
       false,
       {"Vy_hostStartVideo #1"},
       "ERROR Host Start Video Failed!"},
      {"start preview",
       hostCreated,
       "Vy_hostStartPreview",
       0,
       op(&MediaHost::startPreview),
       true,
       {"Vy_hostStartPreview #1"},
       "DEBUG Host Start Preview!"},
      {"stop never started",
       hostCreated,
       "Vy_hostStop",
       0,
       op(&MediaHost::stop),
       true,
       {},
       "DEBUG Host Already Stoped!"},
      {"stop",
       on(&MediaHost::start),
       "Vy_hostStop",
       0,
       op(&MediaHost::stop),
       true,
       {"Vy_hostStop #1"},
       "DEBUG Host Stop!"},
      {"stop audio before its start, no handle",
       nullptr,
       "Vy_hostStopAudio",
       0,
       op(&MediaHost::stopAudio),
       true,
       {},
       "DEBUG Host Audio  Already Stoped!"},
      {"stop audio refused",
       on(&MediaHost::startAudio),
       "Vy_hostStopAudio",
       -1,
       op(&MediaHost::stopAudio),
       false,
       {"Vy_hostStopAudio #1"},
       "ERROR Host Stop Audio Failed!"},
      {"stop video never started",
       hostCreated,
       "Vy_hostStopVideo",
       0,
       op(&MediaHost::stopVideo),
       true,
       {},
       "DEBUG Host Vedio  Already Stoped!"},
      {"stop video",
       on(&MediaHost::startVideo),
       "Vy_hostStopVideo",
       0,
       op(&MediaHost::stopVideo),
       true,
       {"Vy_hostStopVideo #1"},
       "DEBUG Host Stop Vedio!"},
      {"stop preview",
       on(&MediaHost::startPreview),
       "Vy_hostStopPreview",
       0,
       op(&MediaHost::stopPreview),
       true,
       {"Vy_hostStopPreview #1"},
       "DEBUG Host Stop Preview!"},
      {"stop preview never started",
       hostCreated,
       "Vy_hostStopPreview",
       0,
       op(&MediaHost::stopPreview),
       true,
       {},
       "DEBUG Host Already Stop Preview!"},
      {"link-mic layout",
       hostCreated,
       "Vy_hostSetConnectMic",
       0,
       [](MediaHost& h) { return h.setImagFlex(1); },
       true,
       {"Vy_hostSetConnectMic #1 1"},
       "DEBUG Set Imag Flex,type：1."},
      {"full layout refused",
       hostCreated,
       "Vy_hostSetConnectMic",
       -1,
       [](MediaHost& h) { return h.setImagFlex(0); },
       false,
       {"Vy_hostSetConnectMic #1 0"},
       "ERROR Set Imag Flex Failed,type：0!"},
      {"layout without handle",
       nullptr,
       "Vy_hostSetConnectMic",
       0,
       [](MediaHost& h) { return h.setImagFlex(1); },
       false,
       {},
       "ERROR Set Imag Flex,Host Context Is NULL!"},
      {"stop after destroy, still started",
       [](MediaHost& h) {
         // Destroying the host gives up the handle but leaves it marked as started. The stop
         // therefore gets past the state check and fails on the missing handle, where a host that
         // was not started would have answered true.
         h.create();
         h.start();
         h.destroy(0);
       },
       "Vy_hostStop",
       0,
       op(&MediaHost::stop),
       false,
       {},
       "ERROR Host Context Is NULL!"},
  };
  // The camera and microphone names given here are quoted in the expected Vy_hostCreate calls and
  // have to match them.
  runTable<MediaHost>(rows, [] { return new MediaHost(kWindow, "vy:cam:yuy2:480x360@30", "vy:mic:tone:440"); });
}

// Video and preview reopen when started again: stopped first, then started; a failed stop ends
// it there.
TEST(MediaHostTest, VideoAndPreviewRestartWhenStartedAgain) {
  // Declared before the host, so it is destroyed after it and outlives the host's tear-down.
  RecordingEngine engine;
  MediaHost host(kWindow, "cam", "mic");
  host.create();
  host.startVideo();
  engine.clearCalls();
  // Audio would answer a second start with true and no call; video goes through a stop and a new
  // start on the same handle.
  EXPECT_TRUE(host.startVideo());
  EXPECT_EQ(engine.calls(), (Calls{"Vy_hostStopVideo #1", "Vy_hostStartVideo #1"}));

  // This first start has nothing to stop. It sets the state that makes the next start stop the
  // preview first.
  host.startPreview();
  engine.clearCalls();
  engine.setResult("Vy_hostStopPreview", -1);
  LogLines log;
  // The refused stop is passed on as the result, no new start is attempted, and the log names the
  // engine function that failed.
  EXPECT_FALSE(host.startPreview());
  EXPECT_EQ(engine.calls(), (Calls{"Vy_hostStopPreview #1"}));
  EXPECT_EQ(log.last(), "ERROR Vy_hostStopPreview Failed!");
}

// --- The voice group chat --------------------------------------------------------------------

void chatCreated(MediaGroupSpeaker& g) { g.create(kWindow); }
// The order in which a speaker can be made: the chat first, for the handle, then the microphone
// name, since createSpeaker refuses without either of them.
void speakerCreated(MediaGroupSpeaker& g) {
  g.create(kWindow);
  g.setMicName("vy:mic:tone:660");
  g.createSpeaker();
}

// The chat, its room and its speaker each keep a state of their own on one handle, so every call
// after the create carries the same #1.
TEST(MediaGroupSpeakerTest, EachOperationChecksItsStateAndHandleThenAsksTheEngine) {
  using R = Row<MediaGroupSpeaker>;
  const auto op = [](bool (MediaGroupSpeaker::*f)()) { return [f](MediaGroupSpeaker& g) { return (g.*f)(); }; };
  // Like the host table's helper, but the state to begin from is passed in: chatCreated is enough
  // for entering the room, while the speaker rows take speakerCreated.
  const auto with = [](void (*prior)(MediaGroupSpeaker&), bool (MediaGroupSpeaker::*f)()) {
    return [prior, f](MediaGroupSpeaker& g) {
      prior(g);
      (g.*f)();
    };
  };
  // Named because three rows use it; create takes the window and so does not fit op.
  const auto create = [](MediaGroupSpeaker& g) { return g.create(kWindow); };
  // What is already gone counts as success here: destroy without a chat, destroySpeaker without a
  // speaker and leaveRoom without a room are all true and make no call. This differs from the
  // player and the host, whose destroy returns false without a handle.
  const std::vector<R> rows = {
      {"create",
       nullptr,
       "Vy_groupChatCreate",
       0,
       create,
       true,
       {"Vy_groupChatCreate 0x10 \"\""},
       "DEBUG Create GroupChat."},
      {"create refused",
       nullptr,
       "Vy_groupChatCreate",
       -1,
       create,
       false,
       {"Vy_groupChatCreate 0x10 \"\""},
       "ERROR Create GroupChat Failed."},
      {"create again", chatCreated, "Vy_groupChatCreate", 0, create, true, {}, "DEBUG Already Create GroupChat."},
      {"speaker",
       [](MediaGroupSpeaker& g) {
         // Both the handle and the microphone name are needed; the two rows after this one leave
         // out one of them at a time and are refused before the engine is asked.
         g.create(kWindow);
         g.setMicName("vy:mic:tone:660");
       },
       "Vy_groupChatCreateSpeaker",
       0,
       op(&MediaGroupSpeaker::createSpeaker),
       true,
       {"Vy_groupChatCreateSpeaker #1 \"vy:mic:tone:660\""},
       "DEBUG Create GroupSpeaker."},
      {"speaker without a microphone",
       chatCreated,
       "Vy_groupChatCreateSpeaker",
       0,
       op(&MediaGroupSpeaker::createSpeaker),
       false,
       {},
       "ERROR Create GroupSpeaker Failed,AudioMicDevice is NULL."},
      {"speaker without handle",
       [](MediaGroupSpeaker& g) { g.setMicName("mic"); },
       "Vy_groupChatCreateSpeaker",
       0,
       op(&MediaGroupSpeaker::createSpeaker),
       false,
       {},
       "ERROR Create GroupSpeaker Failed,context is NULL."},
      {"speaker refused",
       [](MediaGroupSpeaker& g) {
         // A name that is set is passed on as it stands. Whether such a device exists is left to
         // the engine, whose refusal becomes the result.
         g.create(kWindow);
         g.setMicName("gone");
       },
       "Vy_groupChatCreateSpeaker",
       -1,
       op(&MediaGroupSpeaker::createSpeaker),
       false,
       {"Vy_groupChatCreateSpeaker #1 \"gone\""},
       "ERROR Create GroupSpeaker Failed!"},
      {"speaker again",
       speakerCreated,
       "Vy_groupChatCreateSpeaker",
       0,
       op(&MediaGroupSpeaker::createSpeaker),
       true,
       {},
       "DEBUG GroupSpeaker Already Create."},
      {"enter",
       chatCreated,
       "Vy_groupChatEnterRoom",
       0,
       op(&MediaGroupSpeaker::enterRoom),
       true,
       {"Vy_groupChatEnterRoom #1"},
       "DEBUG Group Chat EnterRoom."},
      {"enter again",
       with(chatCreated, &MediaGroupSpeaker::enterRoom),
       "Vy_groupChatEnterRoom",
       0,
       op(&MediaGroupSpeaker::enterRoom),
       true,
       {},
       "DEBUG Group Chat Already EnterRoom."},
      {"enter without handle",
       nullptr,
       "Vy_groupChatEnterRoom",
       0,
       op(&MediaGroupSpeaker::enterRoom),
       false,
       {},
       "ERROR Group Chat EnterRoom Failed,context is NULL."},
      {"leave never entered",
       nullptr,
       "Vy_groupChatLeaveRoom",
       0,
       op(&MediaGroupSpeaker::leaveRoom),
       true,
       {},
       "DEBUG Group Chat Already LeaveRoom."},
      {"leave refused",
       with(chatCreated, &MediaGroupSpeaker::enterRoom),
       "Vy_groupChatLeaveRoom",
       -1,
       op(&MediaGroupSpeaker::leaveRoom),
       false,
       {"Vy_groupChatLeaveRoom #1"},
       "ERROR Group Chat LeaveRoom Failed!"},
      {"start speaker",
       speakerCreated,
       "Vy_groupChatStartSpeaker",
       0,
       op(&MediaGroupSpeaker::startSpeaker),
       true,
       {"Vy_groupChatStartSpeaker #1"},
       "DEBUG GroupSpeaker Start."},
      {"start speaker without handle",
       nullptr,
       "Vy_groupChatStartSpeaker",
       0,
       op(&MediaGroupSpeaker::startSpeaker),
       false,
       {},
       "ERROR GroupSpeaker Start Failed,context Is NULL."},
      {"stop speaker never started",
       nullptr,
       "Vy_groupChatStopSpeaker",
       0,
       op(&MediaGroupSpeaker::stopSpeaker),
       true,
       {},
       "DEBUG GroupSpeaker Already Stopped."},
      {"stop speaker",
       with(speakerCreated, &MediaGroupSpeaker::startSpeaker),
       "Vy_groupChatStopSpeaker",
       0,
       op(&MediaGroupSpeaker::stopSpeaker),
       true,
       {"Vy_groupChatStopSpeaker #1"},
       "DEBUG GroupSpeaker Stop."},
      {"destroy speaker never made",
       nullptr,
       "Vy_groupChatDestroySpeaker",
       0,
       op(&MediaGroupSpeaker::destroySpeaker),
       true,
       {},
       "DEBUG GroupSpeaker Already Destryed."},
      {"destroy speaker refused",
       speakerCreated,
       "Vy_groupChatDestroySpeaker",
       -1,
       op(&MediaGroupSpeaker::destroySpeaker),
       false,
       {"Vy_groupChatDestroySpeaker #1"},
       "ERROR GroupSpeaker Destry Failed."},
      {"destroy never made",
       nullptr,
       "Vy_groupChatDestroy",
       0,
       op(&MediaGroupSpeaker::destroy),
       true,
       {},
       "DEBUG Group Chat Already Destroyed,context is NULL."},
      {"destroy",
       chatCreated,
       "Vy_groupChatDestroy",
       0,
       op(&MediaGroupSpeaker::destroy),
       true,
       {"Vy_groupChatDestroy #1"},
       "DEBUG Group Chat Destroy."},
      {"mute",
       chatCreated,
       "Vy_groupChatForbidAllowSomebody",
       0,
       [](MediaGroupSpeaker& g) { return g.ForbidSomebodySpeak(0, 12345); },
       true,
       {"Vy_groupChatForbidAllowSomebody #1 0 12345"},
       "DEBUG ForbidSomebodySpeak,UserID: 12345,type:0."},
      {"mute without handle",
       nullptr,
       "Vy_groupChatForbidAllowSomebody",
       0,
       [](MediaGroupSpeaker& g) { return g.ForbidSomebodySpeak(0, 12345); },
       false,
       {},
       "ERROR ForbidSomebodySpeaker Failed,context Is NULL."},
  };
  // Each wrapper is torn down with its own recording engine still there.
  runTable<MediaGroupSpeaker>(rows, [] { return new MediaGroupSpeaker; });
}

// The speaker's microphone may wait for the device scan while the user already speaks freely:
// started before it was made, it had nothing to start in the engine, and starts once made; one
// stopped again meanwhile stays silent.
TEST(MediaGroupSpeakerTest, ASpeakerStartedBeforeItWasMadeStartsOnceMade) {
  // The two runs differ in a single stopSpeaker call, so a difference in the recorded calls can
  // come from that alone.
  for (const bool stoppedMeanwhile : {false, true}) {
    SCOPED_TRACE(stoppedMeanwhile ? "stopped meanwhile" : "still started");
    // New for each run, so the chat's handle is #1 in both, and declared before the group so that
    // it outlives it.
    RecordingEngine engine;
    MediaGroupSpeaker group;
    group.create(kWindow);
    group.setMicName("vy:mic:tone:660");
    // True although no speaker exists yet: the wish to speak is remembered for createSpeaker to
    // act on.
    ASSERT_TRUE(group.startSpeaker());
    if (stoppedMeanwhile) {
      // Takes the remembered wish back, so that making the speaker later must not open the
      // microphone.
      ASSERT_TRUE(group.stopSpeaker());
    }
    // Cleared so that the comparison below covers createSpeaker alone.
    engine.clearCalls();
    EXPECT_TRUE(group.createSpeaker());
    Calls expected{"Vy_groupChatCreateSpeaker #1 \"vy:mic:tone:660\""};
    // The start belongs to createSpeaker itself; the test does not call startSpeaker again. It
    // must follow the creation, as there is nothing to start before that.
    if (!stoppedMeanwhile) expected.push_back("Vy_groupChatStartSpeaker #1");
    EXPECT_EQ(engine.calls(), expected);
  }
}

// A start while the speaker runs is a restart: stop, then start, on the same handle. A refused
// stop ends it with false, and the start is not sent.
TEST(MediaGroupSpeakerTest, ARunningSpeakerIsStoppedBeforeItStartsAgain) {
  RecordingEngine engine;
  MediaGroupSpeaker speaker;
  speakerCreated(speaker);
  speaker.startSpeaker();
  engine.clearCalls();
  LogLines log;
  EXPECT_TRUE(speaker.startSpeaker());
  EXPECT_EQ(engine.calls(), (Calls{"Vy_groupChatStopSpeaker #1", "Vy_groupChatStartSpeaker #1"}));
  // A restart logs more than one line, so the first is checked here; it tells that a running
  // speaker was found.
  EXPECT_EQ(log.all().first(), "DEBUG GroupSpeaker Already Started.Close it First!");

  // The restart above left the speaker running, so the next start has to stop it again and meets
  // this refusal.
  engine.setResult("Vy_groupChatStopSpeaker", -1);
  engine.clearCalls();
  EXPECT_FALSE(speaker.startSpeaker());
  EXPECT_EQ(engine.calls(), (Calls{"Vy_groupChatStopSpeaker #1"}));
  // This failure is logged as DEBUG, although the call returns false.
  EXPECT_EQ(log.last(), "DEBUG Vy_groupChatStopSpeaker Failed!");
  // Lifted before the speaker goes out of scope, which happens ahead of the engine, so its
  // tear-down does not meet the scripted refusal.
  engine.setResult("Vy_groupChatStopSpeaker", 0);
}

// The roles' tear-down, then the next room's set-up: one engine call each, on a new handle.
TEST(MediaGroupSpeakerTest, ATornDownChatIsMadeAgainForTheNextRoom) {
  RecordingEngine engine;
  MediaGroupSpeaker speaker;
  // Sets up a full session, with speaker made, room entered and speaker started, so that each of
  // the four tear-down steps has something to do.
  speakerCreated(speaker);
  speaker.enterRoom();
  speaker.startSpeaker();
  engine.clearCalls();
  // The tear-down runs in this order: the speaker is stopped, the room left, the speaker
  // destroyed, and the chat with its handle last.
  EXPECT_TRUE(speaker.stopSpeaker());
  EXPECT_TRUE(speaker.leaveRoom());
  EXPECT_TRUE(speaker.destroySpeaker());
  EXPECT_TRUE(speaker.destroy());
  // The same object is used again. The engine gives a new handle, so the calls from here on carry
  // #2.
  EXPECT_TRUE(speaker.create(kWindow));
  // Set anew after the chat was remade; the speaker made next must use this device and not the
  // last room's.
  speaker.setMicName("vy:mic:tone:550");
  EXPECT_TRUE(speaker.createSpeaker());
  EXPECT_TRUE(speaker.enterRoom());
  // No Vy_groupChatStartSpeaker #2 is expected: the stop before the tear-down also ended the wish
  // to speak, so the new speaker is made silent.
  EXPECT_EQ(engine.calls(),
            (Calls{"Vy_groupChatStopSpeaker #1", "Vy_groupChatLeaveRoom #1", "Vy_groupChatDestroySpeaker #1",
                   "Vy_groupChatDestroy #1", "Vy_groupChatCreate 0x10 \"\"",
                   "Vy_groupChatCreateSpeaker #2 \"vy:mic:tone:550\"", "Vy_groupChatEnterRoom #2"}));
}

// The chat is given the engine's own callback types: it may always talk.
TEST(MediaGroupSpeakerTest, TheEngineMayAlwaysLetTheLocalUserTalk) {
  RecordingEngine engine;
  MediaGroupSpeaker speaker;
  // Creating the chat is what hands the two callbacks to the engine, which keeps them for the test
  // to call.
  speaker.create(kWindow);
  // ASSERT rather than EXPECT, because both pointers are called below and a null one would crash
  // the test.
  ASSERT_NE(engine.requestTalk(), nullptr);
  ASSERT_NE(engine.talkEnded(), nullptr);
  // 0 is the answer that lets the user talk.
  EXPECT_EQ(engine.requestTalk()(0, 0), 0);
  // It returns nothing to compare; the call shows that the engine can make it at this point.
  engine.talkEnded()();
}

// Action and user id go to the engine as given, and its refusal becomes false. User 0 is passed on
// like any other id, while one beyond 32 bits is refused before a call is made and gets its own
// ending in the log line.
TEST(MediaGroupListenerTest, ActionsReachTheEngineForUsersItCanName) {
  const struct {
    int action;
    quint64 user;
    int result;
    bool expected;
    Calls calls;
    const char* line;
  } rows[] = {
      {1, 12345, 0, true, {"Vy_groupChatAction 1 12345"}, "DEBUG SetGroupAction,UserID:12345,action:1."},
      {2, 12345, -1, false, {"Vy_groupChatAction 2 12345"}, "ERROR SetGroupAction Failed,UserID:12345,action:2."},
      {3, 0, 0, true, {"Vy_groupChatAction 3 0"}, "DEBUG SetGroupAction,UserID:0,action:3."},
      {1,
       kTooLarge,
       0,
       false,
       {},
       "ERROR SetGroupAction Failed,UserID:4294967303,action:1. (the id does not fit the media engine)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    // The listener is one shared object, while the engine is new in each row, so the listener has
    // to reach whichever engine is current.
    RecordingEngine engine;
    // Scripted before the action, as no prior state is needed: the rows use no handle.
    engine.setResult("Vy_groupChatAction", row.result);
    LogLines log;
    EXPECT_EQ(MediaGroupListener::instance()->SetGroupAction(row.action, row.user), row.expected);
    EXPECT_EQ(engine.calls(), row.calls);
    EXPECT_EQ(log.last(), row.line);
  }
}

// --- The connection and the engine -----------------------------------------------------------

TEST(MediaManagerTest, TheRoomIsEnteredAndLeftOnceAndAFailedLeaveIsTriedAgain) {
  RecordingEngine engine;
  RoomMicModeSigSender hub;
  MediaManager manager(&hub);
  LogLines log;
  // Leaving a room that was not entered is a success without an engine call, which is why the list
  // of calls further down begins with the enter.
  EXPECT_TRUE(manager.leaveRoom(20001));
  EXPECT_EQ(log.last(), "DEBUG AVServer Already LeaveRoom.");
  EXPECT_TRUE(manager.enterRoom(20001));
  // The second enter is answered from the manager's own state; the list below holds a single
  // Vy_enterRoom.
  EXPECT_TRUE(manager.enterRoom(20001));
  EXPECT_EQ(log.last(), "DEBUG Media Already EnterRoom.");
  // A refused leave must keep the room marked as entered. If the mark were dropped, the next leave
  // would be answered "Already LeaveRoom" and the engine would stay in the room.
  engine.setResult("Vy_leaveRoom", -1);
  EXPECT_FALSE(manager.leaveRoom(20001));
  EXPECT_EQ(log.last(), "ERROR AVServer LeaveRoom Failed.");
  EXPECT_TRUE(manager.isInRoom());
  engine.setResult("Vy_leaveRoom", 0);
  EXPECT_TRUE(manager.leaveRoom(20001));
  EXPECT_FALSE(manager.isInRoom());
  // One enter for two requests, and two leaves: the refused one and the one tried again.
  EXPECT_EQ(engine.calls(), (Calls{"Vy_enterRoom 20001 0", "Vy_leaveRoom 20001", "Vy_leaveRoom 20001"}));

  // A refused enter must not mark the room, so that a later enter asks the engine again.
  engine.setResult("Vy_enterRoom", -1);
  EXPECT_FALSE(manager.enterRoom(20001));
  EXPECT_EQ(log.last(), "ERROR AVServer EnterRoom Failed.");
  EXPECT_FALSE(manager.isInRoom());
}

// A leave that failed keeps its room entered; the next room is entered all the same.
TEST(MediaManagerTest, AfterAFailedLeaveTheNextRoomIsStillEntered) {
  RecordingEngine engine;
  RoomMicModeSigSender hub;
  MediaManager manager(&hub);
  EXPECT_TRUE(manager.enterRoom(20001));
  engine.setResult("Vy_leaveRoom", -1);
  EXPECT_FALSE(manager.leaveRoom(20001));
  // A different room is not held back by the one still entered: "already entered" is decided by
  // room id, not by being in some room.
  EXPECT_TRUE(manager.enterRoom(20002));
  // Both rooms count as entered now, so the state has to hold more than one id.
  EXPECT_TRUE(manager.isInRoom(20001));
  EXPECT_TRUE(manager.isInRoom(20002));
  engine.setResult("Vy_leaveRoom", 0);
  EXPECT_TRUE(manager.leaveRoom(20002));
  EXPECT_FALSE(manager.isInRoom(20002));
  // Without an id the question is whether any room is still entered. Room 20001 is, as its refused
  // leave was not tried again here.
  EXPECT_TRUE(manager.isInRoom());
  EXPECT_EQ(engine.calls(),
            (Calls{"Vy_enterRoom 20001 0", "Vy_leaveRoom 20001", "Vy_enterRoom 20002 0", "Vy_leaveRoom 20002"}));
}

// Unlike rooms, the server connection has no "already" answer: two connects with the same
// arguments and two closes all reach the engine, and its result is passed on.
TEST(MediaManagerTest, TheServerIsAlwaysAskedAndIdsBeyondTheEnginesRangeAreRefused) {
  RecordingEngine engine;
  RoomMicModeSigSender hub;
  MediaManager manager(&hub);
  LogLines log;
  EXPECT_TRUE(manager.serverConnect(10001, "127.0.0.1", 9100));
  EXPECT_EQ(log.last(), "DEBUG AVServer Connect.");
  engine.setResult("Vy_serverConnect", -1);
  EXPECT_FALSE(manager.serverConnect(10001, "127.0.0.1", 9100));
  EXPECT_EQ(log.last(), "ERROR AVServer Connect Failed!");
  // The close is sent although the last connect was refused, so it does not depend on a connection
  // having been made.
  EXPECT_TRUE(manager.serverClose());
  engine.setResult("Vy_serverClose", -1);
  EXPECT_FALSE(manager.serverClose());
  EXPECT_EQ(log.last(), "ERROR AVServer Close Failed!");
  // Neither the too large user id nor the too large room id appears in the calls below; both are
  // refused first, and the room is not marked as entered.
  EXPECT_FALSE(manager.serverConnect(kTooLarge, "127.0.0.1", 9100));
  EXPECT_FALSE(manager.enterRoom(kTooLarge));
  EXPECT_FALSE(manager.isInRoom());
  EXPECT_EQ(engine.calls(), (Calls{"Vy_serverConnect 10001 127.0.0.1 9100", "Vy_serverConnect 10001 127.0.0.1 9100",
                                   "Vy_serverClose", "Vy_serverClose"}));
}

// The first manager starts the engine; a failed start is tried again by the next caller (the
// next room's microphone agent), and a running engine is not started twice.
TEST(MediaEngineTest, AFailedEngineStartIsTriedAgainAtTheNextRoom) {
  RecordingEngine engine;
  // Has to be scripted before the first call of instance(), because that call starts the engine.
  // The test relies on no engine having been started through instance() earlier in the process, as
  // a running one would not record Vy_init here.
  engine.setResult("Vy_init", -1);
  LogLines log;
  MediaManager* first = MediaManager::instance();
  // Asking twice gives the same object, and the call list checked next shows that it costs no
  // engine call.
  EXPECT_EQ(first->playerManager(), first->playerManager());
  EXPECT_EQ(engine.calls(), (Calls{"Vy_init 32"}));
  // The success line must be missing after the refused start; it appears once the second attempt
  // succeeds.
  EXPECT_FALSE(log.all().contains("DEBUG Vy_init!"));
  engine.setResult("Vy_init", 0);
  // The manager made at the first call is kept in spite of the failure. Asking for it again is
  // what repeats the start.
  EXPECT_EQ(MediaManager::instance(), first);
  EXPECT_EQ(engine.calls(), (Calls{"Vy_init 32", "Vy_init 32"}));
  EXPECT_TRUE(log.all().contains("DEBUG Vy_init!"));
  EXPECT_EQ(MediaManager::instance(), first);
  // The third request adds nothing: after one success the count stays at two.
  EXPECT_EQ(engine.calls(), (Calls{"Vy_init 32", "Vy_init 32"}));
}

// Every engine event is a lost media connection, told once to the views, queued from the
// engine's thread.
TEST(MediaEngineTest, AnEngineEventOnItsOwnThreadTellsTheViewsOnceThatTheConnectionBroke) {
  // The signal is queued to this thread, and Qt delivers such a signal through the event loop, so
  // the application is set up before anything is connected.
  testApp();
  RecordingEngine engine;
  RoomMicModeSigSender hub;
  MediaManager manager(&hub);
  // An engine wrapper over a manager of the test's own, so the shared instance and its start state
  // stay out of it.
  MediaEngine started(&manager);
  LogLines log;
  ASSERT_TRUE(started.init());
  EXPECT_EQ(log.last(), "DEBUG Vy_init!");
  // Connected before the event is fired, so the signal cannot be missed.
  SignalRecorder breaks(&hub, &RoomMicModeSigSender::sig_MediaNetBroken);
  // Fired from another thread, as the engine would do it; the signal must still arrive on this
  // one.
  ASSERT_TRUE(engine.fireEventFromAnotherThread(1, 0));
  ASSERT_TRUE(breaks.waitFor(1));
  // The signal's argument is false for a lost connection.
  EXPECT_FALSE(std::get<0>(breaks.at(0)));
  // Waits up to 200 ms for a second signal that must not come; without the wait, one still in the
  // queue would go unnoticed.
  EXPECT_FALSE(breaks.waitFor(2, 200));
  EXPECT_TRUE(log.all().contains(QStringLiteral("DEBUG 重连媒体服务!")));
  // Destroyed explicitly so that Vy_destroy is recorded before the calls are compared. The list
  // holds no other call between the two, so the event itself made none.
  started.destroy();
  EXPECT_EQ(engine.calls(), (Calls{"Vy_init 32", "Vy_destroy"}));
}

}  // namespace
