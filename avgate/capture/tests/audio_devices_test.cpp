/*
 * Tests the audio device layer on virtual microphones and speakers: capture, playback, name lists,
 * group chat, and the virtual devices themselves. A typical test opens a stream, starts it, moves
 * time by hand with Tick, one 20 ms buffer a tick, and compares what the callbacks or the virtual
 * speaker recorded right after. The first test alone uses the paced clock and has to wait for its
 * ticks. Outputs share one set of channel ids across the process, so a test that leaves an output
 * alive changes the ids that a later test gets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "avgate/capture/audio_output.h"
#include "avgate/capture/chat_audio.h"
#include "avgate/capture/mic_capture.h"
#include "avgate/capture/tone_meter.h"
#include "virtual_fixture.h"

namespace avgate {
namespace {

using Clock = std::chrono::steady_clock;

// Records what a MicCapture delivers. The vectors grow together, one entry a block, except bytes_,
// which joins all the blocks so that a test can compare them with the fed samples in one go.
class Blocks {
 public:
  // The C callback has no object of its own; self is the Blocks pointer given to
  // audio_capture_create, so the Blocks must outlive the capture.
  static void Take(KR_Frame* frame, void* self) { static_cast<Blocks*>(self)->Add(frame); }
  void Add(const KR_Frame* frame) {
    std::lock_guard<std::mutex> hold(lock_);
    // The samples are interleaved in the first plane and linesize[0] is their byte count. They are
    // copied, so nothing of the frame is used after the callback returns.
    bytes_.insert(bytes_.end(), frame->data[0], frame->data[0] + frame->linesize[0]);
    sizes_.push_back(frame->linesize[0]);
    pts_.push_back(frame->pts);
    times_.push_back(Clock::now());
    changed_.notify_all();
  }
  bool WaitFor(size_t blocks) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(30), [&] { return sizes_.size() >= blocks; });
  }
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<uint8_t> bytes_;
  std::vector<int32_t> sizes_;
  std::vector<int64_t> pts_;
  std::vector<Clock::time_point> times_;
};

using AudioDevicesTest = VirtualDevicesTest;

TEST_F(AudioDevicesTest, PacedClockMoves48000FramesPerSecondOfSteadyClock) {
  // From here on the clock runs by itself, so callbacks come on their own and ticks needs its
  // lock.
  devices().SetManualClock(false);
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::pair<Clock::time_point, size_t>> ticks;
  StreamParams params;
  params.device = "vy:mic:silence";
  auto stream = devices().OpenCapture(params, [&](const int16_t*, size_t frames) {
    std::lock_guard<std::mutex> hold(lock);
    ticks.emplace_back(Clock::now(), frames);
    changed.notify_all();
  });
  ASSERT_TRUE(stream->Start());
  {
    std::unique_lock<std::mutex> hold(lock);
    // 101 ticks enclose 100 intervals of 20 ms, that is 2 seconds.
    ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] { return ticks.size() >= 101; }));
  }
  // ticks is read without the lock below, so the stream has to be stopped first.
  stream->Stop();
  for (const auto& tick : ticks) ASSERT_EQ(tick.second, 960u) << "48 kHz x 20 ms";
  // A tick may come late on a busy machine, never early: the earliest of each group of ticks
  // shows where the clock stands. Over 100 ticks the clock may drift by 1 % at most.
  auto earliest_offset = [&](size_t from, size_t to) {
    double earliest = 1e30;
    for (size_t i = from; i < to; ++i) {
      const double since = std::chrono::duration<double>(ticks[i].first - ticks[0].first).count();
      earliest = std::min(earliest, since - 0.020 * static_cast<double>(i));
    }
    return earliest;
  };
  // Compares the last 20 ticks with the first 20, so a delay common to both groups cancels out.
  const double drift = earliest_offset(81, 101) - earliest_offset(0, 20);
  const double seconds = 2.0 + drift;
  // 100 ticks of 960 frames are 96000 frames. A drift of 10 ms gives 96000 / 2.01, about 47761,
  // which passes; the limit of 480 is reached at a drift of roughly 20 ms.
  EXPECT_NEAR(96000 / seconds, 48000.0, 480.0);
}

TEST_F(AudioDevicesTest, CaptureFramesOf3840BytesGiveEvery4096ByteBlockInOrder) {
  const std::vector<int16_t> fed = Ramp(48000 * 2);  // one second of stereo
  devices().Feed("vy:mic:ring", fed);
  Blocks blocks;
  // 1024 samples of 2 channels at 2 bytes make the 4096-byte block, whereas a 20 ms tick brings
  // 960 x 4 = 3840 bytes, so blocks and ticks do not line up.
  MicCapture* capture = audio_capture_create("vy:mic:ring", 48000, 2, 1024, Blocks::Take, &blocks);
  ASSERT_NE(capture, nullptr);
  ASSERT_TRUE(audio_capture_opened(capture, 10000));
  ASSERT_EQ(audio_capture_start(capture), 0);
  devices().Tick(1);
  EXPECT_TRUE(blocks.sizes_.empty()) << "3840 bytes do not fill a block";
  devices().Tick(1);
  // Two ticks make 7680 bytes: one block goes out and 3584 bytes wait for the next tick.
  ASSERT_EQ(blocks.sizes_.size(), 1u);
  devices().Tick(48);  // 50 ticks: 192000 bytes
  ASSERT_EQ(audio_capture_stop(capture), 0);
  EXPECT_EQ(audio_capture_destroy(capture), 0);

  // The division rounds down to 46 blocks, 188416 bytes; the last 3584 bytes do not fill a block
  // and are not delivered.
  ASSERT_EQ(blocks.sizes_.size(), 192000u / 4096);
  for (int32_t size : blocks.sizes_) EXPECT_EQ(size, 4096);
  const std::vector<uint8_t> expected = Bytes(fed);
  // The comparison runs over the delivered bytes, so the undelivered tail of expected does not
  // matter.
  EXPECT_TRUE(std::equal(blocks.bytes_.begin(), blocks.bytes_.end(), expected.begin())) << "in order, none lost";
  // Equal stamps pass; only a step backwards fails.
  for (size_t i = 1; i < blocks.pts_.size(); ++i) EXPECT_GE(blocks.pts_[i], blocks.pts_[i - 1]);
  // 1600000000 seconds after the epoch lies in 2020. A clock counting from boot, or a stamp in
  // milliseconds, would be far below this.
  EXPECT_GT(blocks.pts_.front(), int64_t{1600000000} * 1000000) << "wall-clock microseconds";
}

TEST(BlockAccumulator, KeepsWhatIsLeftAndDropsTheOldestBeyondItsBound) {
  std::vector<std::vector<uint8_t>> out;
  // The block pointer is copied from at once, 4 bytes being the block size given below.
  auto take = [&](const uint8_t* block) { out.emplace_back(block, block + 4); };
  // Blocks of 4 bytes, with a bound of 6 on the bytes that wait.
  BlockAccumulator accumulator(4, 6);
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  accumulator.Push(bytes, 3, take);
  EXPECT_TRUE(out.empty());
  accumulator.Push(bytes + 3, 8, take);  // 11 bytes: two blocks, three wait
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], (std::vector<uint8_t>{5, 6, 7, 8}));
  EXPECT_EQ(accumulator.waiting(), 3u);
  const std::vector<uint8_t> flood(30, 0xAA);
  out.clear();
  accumulator.Push(flood.data(), flood.size(), take);
  // 3 waiting and 30 new bytes make 33: eight blocks and one byte over. None is lost although 33
  // exceeds the bound of 6, since the bound does not limit what a single push may pass through.
  EXPECT_EQ(out.size(), 8u) << "every full block goes out at once";
  EXPECT_EQ(accumulator.waiting(), 1u);
}

TEST_F(AudioDevicesTest, MicrophoneStatesRefuseTheWrongCalls) {
  Blocks blocks;
  MicCapture* capture = audio_capture_create("no such microphone", 48000, 2, 1024, Blocks::Take, &blocks);
  ASSERT_NE(capture, nullptr) << "an unknown name falls back to the default device";
  EXPECT_EQ(audio_capture_stop(capture), -1) << "not running";
  ASSERT_EQ(audio_capture_start(capture), 0);
  // A refused call leaves the capture as it was: after this and the refused destroy, the stop
  // below still succeeds.
  EXPECT_EQ(audio_capture_start(capture), -1) << "running";
  // The caller still owns the capture after this refusal and must stop it, then destroy it again.
  EXPECT_EQ(audio_capture_destroy(capture), -1) << "running";
  EXPECT_EQ(audio_capture_stop(capture), 0);
  EXPECT_EQ(audio_capture_destroy(capture), 0);
  EXPECT_EQ(audio_capture_start(nullptr), -1);
  // Without a callback there is nowhere to deliver to, so creation itself fails.
  EXPECT_EQ(audio_capture_create("x", 48000, 2, 1024, nullptr, nullptr), nullptr);
}

// One playback format and the size of the blocks pushed into it; block_bytes must hold a whole
// number of samples for every channel.
struct PlayCase {
  int sample_rate;
  int channels;
  size_t block_bytes;
};

class PlayFrames : public VirtualDevicesTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayFrames, BlocksPlayWholeWithLeftoversCarriedAcrossFramesAndUnderruns) {
  const PlayCase c = GetParam();
  AudioOutput* output = audio_output_create("vy:speaker:0", c.channels, c.sample_rate);
  ASSERT_NE(output, nullptr);
  const size_t samples_per_block = c.block_bytes / 2;
  std::vector<int16_t> pushed;
  // Each block continues the ramp where the last one ended, so a lost, repeated or swapped block
  // shows up as a break in the sequence.
  auto push = [&](int count) {
    for (int i = 0; i < count; ++i) {
      KR_AudioBlock wanted{};
      // Counted per channel: 4096 bytes of stereo are 2048 values but 1024 samples.
      wanted.samples = static_cast<int32_t>(samples_per_block / static_cast<size_t>(c.channels));
      KR_AudioBlock* block = audio_output_get_block(output, &wanted);
      const std::vector<int16_t> samples = Ramp(samples_per_block, pushed.size());
      std::memcpy(block->data, samples.data(), c.block_bytes);
      // On return from get_block the size is the room in the block; before the push it must say
      // how many bytes were written.
      block->size = static_cast<int32_t>(c.block_bytes);
      pushed.insert(pushed.end(), samples.begin(), samples.end());
      // The block goes back to the output here and is not touched again.
      audio_output_push_block(output, block);
    }
  };
  ASSERT_EQ(audio_output_start(output), 0);
  push(5);
  // In the 8000 Hz case 5 blocks are 5000 bytes: 15 frames of 320 bytes, with 200 bytes left that
  // do not fill another.
  devices().Tick(40);  // runs dry: the partial frame waits as leftover
  // Those 200 bytes must come first when sound resumes. With these 3000 bytes they make exactly 10
  // more frames.
  push(3);
  devices().Tick(40);
  ASSERT_EQ(audio_output_stop(output), 0);
  EXPECT_EQ(audio_output_destroy(output), 0);

  const std::vector<PlayedBuffer> played = devices().Played("vy:speaker:0");
  // The speaker plays a buffer on every tick, 40 + 40, including those for which nothing was
  // queued.
  ASSERT_EQ(played.size(), 80u);
  // 20 ms of samples over all channels: 160 for 8000 Hz mono, 1764 for 44100 Hz stereo.
  const size_t frame_samples = static_cast<size_t>(c.sample_rate / 50 * c.channels);
  EXPECT_EQ(played[0].pcm.size(), frame_samples);
  EXPECT_EQ(played[1].clock_us - played[0].clock_us, 20000);
  const std::vector<int16_t> audible = Audible(played);
  // Rounded down, as a tail shorter than a frame need not have played. With 4096-byte blocks 16384
  // samples were pushed, and 9 frames, 15876 samples, are compared.
  const size_t whole_frames = pushed.size() / frame_samples * frame_samples;
  ASSERT_GE(audible.size(), whole_frames);
  EXPECT_TRUE(std::equal(audible.begin(), audible.begin() + static_cast<std::ptrdiff_t>(whole_frames), pushed.begin()))
      << "every block's bytes in order, none twice";
}

// No block size is a multiple of its frame. The frames are 320, 3528 and 3528 bytes, so a block of
// 1000 holds three and a rest, one of 4096 holds one and a rest, and one of 2000 is smaller than a
// frame, so each frame needs parts of at least two blocks.
INSTANTIATE_TEST_SUITE_P(Formats, PlayFrames,
                         ::testing::Values(PlayCase{8000, 1, 1000}, PlayCase{44100, 2, 4096},
                                           PlayCase{44100, 2, 2000}));

TEST_F(AudioDevicesTest, TwentyOneQueuedBlocksGiveOneLineAndKeepOne) {
  AudioOutput* output = audio_output_create("vy:speaker:1", 2, 48000);
  ASSERT_NE(output, nullptr);
  ASSERT_EQ(audio_output_start(output), 0);
  // 960 samples x 2 channels x 2 bytes, so that one block is exactly one frame.
  const size_t frame_bytes = 3840;
  for (int i = 0; i < 21; ++i) {
    KR_AudioBlock wanted{};
    wanted.samples = 960;
    KR_AudioBlock* block = audio_output_get_block(output, &wanted);
    EXPECT_EQ(block->size, static_cast<int32_t>(frame_bytes)) << "sized for the samples wanted";
    audio_output_push_block(output, block);
  }
  std::vector<uint8_t> frame(frame_bytes);
  testing::internal::CaptureStdout();
  // Called directly instead of through Tick, so this single call is the only one that takes from
  // the queue.
  audio_output_play(output, frame.data(), frame.size());
  // The whole output is compared, so a second line or any other print to stdout fails the test.
  // The number is 20, one less than the blocks pushed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "PCM queue is too long 20\n");
  EXPECT_EQ(audio_output_queued(output), 1u);
  audio_output_stop(output);
  audio_output_destroy(output);
}

TEST_F(AudioDevicesTest, BlocksComeFromThePoolWhenTheyAreBigEnough) {
  AudioOutput* output = audio_output_create("vy:speaker:0", 2, 48000);
  KR_AudioBlock wanted{};
  wanted.samples = 2048;
  KR_AudioBlock* big = audio_output_get_block(output, &wanted);
  // 2048 samples x 2 channels x 2 bytes.
  EXPECT_EQ(big->size, 8192) << "not a fixed 4096 bytes";
  // Size has two meanings: the room when a block is handed out, the bytes used when it comes back.
  big->size = 100;  // what the decoder wrote
  audio_output_recycle_block(output, big);
  wanted.samples = 1024;
  KR_AudioBlock* again = audio_output_get_block(output, &wanted);
  // 1024 samples need 4096 bytes, which the recycled 8192 hold, so the same block returns.
  EXPECT_EQ(again, big);
  // Were the size left at 100, a block once used for little data would look too small from then
  // on.
  EXPECT_EQ(again->size, 8192) << "its whole room again";
  audio_output_recycle_block(output, again);
  wanted.samples = 4096;
  // 16384 bytes do not fit into the pooled 8192, so a larger block has to be made.
  KR_AudioBlock* bigger = audio_output_get_block(output, &wanted);
  EXPECT_EQ(bigger->size, 16384);
  audio_output_recycle_block(output, bigger);
  EXPECT_EQ(audio_output_destroy(output), 0);
}

TEST_F(AudioDevicesTest, VolumeIsASoftwareGainInPercent) {
  AudioOutput* output = audio_output_create("vy:speaker:0", 1, 8000);
  EXPECT_EQ(audio_output_get_volume(output), 100);
  ASSERT_EQ(audio_output_set_volume(output, 50), 0);
  EXPECT_EQ(audio_output_get_volume(output), 50);
  ASSERT_EQ(audio_output_start(output), 0);
  KR_AudioBlock wanted{};
  wanted.samples = 160;
  KR_AudioBlock* block = audio_output_get_block(output, &wanted);
  auto* samples = static_cast<int16_t*>(block->data);
  // block->size needs no change here: 160 mono samples are the 320 bytes that were asked for.
  for (int i = 0; i < 160; ++i) samples[i] = 1000;
  audio_output_push_block(output, block);
  std::vector<int16_t> frame(160);
  audio_output_play(output, reinterpret_cast<uint8_t*>(frame.data()), 320);
  // 1000 at 50 percent. The gain shows in the samples handed to the device, not in a device
  // setting.
  EXPECT_EQ(frame[0], 500);
  EXPECT_EQ(audio_output_set_volume(nullptr, 5), -1);
  audio_output_stop(output);
  audio_output_destroy(output);
}

TEST_F(AudioDevicesTest, ChannelIdsAreReusedAndCappedAt100) {
  std::vector<AudioOutput*> outputs;
  for (int i = 0; i < 6; ++i) outputs.push_back(audio_output_create("vy:speaker:0", 2, 48000));
  // Ids are given from 0 upwards, which also needs every earlier test to have destroyed its
  // outputs.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(audio_output_channel_id(outputs[static_cast<size_t>(i)]), i);
  ASSERT_EQ(audio_output_destroy(outputs[3]), 0);
  outputs[3] = audio_output_create("vy:speaker:0", 2, 48000);
  // The gap at 3 is filled before the next unused id, 6.
  EXPECT_EQ(audio_output_channel_id(outputs[3]), 3);
  while (outputs.size() < 100) outputs.push_back(audio_output_create("vy:speaker:0", 1, 8000));
  EXPECT_EQ(audio_output_channel_id(outputs.back()), 99);
  EXPECT_EQ(audio_output_create("vy:speaker:0", 1, 8000), nullptr) << "all 100 in use";
  // Frees all 100 ids for the tests that follow in this process.
  for (AudioOutput* output : outputs) EXPECT_EQ(audio_output_destroy(output), 0);
  EXPECT_EQ(free_channel_id(-1), -1);
  EXPECT_EQ(free_channel_id(3), -1) << "not in use";
}

TEST_F(AudioDevicesTest, ListRules) {
  std::vector<std::string> five = {"vy:mic:silence", "b", "c", "d", "e"};
  devices().SetCaptureNames(five);
  // Without a names array the call only counts.
  EXPECT_EQ(ListAudioCaptureDevices(nullptr, 0, 0), 5);
  char storage[5][16] = {"x", "x", "x", "x", "x"};
  char* names[5] = {storage[0], storage[1], storage[2], storage[3], storage[4]};
  // The second argument limits both the entries written and the number returned; names[2] keeps
  // its "x".
  EXPECT_EQ(ListAudioCaptureDevices(names, 2, 16), 2);
  EXPECT_STREQ(names[1], "b");
  EXPECT_STREQ(names[2], "x");

  devices().SetCaptureNames({"1234567", "12345678"});
  // The calls above left "b" here, so it is reset to show whether the next call writes to it.
  std::strcpy(storage[1], "x");
  // A name that does not fit its slot is not written but is still counted.
  EXPECT_EQ(ListAudioCaptureDevices(names, 5, 8), 2);
  EXPECT_STREQ(names[0], "1234567") << "nameSize - 1 bytes fit";
  EXPECT_STREQ(names[1], "x") << "nameSize bytes do not: left as it was";

  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("mic " + std::to_string(i));
  devices().SetCaptureNames(twelve);
  EXPECT_EQ(ListAudioCaptureDevices(nullptr, 0, 0), 10);
  // The result 0 means found, not a position: "mic 9" is the tenth name, the last one within the
  // limit.
  EXPECT_EQ(FindAudioCaptureDevice("mic 9"), 0);
  EXPECT_EQ(FindAudioCaptureDevice("mic 10"), -1) << "beyond the tenth";
  EXPECT_EQ(FindAudioCaptureDevice("mic"), -1) << "exact names only";

  const std::string long_name(255, 'n');
  // The second name has 257 bytes, as é takes two in UTF-8. Unlike the 8-byte case above it is not
  // left out: names are held to 255 bytes first, and 255 plus the NUL fits a slot of 256.
  devices().SetCaptureNames({long_name, long_name + "é"});
  std::vector<char> a(256), b(256);
  char* long_names[2] = {a.data(), b.data()};
  EXPECT_EQ(ListAudioCaptureDevices(long_names, 2, 256), 2);
  EXPECT_EQ(std::string(a.data()), long_name);
  EXPECT_EQ(std::string(b.data()), long_name) << "cut to 255 bytes, not inside a character";

  devices().SetCaptureNames({});
  EXPECT_EQ(ListAudioCaptureDevices(nullptr, 0, 0), 0);
  // A name is present, so the 0 below comes from the failed listing and not from an empty one.
  devices().SetPlaybackNames({"vy:speaker:0"});
  devices().SetListingFails(true);
  EXPECT_EQ(ListAudioPlaybackDevices(nullptr, 0, 0), 0);
  EXPECT_EQ(FindAudioCaptureDevice("vy:mic:silence"), -1);
}

// A scan pauses half a second; its list is kept (counted, filled and looked up without another
// scan) until the devices change.
TEST_F(AudioDevicesTest, AScanPausesHalfASecondOncePerChangeOfTheDevices) {
  SetDeviceScanPause(std::chrono::milliseconds(500));
  // Tells a scan from a kept list by time alone: true when the call took at least the pause set
  // above. A call on a kept list therefore has to finish within half a second.
  const auto scanned = [](const std::function<void()>& list) {
    const auto begun = Clock::now();
    list();
    return Clock::now() - begun >= std::chrono::milliseconds(500);
  };
  EXPECT_TRUE(scanned([] { EXPECT_EQ(ListAudioPlaybackDevices(nullptr, 0, 0), 2); }));
  std::vector<char> a(256), b(256);
  char* names[2] = {a.data(), b.data()};
  EXPECT_FALSE(scanned([&] { EXPECT_EQ(ListAudioPlaybackDevices(names, 2, 256), 2); })) << "kept";
  EXPECT_EQ(std::string(b.data()), "vy:speaker:1");

  EXPECT_TRUE(scanned([] { EXPECT_EQ(FindAudioCaptureDevice("vy:mic:silence"), 0); })) << "each list its own scan";
  // A different name from the one before: the kept list answers for all names, not just the last
  // one looked up.
  EXPECT_FALSE(scanned([] { EXPECT_EQ(FindAudioCaptureDevice("vy:mic:ring"), 0); }));

  // Changing the names makes the kept playback list stale, so the next call has to scan again.
  devices().SetPlaybackNames({"vy:speaker:7"});
  EXPECT_TRUE(scanned([&] { EXPECT_EQ(ListAudioPlaybackDevices(names, 2, 256), 1); })) << "the devices changed";
  EXPECT_EQ(std::string(a.data()), "vy:speaker:7");
  EXPECT_FALSE(scanned([] { EXPECT_EQ(ListAudioPlaybackDevices(nullptr, 0, 0), 1); }));
}

// The default speaker, looked up without a scan: the first name the list shows, cut alike.
TEST_F(AudioDevicesTest, TheDefaultSpeakerIsTheFirstListed) {
  const std::string long_name(255, 'n');
  devices().SetPlaybackNames({long_name + "é", "vy:speaker:1"});
  std::vector<char> name(256);
  EXPECT_EQ(DefaultAudioPlaybackDevice(name.data(), 256), 0);
  EXPECT_EQ(std::string(name.data()), long_name) << "cut to 255 bytes, not inside a character";
  // The 255 bytes need a 256th for the NUL. The call fails instead of cutting the name shorter.
  EXPECT_EQ(DefaultAudioPlaybackDevice(name.data(), 255), -1) << "no room for the NUL";

  devices().SetPlaybackNames({});
  EXPECT_EQ(DefaultAudioPlaybackDevice(name.data(), 256), -1);
  devices().SetPlaybackNames({"vy:speaker:0"});
  // A name is set just before, so this -1 is due to the failure and the one above to the empty
  // list.
  devices().SetListingFails(true);
  EXPECT_EQ(DefaultAudioPlaybackDevice(name.data(), 256), -1);
}

// Keeps the sample count of each chat block; context is the vector passed to chat_capture_create.
int CountChatBlock(void* context, KR_Frame* frame) {
  static_cast<std::vector<int32_t>*>(context)->push_back(frame->samples);
  return 0;
}

TEST_F(AudioDevicesTest, GroupChatCapturesBlocksAndPlaysMono8kHzDroppingTheOldestBeyondSix) {
  std::vector<int32_t> captured;
  void* capture = chat_capture_create("vy:mic:tone:300", 8000, 1, 400, CountChatBlock, &captured);
  ASSERT_NE(capture, nullptr);
  chat_capture_start(capture);
  devices().Tick(10);  // 1600 samples: four blocks of 400
  chat_capture_destroy(capture);
  EXPECT_EQ(captured, std::vector<int32_t>(4, 400));

  // Both are read and written: the call is asked for 48000 Hz stereo and reports the mono 8000 Hz
  // it really plays.
  int channels = 2, rate = 48000;
  void* playback = chat_playback_create(&channels, &rate, nullptr, "ignored");
  ASSERT_TRUE(chat_playback_wait_opened(playback, std::chrono::seconds(30)));
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(rate, 8000);
  std::vector<int16_t> pushed;
  for (int i = 0; i < 8; ++i) {
    KR_AudioBlock* block = chat_get_block(playback, 160);
    // The room, 640 bytes, is larger than the 320 bytes written, so fill and not size says how
    // much of the block is sound.
    EXPECT_EQ(block->size, 640);
    const std::vector<int16_t> samples = Ramp(160, static_cast<size_t>(i) * 160);
    std::memcpy(block->data, samples.data(), 320);
    block->fill = 320;
    // Eight blocks go in before playback starts and six may wait, so blocks 0 and 1 are the ones
    // expected to be dropped.
    if (i >= 2) pushed.insert(pushed.end(), samples.begin(), samples.end());
    chat_push_block(playback, block);
  }
  ASSERT_EQ(chat_playback_start(playback), 0);
  EXPECT_EQ(chat_playback_start(playback), -1) << "already playing";
  // Six ticks play the six blocks of 160 samples; two more run dry and must add nothing audible.
  devices().Tick(8);
  chat_playback_flush(playback);
  chat_playback_destroy(playback);
  EXPECT_EQ(Audible(devices().Played("")), pushed) << "the two oldest of eight dropped";
}

// A playback far longer than what the devices keep: they hold its latest buffers alone, and a
// reader's mark, taken long after the first buffers went, reads exactly what played after it
// while older ones keep going.
TEST_F(AudioDevicesTest, ALongPlaybackKeepsItsLatestBuffersAndAMarkReadsWhatPlayedAfterIt) {
  const std::string speaker = "vy:speaker:0";
  StreamParams params;
  params.device = speaker;
  params.sample_rate = 1000;  // 20 samples a buffer
  params.channels = 1;
  int played = 0;
  auto stream = devices().OpenPlayback(params, [&](int16_t* out, size_t frames) {
    ++played;
    // The checks read these numbers back as samples, so the count has to stay within 16 bits: 3.5
    // times kKeptBuffers may not pass 32767.
    std::fill(out, out + frames, static_cast<int16_t>(played));  // each buffer holds its number
  });
  ASSERT_TRUE(stream->Start());
  const int kept = static_cast<int>(VirtualAudio::kKeptBuffers);
  // Three times what is kept, so the first two thirds are gone before the marks are taken.
  devices().Tick(3 * kept);
  SinkMeter meter;
  meter.Mark(speaker);
  const uint64_t mark = devices().PlayedCount(speaker);
  devices().Tick(kept / 2);
  stream->Stop();

  // The count covers every buffer played, dropped ones included, which is why it can serve as a
  // mark.
  EXPECT_EQ(devices().PlayedCount(speaker), static_cast<uint64_t>(played));
  const std::vector<PlayedBuffer> all = devices().Played(speaker);
  ASSERT_EQ(all.size(), static_cast<size_t>(kept)) << "the latest buffers alone";
  // Numbers start at 1, so the oldest kept is played - kept + 1. If 100 were kept, 350 would have
  // played and 251 to 350 remain.
  EXPECT_EQ(all.front().pcm.front(), played - kept + 1);
  EXPECT_EQ(all.back().pcm.front(), played);

  const std::vector<PlayedBuffer> since = devices().Played(speaker, mark);
  ASSERT_EQ(since.size(), static_cast<size_t>(kept / 2));
  EXPECT_EQ(since.front().pcm.front(), 3 * kept + 1) << "the first buffer after the mark";
  // The virtual clock starts at 0 and buffer n begins at (n - 1) x 20000 microseconds; here n is 3
  // * kept + 1.
  EXPECT_EQ(since.front().clock_us, int64_t{3} * kept * 20000);
  // Half of the kept buffers at 20 samples each, none of them zero, so every sample counts as
  // audible.
  EXPECT_EQ(meter.Since(speaker, 1000, 1).audible, kept / 2 * 20) << "the meter reads from its mark, no more, no less";
}

// One tick of a mono capture of the named device.
std::vector<int16_t> OneTick(VirtualAudio& devices, const std::string& device, int rate = 1000) {
  std::vector<int16_t> got;
  StreamParams params;
  params.device = device;
  params.sample_rate = rate;
  params.channels = 1;
  // Each call replaces the content, and one tick brings one buffer: 20 samples at 1000 Hz, 160 at
  // 8000 Hz. The callback writes to a local, so the stream is stopped before the return.
  auto stream = devices.OpenCapture(params, [&](const int16_t* pcm, size_t frames) { got.assign(pcm, pcm + frames); });
  stream->Start();
  devices.Tick(1);
  stream->Stop();
  return got;
}

TEST_F(AudioDevicesTest, MicrophoneNamesPickTheirSource) {
  const std::vector<int16_t> silence = OneTick(devices(), "vy:mic:silence");
  EXPECT_EQ(silence, std::vector<int16_t>(20, 0));

  const std::vector<int16_t> beeps = OneTick(devices(), "vy:mic:beeps:10", 8000);
  ASSERT_EQ(beeps.size(), 160u);
  // 10 ms at 8000 Hz are 80 samples, so the first half of the tick lies before the beep.
  for (size_t i = 0; i < 80; ++i) EXPECT_EQ(beeps[i], 0) << i;
  int loud = 0;
  // Counted instead of checked one by one, since a sine passes through zero within the beep as
  // well.
  for (size_t i = 80; i < 160; ++i) loud += beeps[i] != 0;
  EXPECT_GT(loud, 0) << "the beep starts at 10 ms";

  const std::vector<int16_t> tone = OneTick(devices(), "vy:mic:tone:250");
  EXPECT_EQ(tone[0], 0);
  EXPECT_EQ(tone[1], 8000) << "a quarter of a 250 Hz period at 1 kHz is its peak";

  char path[] = "/tmp/vy_wav_XXXXXX";
  const int fd = ::mkstemp(path);
  const int16_t samples[3] = {5, -6, 7};
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
  // header and the 6 sample bytes, 42 in all.
  const uint32_t data_bytes = sizeof samples, riff_bytes = 36 + data_bytes, fmt_bytes = 16, rate = 1000,
                 byte_rate = 2000;
  const uint16_t pcm = 1, mono = 1, align = 2, bits = 16;
  std::string wav = "RIFF";
  auto put = [&](const void* v, size_t n) { wav.append(static_cast<const char*>(v), n); };
  put(&riff_bytes, 4);
  wav += "WAVEfmt ";
  // The values are copied as they lie in memory, which gives the little-endian order of WAV on a
  // little-endian machine. The format chunk must precede the data, as the loader skips data whose
  // format it does not know yet.
  put(&fmt_bytes, 4), put(&pcm, 2), put(&mono, 2), put(&rate, 4), put(&byte_rate, 4), put(&align, 2), put(&bits, 2);
  wav += "data";
  put(&data_bytes, 4), put(samples, sizeof samples);
  ASSERT_EQ(::write(fd, wav.data(), wav.size()), static_cast<ssize_t>(wav.size()));
  ::close(fd);
  const std::vector<int16_t> looped = OneTick(devices(), std::string("vy:mic:wav:") + path);
  ::unlink(path);
  ASSERT_EQ(looped.size(), 20u);
  // The fourth sample is the first again: three samples loop.
  EXPECT_EQ(std::vector<int16_t>(looped.begin(), looped.begin() + 4), (std::vector<int16_t>{5, -6, 7, 5}));
  // A file that cannot be read leaves no samples, which plays as silence.
  EXPECT_EQ(OneTick(devices(), "vy:mic:wav:/no/such/file"), std::vector<int16_t>(20, 0));
}

TEST_F(AudioDevicesTest, UnderrunKnobLeavesOutEveryNthCaptureTick) {
  devices().SetUnderrunEvery(2);
  size_t callbacks = 0;
  StreamParams params;
  auto stream = devices().OpenCapture(params, [&](const int16_t*, size_t) { ++callbacks; });
  stream->Start();
  devices().Tick(10);
  stream->Stop();
  // With every second of 10 ticks left out, 5 reach the callback.
  EXPECT_EQ(callbacks, 5u);
}

// Once a speaker's stream stopped, its record in the media log tells how long it played, how
// much of that was sound, its loudest sample and the tone of its sound alone, so that a client's
// log tells whose voice it played; a silent stream holds no tone.
class SpeakerRecordTest : public AudioDevicesTest {
 protected:
  // The log folder is put into the environment before the base SetUp, so that whatever reads it
  // during or after that finds this test's own folder.
  void SetUp() override {
    char folder[] = "/tmp/vy_speaker_records_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    ::setenv("VY_LOG_DIR", folder, 1);
    AudioDevicesTest::SetUp();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Returns the whole log, or an empty string when there is no file yet. Both speakers of the test
  // write to the same log, so a search has to include the speaker's name.
  std::string mediaLog() const {
    std::ifstream file(folder_ + "/log.txt");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::string folder_;
};

TEST_F(SpeakerRecordTest, AStoppedSpeakerRecordsItsPlayInTheMediaLog) {
  struct Case {
    const char* speaker;
    int tone;  // 0: silence
    int soundMs, loudest;
  };
  // The tone of 550 Hz reaches its full 8000 at a sample: frame 120 is 8.25 periods in. Tone 0
  // makes every sample 0, hence no sound and no loudest sample.
  const std::vector<Case> cases = {{"vy:speaker:0", 550, 1000, 8000}, {"vy:speaker:1", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speaker);
    StreamParams params;
    params.device = c.speaker;
    params.sample_rate = 8000;  // the group chat's
    params.channels = 1;
    // Runs on across callbacks, so the sine has no break between buffers.
    size_t frame = 0;
    // A second of the tone, then silence.
    auto stream = devices().OpenPlayback(params, [&](int16_t* out, size_t frames) {
      for (size_t i = 0; i < frames; ++i, ++frame)
        out[i] = frame < 8000 ? static_cast<int16_t>(8000 * std::sin(2 * M_PI * c.tone * frame / 8000.0)) : 0;
    });
    ASSERT_TRUE(stream->Start());
    // 60 ticks are 1200 ms: 50 with the tone, 8000 frames, and 10 silent. Played time and sound
    // time therefore differ and cannot be mistaken for each other.
    devices().Tick(60);
    stream->Stop();
    // Read after Stop, since the record is written once the stream has stopped.
    const std::string log = mediaLog();
    std::smatch record;
    ASSERT_TRUE(
        std::regex_search(log, record,
                          std::regex(std::string("virtual speaker \"") + c.speaker +
                                     R"re(" played (\d+) ms, (\d+) ms of sound, loudest (\d+), tone (\d+) Hz)re")))
        << log;
    EXPECT_EQ(std::stoi(record[1]), 1200);
    EXPECT_EQ(std::stoi(record[2]), c.soundMs);
    EXPECT_EQ(std::stoi(record[3]), c.loudest);
    // 20 ms of 550 Hz are exactly 11 periods, so a crossing falls on every buffer edge. Missing
    // those would lower the result by 25 Hz or more, far outside the 2 Hz allowed. Counting the
    // silence as well would lower it too, to about 458 Hz.
    EXPECT_NEAR(std::stoi(record[4]), c.tone, 2) << "crossings between buffers count too";
  }
}

}  // namespace
}  // namespace avgate
