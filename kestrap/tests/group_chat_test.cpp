// The voice group chat with recording devices: who may talk, what is played and uploaded,
// the talk level and the full-room give-way, and a clean end of its six threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "kestrap/kestrap.h"
#include "log_capture.h"
#include "player_rig.h"
#include "talk_level.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

using namespace kestrap_test;

namespace {

// The device record's talk and upload functions carry no context: one rig at a time.
struct ChatRig;
ChatRig* current = nullptr;

struct Playback {
  std::vector<int16_t> played;
  int flushes = 0;
};

struct ChatRig {
  KR_ChatDevices devices{};
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::unique_ptr<Playback>> playbacks;
  int (*callback)(void*, KR_Frame*) = nullptr;
  void* callbackContext = nullptr;
  int allowTalk = 0;
  int registers = 0, uploads = 0, stopUploads = 0, talkEnds = 0, captureStarts = 0, captureDestroys = 0;
  std::vector<uint8_t> registered;
  std::vector<std::vector<uint8_t>> uploaded;  // every packet, in order
  std::mutex gate;                             // held by a test to stall every slot's playback
  // Runs inside registerUpload and stopUpload, which wait for the network's answer.
  std::function<void()> whileAsking;

  ChatRig() {
    current = this;
    devices.captureCreate = [](const void*, int rate, int channels, int samples, int (*cb)(void*, KR_Frame*),
                               void* context) -> void* {
      EXPECT_EQ(rate, 8000);
      EXPECT_EQ(channels, 1);
      EXPECT_EQ(samples, 240);
      current->callback = cb;
      current->callbackContext = context;
      return current;
    };
    devices.captureStart = [](void*) { ++current->captureStarts; };
    devices.captureStop = [](void*) {};
    devices.captureDestroy = [](void*) { ++current->captureDestroys; };
    devices.playbackCreate = [](int* channels, int* rate, void*, const char* name) -> void* {
      EXPECT_STREQ(name, "speakers");
      *channels = 1;
      *rate = 8000;
      std::lock_guard<std::mutex> hold(current->lock);
      current->playbacks.push_back(std::make_unique<Playback>());
      return current->playbacks.back().get();
    };
    devices.playbackStart = [](void*) { return 0; };
    devices.playbackStop = [](void*) {};
    devices.playbackFlush = [](void* p) {
      std::lock_guard<std::mutex> hold(current->lock);
      ++static_cast<Playback*>(p)->flushes;
    };
    devices.playbackDestroy = [](void*) {};
    devices.getBlock = [](void*, int samples) {
      auto* b = new KR_AudioBlock{};
      b->size = samples * 2;
      b->data = new int16_t[samples];
      return b;
    };
    devices.pushBlock = [](void* p, KR_AudioBlock* b) {
      { std::lock_guard<std::mutex> stall(current->gate); }
      {
        std::lock_guard<std::mutex> hold(current->lock);
        auto* d = static_cast<int16_t*>(b->data);
        static_cast<Playback*>(p)->played.insert(static_cast<Playback*>(p)->played.end(), d, d + b->fill / 2);
      }
      delete[] static_cast<int16_t*>(b->data);
      delete b;
      current->changed.notify_all();
    };
    devices.freeBlock = [](void*, KR_AudioBlock* b) {
      delete[] static_cast<int16_t*>(b->data);
      delete b;
    };
    std::strcpy(devices.deviceName, "speakers");
    devices.requestTalk = [](int a, int b) {
      EXPECT_EQ(a, 0);
      EXPECT_EQ(b, 0);
      return current->allowTalk;
    };
    devices.talkEnded = [] { ++current->talkEnds; };
    devices.registerUpload = [](const void* config, int length) {
      ++current->registers;
      auto* c = static_cast<const uint8_t*>(config);
      current->registered.assign(c, c + length);
      if (current->whileAsking) current->whileAsking();
    };
    devices.upload = [](const void* data, int length) {
      {
        std::lock_guard<std::mutex> hold(current->lock);
        current->uploads += length == 24;  // one 6.3 kbit/s frame
        const auto* bytes = static_cast<const uint8_t*>(data);
        current->uploaded.emplace_back(bytes, bytes + length);
      }
      current->changed.notify_all();
    };
    devices.stopUpload = [] {
      ++current->stopUploads;
      if (current->whileAsking) current->whileAsking();
    };
  }
  ~ChatRig() { current = nullptr; }

  int talk(const std::vector<int16_t>& samples) {
    KR_Frame f{};
    f.data[0] = reinterpret_cast<uint8_t*>(const_cast<int16_t*>(samples.data()));
    f.linesize[0] = int(samples.size() * 2);
    f.samples = int(samples.size());
    f.format = 1;
    return callback(callbackContext, &f);
  }

  template <class Pred>
  bool waitUntil(Pred pred) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(30), pred);
  }
};

const std::vector<uint8_t> kMark = {0x03};

std::vector<int16_t> tone(double amplitude, int phase = 0) {
  std::vector<int16_t> s(240);
  for (int i = 0; i < 240; ++i) s[i] = int16_t(amplitude * std::sin(2 * M_PI * 400 * (i + phase) / 8000.0));
  return s;
}

// Raw G.723.1 frames of a tone, and what a plain decoder makes of them.
struct G723 {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<int16_t> decoded;
};

G723 encodeTone(int blocks) {
  G723 out;
  const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_G723_1);
  AVCodecContext* c = avcodec_alloc_context3(enc);
  c->bit_rate = 6300;
  c->sample_rate = 8000;
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&c->ch_layout, 1);
  c->time_base = {1, 8000};
  EXPECT_EQ(avcodec_open2(c, enc, nullptr), 0);
  AVFrame* f = av_frame_alloc();
  f->nb_samples = 240;
  f->format = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&f->ch_layout, 1);
  av_frame_get_buffer(f, 0);
  AVPacket* p = av_packet_alloc();
  for (int b = 0; b < blocks; ++b) {
    auto s = tone(8000, b * 240);
    av_frame_make_writable(f);
    std::memcpy(f->data[0], s.data(), 480);
    avcodec_send_frame(c, f);
    while (avcodec_receive_packet(c, p) == 0) {
      out.frames.emplace_back(p->data, p->data + p->size);
      av_packet_unref(p);
    }
  }
  const AVCodec* dec = avcodec_find_decoder(AV_CODEC_ID_G723_1);
  AVCodecContext* d = avcodec_alloc_context3(dec);
  d->sample_rate = 8000;
  av_channel_layout_default(&d->ch_layout, 1);
  avcodec_open2(d, dec, nullptr);
  AVFrame* o = av_frame_alloc();
  for (auto& frame : out.frames) {
    av_new_packet(p, int(frame.size()));
    std::memcpy(p->data, frame.data(), frame.size());
    avcodec_send_packet(d, p);
    av_packet_unref(p);
    while (avcodec_receive_frame(d, o) == 0) {
      auto* s = reinterpret_cast<int16_t*>(o->data[0]);
      out.decoded.insert(out.decoded.end(), s, s + o->nb_samples);
    }
  }
  av_frame_free(&o);
  av_frame_free(&f);
  av_packet_free(&p);
  avcodec_free_context(&c);
  avcodec_free_context(&d);
  return out;
}

}  // namespace

TEST(TalkLevel, FixedVectors) {
  std::vector<int16_t> zeros(240, 0), impulse(240, 0), small(240, 0);
  impulse[0] = 8192;
  small[0] = 64;
  // An impulse spreads over the 128 entries the transform's stages reach.
  EXPECT_NEAR(kestrap::talkLevel(impulse.data(), 240), 20 * std::log(128.0), 1e-9);
  EXPECT_NEAR(kestrap::talkLevel(small.data(), 240), 0.0, 1e-9);
  EXPECT_EQ(kestrap::talkLevel(zeros.data(), 240), kestrap::kSilentLevel);
  EXPECT_TRUE(std::isfinite(kestrap::kSilentLevel));
  auto loud = tone(8000), quiet = tone(20);
  EXPECT_GT(kestrap::talkLevel(loud.data(), 240), 50.0);
  EXPECT_LT(kestrap::talkLevel(quiet.data(), 240), 50.0);
}

TEST(TalkLevel, MeanFoldsEvery133Blocks) {
  kestrap::TalkMean mean;
  for (int i = 0; i < 133; ++i) mean.add(100.0);
  EXPECT_DOUBLE_EQ(mean.mean(), 100.0);
  // The 134th block weighs as much as all the earlier ones together.
  EXPECT_DOUBLE_EQ(mean.add(0.0), 50.0);
  EXPECT_DOUBLE_EQ(mean.add(0.0), 100.0 / 3);
  kestrap::TalkMean silent;
  silent.add(kestrap::kSilentLevel);
  EXPECT_TRUE(std::isfinite(silent.add(60.0)));
}

TEST(GroupChat, AnnouncementTypesAndTheForbiddenList) {
  LogCapture log;
  ChatRig rig;
  KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
  ASSERT_NE(chat, nullptr);
  const KR_GroupChatOps& o = chat->ops;
  EXPECT_EQ(o.FF_chatEnterRoom(chat), 0);
  const uint8_t data[24] = {};
  struct Step {
    const char* name;
    int type;
    int user;
    int result;
  } steps[] = {
      {"audio before talking", 0, 11, -1},
      {"start 11", 1, 11, 0},
      {"start 11 again", 1, 11, 0},
      {"start 12", 1, 12, 0},
      {"start 13", 1, 13, 0},
      {"start 14", 1, 14, 0},
      {"start 15", 1, 15, 0},
      {"a sixth talker", 1, 16, -1},
      {"audio of 12", 0, 12, 0},
      {"stop unknown", 2, 99, -1},
      {"stop 15", 2, 15, 0},
      {"sixth now fits", 1, 16, 0},
      {"unknown type", 7, 11, -1},
      {"all stop", 3, 0, 0},
      {"audio after all stop", 0, 12, -1},
  };
  for (const Step& s : steps) EXPECT_EQ(o.FF_chatPushData(chat, s.type, s.user, data, 24), s.result) << s.name;
  EXPECT_EQ(log.count("##Talk error type==2 uid=99"), 1);

  EXPECT_EQ(o.FF_chatPushData(chat, 1, 21, nullptr, 0), 0);
  EXPECT_EQ(o.FF_charForbidAudio(chat, 0, 21), 0);
  EXPECT_EQ(o.FF_chatPushData(chat, 0, 21, data, 24), -1);
  EXPECT_EQ(o.FF_charForbidAudio(chat, 1, 21), 0);
  EXPECT_EQ(o.FF_chatPushData(chat, 0, 21, data, 24), 0);
  EXPECT_EQ(o.FF_charForbidAudio(chat, 1, 21), -1);  // not forbidden any more
  for (int u : {31, 32, 33, 34}) EXPECT_EQ(o.FF_charForbidAudio(chat, 0, u), 0);
  EXPECT_EQ(o.FF_charForbidAudio(chat, 0, 35), -1);  // the list is full
  EXPECT_EQ(o.FF_charForbidAudio(chat, 5, 31), -1);
  EXPECT_EQ(o.FF_chatLeaveRoom(chat), 0);
  EXPECT_EQ(o.FF_charForbidAudio(chat, 1, 31), -1);  // leaving empties the list
  EXPECT_EQ(o.FF_chatDestroy(chat), 0);
}

TEST(GroupChat, MoreThanTenQueuedPacketsAreDropped) {
  LogCapture log;
  ChatRig rig;
  KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
  ASSERT_NE(chat, nullptr);
  G723 g = encodeTone(30);
  chat->ops.FF_chatEnterRoom(chat);
  chat->ops.FF_chatPushData(chat, 1, 7, nullptr, 0);
  {
    std::unique_lock<std::mutex> stall(rig.gate);
    // The slot thread takes the first packet and stalls on the playback with it.
    chat->ops.FF_chatPushData(chat, 0, 7, kMark.data(), 1);
    chat->ops.FF_chatPushData(chat, 0, 7, g.frames[0].data(), int(g.frames[0].size()));
    for (int i = 1; i < 30; ++i)
      EXPECT_EQ(chat->ops.FF_chatPushData(chat, 0, 7, g.frames[i].data(), int(g.frames[i].size())), 0);
  }
  EXPECT_GE(log.count("##[7]push pcm queue is too long"), 30 - 1 - 11 - 1);
  EXPECT_EQ(chat->ops.FF_chatDestroy(chat), 0);
}

TEST(GroupChat, FiveTalkersPlayWhatAPlainDecoderMakes) {
  ChatRig rig;
  int baseline = threadCount();
  KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
  ASSERT_NE(chat, nullptr);
  G723 g = encodeTone(8);
  chat->ops.FF_chatEnterRoom(chat);
  for (int u = 1; u <= 5; ++u) {
    chat->ops.FF_chatPushData(chat, 1, u, nullptr, 0);
    EXPECT_EQ(chat->ops.FF_chatPushData(chat, 0, u, kMark.data(), 1), 0);
  }
  for (const auto& frame : g.frames)
    for (int u = 1; u <= 5; ++u) EXPECT_EQ(chat->ops.FF_chatPushData(chat, 0, u, frame.data(), int(frame.size())), 0);
  EXPECT_TRUE(rig.waitUntil([&] {
    if (rig.playbacks.size() < 5) return false;
    for (auto& p : rig.playbacks)
      if (p->played.size() < g.decoded.size()) return false;
    return true;
  }));
  {
    std::lock_guard<std::mutex> hold(rig.lock);
    for (auto& p : rig.playbacks) EXPECT_EQ(p->played, g.decoded);
  }
  EXPECT_EQ(chat->ops.FF_chatDestroy(chat), 0);
  EXPECT_TRUE(threadsBackTo(baseline));
}

TEST(GroupChat, LocalTalkerStartsUploadsAndGivesWayInAFullRoom) {
  LogCapture log;
  ChatRig rig;
  KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
  ASSERT_NE(chat, nullptr);
  const KR_GroupChatOps& o = chat->ops;
  o.FF_chatEnterRoom(chat);
  EXPECT_EQ(o.FF_chat_start_speaker(chat), -1);  // no capture yet
  EXPECT_EQ(o.FF_chat_create_speaker(chat, nullptr), 0);
  EXPECT_EQ(o.FF_chat_create_speaker(chat, nullptr), 0);
  EXPECT_EQ(log.count("##FF_chat_create_speaker failed,not to destroy"), 1);
  auto loud = tone(8000), quiet = tone(2);
  EXPECT_EQ(rig.talk(loud), 0);  // not started: ignored
  EXPECT_EQ(rig.registers, 0);
  EXPECT_EQ(o.FF_chat_start_speaker(chat), 0);
  EXPECT_EQ(o.FF_chat_start_speaker(chat), -1);

  rig.allowTalk = -1;
  EXPECT_EQ(rig.talk(loud), -1);  // the caller says no
  rig.allowTalk = 0;
  EXPECT_EQ(rig.talk(std::vector<int16_t>(160)), -1);  // not one encoder frame
  EXPECT_EQ(rig.talk(loud), 0);
  EXPECT_EQ(rig.registers, 1);
  ASSERT_EQ(rig.registered.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(rig.registered), std::vector<uint8_t>(4, 0xff));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.talk(loud), 0);
  EXPECT_TRUE(rig.waitUntil([&] { return rig.uploads >= 4; }));

  // Four others join: the room is full, a loud talker stays.
  for (int u = 1; u <= 4; ++u) EXPECT_EQ(o.FF_chatPushData(chat, 1, u, nullptr, 0), 0);
  EXPECT_EQ(o.FF_chatPushData(chat, 1, 9, nullptr, 0), -1);
  EXPECT_EQ(rig.talk(loud), 0);
  EXPECT_EQ(log.count("I can't stop talk"), 1);
  // Quiet blocks pull the mean down until it falls below 50 and the local talker gives way.
  int quietBlocks = 0;
  while (rig.talk(quiet) == 0 && quietBlocks < 200) ++quietBlocks;
  EXPECT_GT(quietBlocks, 0);
  EXPECT_LT(quietBlocks, 200);
  EXPECT_EQ(rig.stopUploads, 1);
  EXPECT_EQ(rig.talkEnds, 1);
  EXPECT_EQ(log.count("I stop talk db is"), 1);
  // The freed place goes to a fifth remote talker; the local user cannot start again.
  EXPECT_EQ(o.FF_chatPushData(chat, 1, 9, nullptr, 0), 0);
  EXPECT_EQ(rig.talk(loud), -1);
  EXPECT_EQ(rig.registers, 1);

  EXPECT_EQ(o.FF_chat_stop_speaker(chat), 0);
  EXPECT_EQ(o.FF_chat_stop_speaker(chat), -1);
  EXPECT_EQ(o.FF_chat_destroy_speaker(chat), 0);
  EXPECT_EQ(o.FF_chat_destroy_speaker(chat), -1);
  EXPECT_EQ(o.FF_chatDestroy(chat), 0);
}

// The upload's register and stop wait for the relay's answers, which the network thread reads
// after it handed in the room's announcements: an announcement that arrives meanwhile is taken
// at once. It waited for the chat's lock, and the answer for it, until the request timed out.
TEST(GroupChat, AnnouncementsArriveWhileTheUploadIsRegisteredOrStopped) {
  ChatRig rig;
  KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
  ASSERT_NE(chat, nullptr);
  const KR_GroupChatOps& o = chat->ops;
  o.FF_chatEnterRoom(chat);
  ASSERT_EQ(o.FF_chat_create_speaker(chat, nullptr), 0);
  ASSERT_EQ(o.FF_chat_start_speaker(chat), 0);
  std::vector<std::future<int>> announcements;
  std::vector<bool> taken;
  rig.whileAsking = [&] {
    const int user = int(announcements.size()) + 1;
    announcements.push_back(
        std::async(std::launch::async, [&o, chat, user] { return o.FF_chatPushData(chat, 1, user, nullptr, 0); }));
    taken.push_back(announcements.back().wait_for(std::chrono::seconds(20)) == std::future_status::ready);
  };
  EXPECT_EQ(rig.talk(tone(8000)), 0);
  EXPECT_EQ(rig.registers, 1);
  EXPECT_EQ(o.FF_chat_stop_speaker(chat), 0);
  EXPECT_EQ(rig.stopUploads, 1);
  EXPECT_EQ(taken, (std::vector<bool>{true, true})) << "each announcement was taken while the request waited";
  rig.whileAsking = nullptr;
  for (auto& announcement : announcements) EXPECT_EQ(announcement.get(), 0);
  EXPECT_EQ(o.FF_chat_destroy_speaker(chat), 0);
  EXPECT_EQ(o.FF_chatDestroy(chat), 0);
}

// A listener who joins while the speaker talks: the frames in the middle of the stream would
// decode into loud noise within half a second, so the slot plays nothing until the speaker's
// encoder starts afresh (asked when someone begins listening) and then plays the tone.
TEST(GroupChat, AListenerJoiningATalkWaitsForTheSpeakersFreshStart) {
  ChatRig rig;
  KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
  ASSERT_NE(chat, nullptr);
  const KR_GroupChatOps& o = chat->ops;
  o.FF_chatEnterRoom(chat);
  o.FF_chat_create_speaker(chat, nullptr);
  o.FF_chat_start_speaker(chat);
  int phase = 0;
  const auto speak = [&](int blocks) {
    const int before = rig.uploads;
    for (int b = 0; b < blocks; ++b, phase += 240) EXPECT_EQ(rig.talk(tone(8000, phase)), 0);
    EXPECT_TRUE(rig.waitUntil([&] { return rig.uploads >= before + blocks; }));
  };
  // Bob's client (talker 7 here) is given the speaker's packets from one on.
  size_t given = 0;
  const auto give = [&](size_t from) {
    std::vector<std::vector<uint8_t>> packets;
    {
      std::lock_guard<std::mutex> hold(rig.lock);
      packets.assign(rig.uploaded.begin() + long(from), rig.uploaded.end());
      given = rig.uploaded.size();
    }
    // Paced as the network would bring them: a slot keeps at most ten.
    for (const auto& packet : packets) {
      EXPECT_EQ(o.FF_chatPushData(chat, 0, 7, packet.data(), int(packet.size())), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  speak(41);
  {
    std::lock_guard<std::mutex> hold(rig.lock);
    ASSERT_EQ(rig.uploaded.size(), 42u);
    EXPECT_EQ(rig.uploaded[0], kMark) << "a talk starts marked";
    EXPECT_EQ(rig.uploaded[1].size(), 24u);
  }
  // He joins in the middle of the talk: 600 ms of it would turn into noise after 450.
  o.FF_chatPushData(chat, 1, 7, nullptr, 0);
  give(22);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  {
    std::lock_guard<std::mutex> hold(rig.lock);
    for (auto& p : rig.playbacks) EXPECT_TRUE(p->played.empty()) << "nothing from the middle of the talk";
  }
  // The room tells the speaker someone listens: his next frame starts afresh, marked.
  EXPECT_EQ(o.FF_chat_restart_speaker(chat), 0);
  speak(60);
  {
    std::lock_guard<std::mutex> hold(rig.lock);
    EXPECT_EQ(rig.uploaded[given], kMark);
  }
  give(given);
  std::vector<int16_t> played;
  EXPECT_TRUE(rig.waitUntil([&] {
    for (auto& p : rig.playbacks)
      if (p->played.size() >= 60 * 240) played = p->played;
    return !played.empty();
  }));
  // Every 30 ms of it is as loud as the tone (about 5700), never the noise (about 28000).
  for (size_t at = 0; at + 240 <= played.size(); at += 240) {
    double energy = 0;
    for (size_t i = at; i < at + 240; ++i) energy += double(played[i]) * played[i];
    EXPECT_LT(std::sqrt(energy / 240), 9000.0) << "at " << at / 8 << " ms";
  }
  EXPECT_EQ(o.FF_chatDestroy(chat), 0);
}

TEST(GroupChat, TwoHundredCreateDestroyCyclesEndEveryThread) {
  int baseline = threadCount();
  for (int i = 0; i < 200; ++i) {
    ChatRig rig;
    KR_GroupChat* chat = KR_createGroupChat(&rig.devices);
    ASSERT_NE(chat, nullptr);
    if (i % 2) {
      chat->ops.FF_chat_create_speaker(chat, nullptr);
      chat->ops.FF_chat_start_speaker(chat);
    }
    ASSERT_EQ(chat->ops.FF_chatDestroy(chat), 0);
    EXPECT_EQ(rig.captureDestroys, i % 2);
  }
  EXPECT_TRUE(threadsBackTo(baseline));
}
