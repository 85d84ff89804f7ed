// The media control end to end: two and three clients, each a dorvant_media_peer process with
// virtual devices and a home of its own, in one media room through the media relay in this
// process. Alice hosts what her settings file names, Bob plays her, Carol speaks in the group
// chat; what each shows, plays, writes and is told is read back from their lines and files.
#include "media/media_relay.h"
#include "peer_process.h"
#include "relay_pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

namespace fs = std::filesystem;
using avgate::PeerProcess;
using namespace std::chrono_literals;

constexpr int kRoom = 20001;
constexpr int kAlice = 10001;
constexpr int kBob = 10002;
constexpr int kCarol = 10003;
const char* const kAliceCamera = "vy:cam:yuy2:480x360@30:id=10001";

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit = 30s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(200ms);
  }
  return true;
}

class MediaControlE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vy_media_control_e2e_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    homes_ = pattern;
    port_ = relay_.Start(0);
  }
  void TearDown() override {
    clients_.clear();
    fs::remove_all(homes_);
  }

  std::string home(int uid) const { return homes_ + "/" + std::to_string(uid); }

  // A client connected to the relay and in the room.
  PeerProcess& client(int uid, std::vector<std::string> devices) {
    std::vector<std::string> args = {DORVANT_MEDIA_PEER,
                                     "--port",
                                     std::to_string(port_),
                                     "--uid",
                                     std::to_string(uid),
                                     "--room",
                                     std::to_string(kRoom),
                                     "--home",
                                     home(uid)};
    args.insert(args.end(), devices.begin(), devices.end());
    clients_.push_back(std::make_unique<PeerProcess>(args));
    PeerProcess& peer = *clients_.back();
    EXPECT_EQ(peer.WaitLine("ready"), "ready") << uid;
    EXPECT_EQ(ask(peer, "connect"), "connect 1") << uid;
    EXPECT_EQ(ask(peer, "enter"), "enter 1") << uid;
    return peer;
  }
  // Alice, hosting the camera and microphone her settings file names.
  PeerProcess& hostingAlice() {
    fs::create_directories(home(kAlice) + "/config/vy");
    std::ofstream(home(kAlice) + "/config/vy/audioAndVideoConfig.ini")
        << "[aduioInfo]\nsMicType=vy:mic:tone:440\n\n[mediaInfo]\nsMediaName=" << kAliceCamera << "\n";
    PeerProcess& alice = client(kAlice, {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
    EXPECT_EQ(ask(alice, "host"), "host 1");
    return alice;
  }
  // Bob, playing Alice on his first speaker.
  PeerProcess& playingBob() {
    PeerProcess& bob = client(kBob, {});
    EXPECT_EQ(ask(bob, "play " + std::to_string(kAlice)), "play 1 vy:speaker:0");
    return bob;
  }

  static std::string ask(PeerProcess& peer, const std::string& command) {
    peer.Send(command);
    return peer.WaitLine(words(command).front());
  }
  // The loudest tone of what the sink played since its mark, and how many samples were audible.
  static std::pair<int, long> heard(PeerProcess& peer, const std::string& sink, int rate, int channels) {
    const std::vector<std::string> answer =
        words(ask(peer, "tone " + sink + " " + std::to_string(rate) + " " + std::to_string(channels)));
    if (answer.size() != 3) return {0, 0};
    return {std::atoi(answer[1].c_str()), std::atol(answer[2].c_str())};
  }
  devserver::MediaRelay relay_;
  int port_ = 0;
  std::string homes_;
  std::vector<std::unique_ptr<PeerProcess>> clients_;
};

TEST_F(MediaControlE2ETest, AnAnchorHostedThroughTheWrappersIsSeenHeardAndSilenced) {
  PeerProcess& alice = hostingAlice();
  PeerProcess& bob = playingBob();

  std::vector<std::string> stamps;
  ASSERT_TRUE(eventually([&] {
    stamps = words(ask(bob, "stamps"));
    return stamps.size() == 4 && std::atoi(stamps[1].c_str()) >= 20;
  })) << "bob shows her pictures";
  EXPECT_EQ(stamps[2], std::to_string(kAlice)) << "stamped by her camera";
  EXPECT_EQ(stamps[3], "1") << "with rising counters";

  std::pair<int, long> tone;
  ASSERT_TRUE(eventually([&] { return (tone = heard(bob, "vy:speaker:0", 48000, 2)).second > 20000; }));
  EXPECT_NEAR(tone.first, 440, 30) << "his first speaker plays her microphone";

  // What was queued at the old volume plays out first, however long a busy machine takes.
  ASSERT_EQ(ask(bob, "volume 0"), "volume 1");
  const auto silent = [&] {
    ask(bob, "mark vy:speaker:0");
    std::this_thread::sleep_for(1s);
    return (tone = heard(bob, "vy:speaker:0", 48000, 2)).second == 0;
  };
  EXPECT_TRUE(eventually(silent)) << "silent at volume 0: " << tone.second << " audible samples";

  // The link-mic layout: 260 kb/s.
  const RelayPictures full = PicturesAtRelay(relay_, kAlice);
  ASSERT_EQ(ask(alice, "linkmic 1"), "linkmic 1");
  ExpectLinkMicPictures(full, PicturesAtNewRate(relay_, kAlice));
}

// The room is told before the voice comes: a listener told in the middle of a steady tone plays
// it for half a second, then drifts off it (the engine's decoding, which the wrappers only start).
TEST_F(MediaControlE2ETest, AGroupSpeakerIsHeardOnlyWhileTheRoomListensToHim) {
  PeerProcess& bob = client(kBob, {});
  ASSERT_EQ(ask(bob, "group"), "group 1");
  PeerProcess& carol = client(kCarol, {"--mics", "vy:mic:tone:660"});
  ASSERT_EQ(ask(carol, "group"), "group 1");
  ASSERT_EQ(ask(carol, "action 1 " + std::to_string(kCarol)), "action 1");
  ASSERT_EQ(ask(carol, "speak"), "speak 1");
  ASSERT_TRUE(eventually([&] { return heard(bob, "-", 8000, 1).second > 4000; }));
  ask(bob, "mark -");  // her voice has begun: a second of it, without its onset
  std::this_thread::sleep_for(1s);
  EXPECT_NEAR(heard(bob, "-", 8000, 1).first, 660, 50) << "bob's default sink plays carol";

  // What was queued of her plays out first, however long a busy machine takes.
  ASSERT_EQ(ask(carol, "action 2 " + std::to_string(kCarol)), "action 1");
  long audible = 0;
  const auto silent = [&] {
    ask(bob, "mark -");
    std::this_thread::sleep_for(1s);
    return (audible = heard(bob, "-", 8000, 1).second) == 0;
  };
  EXPECT_TRUE(eventually(silent)) << "no more once the room stops listening to her: " << audible << " audible samples";
}

TEST_F(MediaControlE2ETest, ReportsAndRecordingsAreWrittenAndALostConnectionIsToldOnce) {
  hostingAlice();
  PeerProcess& bob = playingBob();
  ASSERT_TRUE(eventually([&] { return std::atoi(words(ask(bob, "stamps")).at(1).c_str()) >= 10; }));

  const std::string recording = home(kBob) + "/room.mp4";
  ASSERT_EQ(ask(bob, "mp4 " + recording), "mp4 1");
  ASSERT_EQ(ask(bob, "report"), "report 1");
  const std::string reports = home(kBob) + "/data/vy/users/" + std::to_string(kBob) + "/notice";
  const std::regex snapshot("Report_10001_[0-9]{2}\\.jpg");
  std::string found;
  EXPECT_TRUE(eventually([&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(reports))
      if (std::regex_match(entry.path().filename().string(), snapshot) && entry.file_size() > 0)
        found = entry.path().filename().string();
    return !found.empty();
  })) << "a snapshot of alice in bob's report folder";

  std::this_thread::sleep_for(3s);
  ASSERT_EQ(ask(bob, "mp4stop"), "mp4stop 1");
  AVFormatContext* format = nullptr;
  ASSERT_EQ(avformat_open_input(&format, recording.c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
  bool video = false, audio = false;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    video |= format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    audio |= format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
  }
  avformat_close_input(&format);
  EXPECT_TRUE(video);
  EXPECT_TRUE(audio);

  ASSERT_TRUE(relay_.KillSession(kBob));
  EXPECT_EQ(bob.WaitLine("broken"), "broken 0");
  EXPECT_EQ(bob.WaitLine("broken", 2s), "") << "told once";
}

}  // namespace
