// The room's media objects in one place, over the recording engine: players replaced and torn
// down in order, the All* operations stopping at the first failure, the host made and cleaned
// up, the report folder emptied of earlier snapshots only where it is the user's own, and a
// sound whose speaker does not play in time told.
#include "media_player_manager.h"
#include "log_lines.h"
#include "media_group.h"
#include "media_player.h"
#include "qt_test_support.h"
#include "recording_engine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
// The recorded calls print this pointer as 0x10, so the expected strings below depend on its
// value.
void* const kWindow = reinterpret_cast<void*>(0x10);
// Milliseconds the manager waits before it checks that a started sound plays; kept short because
// the last test sits through that wait once per case.
constexpr int kSoundStartMs = 50;

// Shared set-up of every test here: a recording engine, a temporary home, and a manager made on
// first use. Tests change folder_ or script engine results before they call the manager, and
// compare what the engine recorded afterwards.
class MediaPlayerManagerTest : public ::testing::Test {
 protected:
  MediaPlayerManagerTest() {
    // root_ has no trailing slash and folder_ has one, since the tests append file names directly
    // to folder_. Neither is created on disk here.
    root_ = home_.path() + "/vy";
    folder_ = root_ + "/users/7/notice/";
  }
  // The manager goes before the speaker it was given. Both go in the destructor's body, which runs
  // before any member is destroyed, so engine_ is still there to receive their tear-down calls.
  ~MediaPlayerManagerTest() override {
    delete players_;
    delete speaker_;
  }
  MediaPlayerManager& players() {
    // Made on demand, so a test may delete the manager, reset the pointer and get a fresh one. The
    // two lambdas read folder_ and root_ when they are called, which lets a test change folder_
    // after the manager exists.
    if (players_ == nullptr)
      players_ = new MediaPlayerManager({speaker_, MediaGroupListener::instance(), [this] { return folder_; },
                                         [this] { return root_; }, kSoundStartMs});
    return *players_;
  }
  // Handles are numbered in creation order, so the first user listed gets #1. The calls made here
  // are cleared, leaving a test with just those of the operation it checks.
  void startedPlayers(std::initializer_list<quint64> users) {
    for (quint64 user : users) {
      players().createPlayer(user, kWindow, {});
      players().startPlayerAll(user);
    }
    engine_.clearCalls();
  }
  // Creates an empty file along with its missing parent folders. The ASSERT ends this helper
  // alone, not the test that called it.
  void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  // Declared first, so it is constructed before speaker_ and destroyed after all the other
  // members.
  RecordingEngine engine_;
  QTemporaryDir home_;
  QString root_;
  QString folder_;
  MediaGroupSpeaker* speaker_ = new MediaGroupSpeaker;
  MediaPlayerManager* players_ = nullptr;
};

// The replaced player was started in full, so its audio, video and stream are each stopped in the
// engine and its handle destroyed before the new one is created.
TEST_F(MediaPlayerManagerTest, ANewPlayerForAUserReplacesHisOldOneTornDownInOrder) {
  startedPlayers({7});
  MediaPlayer* first = players().getPlayer(7);
  EXPECT_TRUE(players().createPlayer(7, kWindow, "vy:speaker:0"));
  EXPECT_NE(players().getPlayer(7), first);
  EXPECT_EQ(engine_.calls(), (Calls{"Vy_playerStopAudio #1", "Vy_playerStopVideo #1", "Vy_playerStop #1",
                                    "Vy_playerDestroy #1", "Vy_playerCreate 7 3 0x10 0x10 0x0 \"vy:speaker:0\""}));
}

TEST_F(MediaPlayerManagerTest, APlayerTheEngineRefusedIsKeptAndRemovedCleanly) {
  engine_.setResult("Vy_playerCreate", -1);
  // True although the engine answered -1: the result tells that the manager holds a player for the
  // user, not that the engine made one.
  EXPECT_TRUE(players().createPlayer(7, kWindow, {}));
  ASSERT_NE(players().getPlayer(7), nullptr);
  EXPECT_FALSE(players().startPlayer(7));
  EXPECT_FALSE(players().startPlayer(8)) << "no player";
  LogLines log;
  // Removal succeeds for the manager even though the player has no handle to destroy, which the
  // player itself logs as an error. A second removal finds no player and is false.
  EXPECT_TRUE(players().destroyPlayer(7));
  EXPECT_EQ(log.last(), "ERROR Player 7  Already Destroyed! context is NULL.");
  EXPECT_EQ(players().getPlayer(7), nullptr);
  EXPECT_FALSE(players().destroyPlayer(7));
}

// Players go in user-id order; the first that fails ends the walk.
TEST_F(MediaPlayerManagerTest, OperationsOnEveryPlayerStopAtTheFirstFailure) {
  startedPlayers({30, 10, 20});  // handles #1 #2 #3 for users 30, 10, 20
  const struct {
    const char* what;
    // The whole call with its arguments, not just the function's name, so that one handle fails
    // while the others still succeed.
    const char* failing;
    std::function<bool(MediaPlayerManager&)> operation;
    Calls calls;
  } rows[] = {
      {"volume",
       "Vy_playerSetVolume #3 0",
       [](MediaPlayerManager& m) { return m.setAllVolume(0); },
       {"Vy_playerSetVolume #2 0", "Vy_playerSetVolume #3 0"}},
      {"MP4",
       "Vy_playerStartMp4 #3 \"/tmp/room.mp4\"",
       [](MediaPlayerManager& m) { return m.startAllMp4(QStringLiteral("/tmp/room.mp4")); },
       {"Vy_playerStartMp4 #2 \"/tmp/room.mp4\"", "Vy_playerStartMp4 #3 \"/tmp/room.mp4\""}},
      {"MP4 stop",
       "Vy_playerStopMp4 #2",
       [](MediaPlayerManager& m) { return m.stopAllMp4(); },
       {"Vy_playerStopMp4 #2"}},
  };
  // The rows share the players, so their order counts. The MP4 row starts a recording on #2 and is
  // refused on #3; that leaves #2 recording, and the stop row therefore reaches the engine there
  // first and ends on its refusal.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.clearCalls();
    engine_.setResult(row.failing, -1);
    EXPECT_FALSE(row.operation(players()));
    // The failing call is itself recorded as the last one. User 30, handle #1, comes last by id
    // and is not reached in any row.
    EXPECT_EQ(engine_.calls(), row.calls);
    // Put back to success, or the refusal would carry over into later operations on the same
    // handle.
    engine_.setResult(row.failing, 0);
  }
  engine_.clearCalls();
  // With nothing failing the walk covers all three: user 10 is #2, user 20 is #3 and user 30 is
  // #1.
  EXPECT_TRUE(players().setAllVolume(50));
  EXPECT_EQ(engine_.calls(),
            (Calls{"Vy_playerSetVolume #2 50", "Vy_playerSetVolume #3 50", "Vy_playerSetVolume #1 50"}));
}

// createHost both creates and starts. A refused create leaves no handle to destroy; a refused
// start leaves handle #1, which has to be destroyed before the call returns false.
TEST_F(MediaPlayerManagerTest, AHostThatCannotBeMadeOrStartedIsCleanedUp) {
  const struct {
    const char* what;
    const char* failing;
    Calls calls;
  } rows[] = {
      {"create refused", "Vy_hostCreate", {"Vy_hostCreate 0x10 \"cam\" \"mic\" -1 0"}},
      {"start refused",
       "Vy_hostStart",
       {"Vy_hostCreate 0x10 \"cam\" \"mic\" -1 0", "Vy_hostStart #1", "Vy_hostDestroy #1 0"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.clearCalls();
    engine_.setResult(row.failing, -1);
    EXPECT_FALSE(players().createHost(7, kWindow, "cam", "mic"));
    EXPECT_FALSE(players().hasHost());
    EXPECT_EQ(engine_.calls(), row.calls);
    // Asked after the calls were compared, since it checks the result alone: without a host there
    // is nothing to start.
    EXPECT_FALSE(players().startHostAudio()) << "no host";
    engine_.setResult(row.failing, 0);
  }
}

TEST_F(MediaPlayerManagerTest, AHostIsKeptWhenMadeAgainAndTornDownInOrder) {
  ASSERT_TRUE(players().createHost(7, kWindow, "cam", "mic"));
  // Preview, video and audio are all running, so the tear-down further down has a stop to send for
  // each of them.
  players().startHostPreview();
  players().startHostVideo();
  players().startHostAudio();
  engine_.clearCalls();
  // The new device names are ignored: an existing host answers true without an engine call.
  EXPECT_TRUE(players().createHost(7, kWindow, "other cam", "other mic"));
  EXPECT_TRUE(engine_.calls().empty()) << "the host made first is kept";

  EXPECT_TRUE(players().setHostConnectMic(1));
  // This refusal stays scripted to the end of the test. The later setHostConnectMic(1) still
  // returns true, which shows that without a host the engine is not asked.
  engine_.setResult("Vy_hostSetConnectMic", -1);
  LogLines log;
  EXPECT_FALSE(players().setHostConnectMic(0));
  EXPECT_EQ(log.last(), "ERROR MediaPlayerManager::setHostConnectMic():Failed!");
  engine_.clearCalls();
  EXPECT_TRUE(players().destroyHost());
  // The parts stop first, then the host itself, and the handle is destroyed last.
  EXPECT_EQ(engine_.calls(), (Calls{"Vy_hostStopPreview #1", "Vy_hostStopVideo #1", "Vy_hostStopAudio #1",
                                    "Vy_hostStop #1", "Vy_hostDestroy #1 0"}));
  EXPECT_FALSE(players().hasHost());
  engine_.clearCalls();
  EXPECT_TRUE(players().setHostConnectMic(1)) << "no host: nothing to switch";
  EXPECT_TRUE(players().destroyHost());
  EXPECT_TRUE(engine_.calls().empty());
}

// A voice before any show is hosted without camera or preview; the host a preview or a show
// asks for replaces it and carries the voice on, and is kept when a voice asks again.
TEST_F(MediaPlayerManagerTest, AVoiceHostIsTheMicrophoneAloneAndAShowsHostTakesItsVoiceOver) {
  ASSERT_TRUE(players().createVoiceHost(7, "mic"));
  EXPECT_TRUE(players().hostCarriesVoiceAlone());
  ASSERT_TRUE(players().startHostAudio());
  // No window and an empty camera name are passed, and the last argument is 3 where a show's host
  // passes 0.
  EXPECT_EQ(engine_.calls(), (Calls{"Vy_hostCreate 0x0 \"\" \"mic\" -1 3", "Vy_hostStart #1", "Vy_hostStartAudio #1"}));
  engine_.clearCalls();
  ASSERT_TRUE(players().createHost(7, kWindow, "cam", "mic"));
  // The voice host is torn down completely before the new one is made. Audio starts on #2 without
  // a further startHostAudio call, because it was on before the replacement.
  EXPECT_EQ(engine_.calls(),
            (Calls{"Vy_hostStopAudio #1", "Vy_hostStop #1", "Vy_hostDestroy #1 0",
                   "Vy_hostCreate 0x10 \"cam\" \"mic\" -1 0", "Vy_hostStart #2", "Vy_hostStartAudio #2"}));
  EXPECT_FALSE(players().hostCarriesVoiceAlone());
  EXPECT_TRUE(players().hostAudioOn());
  engine_.clearCalls();
  EXPECT_TRUE(players().createVoiceHost(7, "mic"));
  EXPECT_TRUE(engine_.calls().empty()) << "the show's host is kept";
  EXPECT_TRUE(players().destroyHost());
}

// Earlier snapshots go, nothing else of the folder does; a folder that is not the user's own
// is left alone.
TEST_F(MediaPlayerManagerTest, AReportEmptiesOnlyEarlierSnapshotsOfTheUsersOwnFolder) {
  // What counts as a snapshot is a numeric id, exactly two digits and .jpg. The second id is 2^32
  // + 7, so ids beyond 32 bits match too.
  const QStringList snapshots = {"Report_7_01.jpg", "Report_4294967303_99.jpg"};
  // Near misses, each off in one respect: one digit, three digits, a lower-case first letter, an
  // id that is no number, a further suffix, and an unrelated name.
  const QStringList others = {"Report_7_1.jpg",  "Report_7_001.jpg",    "report_7_01.jpg",
                              "Report_x_01.jpg", "Report_7_01.jpg.txt", "notes.txt"};
  for (const QString& name : snapshots + others) touch(folder_ + name);
  touch(folder_ + "Report_7_02.jpg/inside.txt");  // a folder named like a snapshot
  startedPlayers({7, 8});

  EXPECT_TRUE(players().reportAllPlayers());
  for (const QString& name : snapshots) EXPECT_FALSE(QFile::exists(folder_ + name)) << name;
  for (const QString& name : others) EXPECT_TRUE(QFile::exists(folder_ + name)) << name;
  EXPECT_TRUE(QFile::exists(folder_ + "Report_7_02.jpg/inside.txt"));
  // Each player is handed a path prefix made of the folder and its user id, without number or
  // extension.
  EXPECT_EQ(engine_.calls(), (Calls{"Vy_playerReport #1 \"" + folder_.toStdString() + "Report_7_\"",
                                    "Vy_playerReport #2 \"" + folder_.toStdString() + "Report_8_\""}));
}

// The folders tried are an empty path, one outside the root, one that begins with the root's text
// but climbs out through "..", a link inside the root that leads out, and the root itself.
TEST_F(MediaPlayerManagerTest, AReportIntoAnEmptyOrForeignFolderDeletesNothing) {
  QTemporaryDir elsewhere;
  // The root has to exist before a link can be placed in it.
  QDir().mkpath(root_);
  ASSERT_TRUE(QFile::link(elsewhere.path(), root_ + "/link"));
  startedPlayers({7});
  for (const QString& folder : {QString(), elsewhere.path() + "/", root_ + "/../outside/", root_ + "/link/", root_}) {
    SCOPED_TRACE(folder.toStdString());
    folder_ = folder;
    // Made afresh every round, so that a deletion in one round could not be mistaken for one in
    // another.
    touch(elsewhere.path() + "/Report_7_01.jpg");
    EXPECT_FALSE(players().reportAllPlayers());
    EXPECT_TRUE(QFile::exists(elsewhere.path() + "/Report_7_01.jpg"));
  }
  // A refused folder stops the report before any player is asked, though user 7 has one running.
  EXPECT_TRUE(engine_.calls().empty());
}

TEST_F(MediaPlayerManagerTest, AReportWithoutPlayersEmptiesTheFolderAndSucceeds) {
  touch(folder_ + "Report_7_01.jpg");
  EXPECT_TRUE(players().reportAllPlayers());
  EXPECT_FALSE(QFile::exists(folder_ + "Report_7_01.jpg"));
  // Given without a trailing slash, unlike the fixture's folder.
  folder_ = root_ + "/users/9/notice";  // made when missing
  EXPECT_TRUE(players().reportAllPlayers());
  EXPECT_TRUE(QDir(folder_).exists());
}

// Whether the user hears of a sound that cannot start, by what the engine's speaker does and what
// the room did with the sound meanwhile. A later player whose speaker still opens (user 9) tells
// of itself after the one of the case, so its signal shows the case's check was made.
TEST_F(MediaPlayerManagerTest, ASoundWhoseSpeakerDoesNotPlayInTimeIsTold) {
  struct Case {
    const char* name;
    // The values as the cases use them: 1 for a speaker that plays, 0 for one still opening, -1
    // for one that could not be opened.
    int soundState;
    int startResult;
    std::function<void(MediaPlayerManager&)> meanwhile;
    bool told;
  };
  const Case cases[] = {
      {"its speaker plays", 1, 0, nullptr, false},
      {"its speaker still opens", 0, 0, nullptr, true},
      {"its speaker could not be opened", -1, 0, nullptr, true},
      {"the start was refused", -1, -1, nullptr, true},
      {"the sound was stopped", 0, 0, [](MediaPlayerManager& m) { m.stopPlayerAudio(7); }, false},
      {"the player went", 0, 0, [](MediaPlayerManager& m) { m.destroyPlayer(7); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old manager goes before the engine starts over, so its tear-down calls fall to the
    // finished case. The next player made is #1 again, the handle the results below are scripted
    // for.
    delete players_;
    players_ = nullptr;
    engine_.startOver();
    std::vector<quint64> told;
    QObject::connect(&players(), &MediaPlayerManager::sig_soundCannotStart,
                     [&told](quint64 user) { told.push_back(user); });
    // Scripted for #1 alone, which is user 7's player; user 9's player is #2 and keeps the
    // engine's own answers.
    engine_.setResult("Vy_playerSoundState #1", c.soundState);
    engine_.setResult("Vy_playerStartAudio #1", c.startResult);
    players().createPlayer(7, kWindow, {});
    players().startPlayer(7);
    // A refused start returns false at once, and the user is still told through the signal later
    // on.
    EXPECT_EQ(players().startPlayerAudio(7), c.startResult == 0);
    if (c.meanwhile) c.meanwhile(players());
    players().createPlayer(9, kWindow, {});
    players().startPlayerAll(9);
    ASSERT_TRUE(waitUntil([&] { return !told.empty() && told.back() == 9; }));
    // The whole list is compared, so a second signal for user 7, or one after the signal for user
    // 9, would fail the case.
    const std::vector<quint64> expected = c.told ? std::vector<quint64>{7, 9} : std::vector<quint64>{9};
    EXPECT_EQ(told, expected);
  }
}

}  // namespace
