/*
 * Runs a voice chat room over G.723.1 at 8000 Hz mono. Announcements and packets enter through
 * pushData, which files each remote talker's packets in a slot; that slot's thread decodes them
 * and hands blocks to the playback device. In the other direction the capture callback talkDetect
 * asks for permission to talk and queues blocks, and encodeThread encodes and uploads them. lock_
 * guards the talker count, slot owners and forbidden list, which these paths share. A one-byte
 * restart mark in the stream tells a listener's slot to begin with a fresh decoder.
 */
#include "group_chat.h"

#include <algorithm>
#include <cstring>

#include "log.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace kestrap {
namespace {
// destroy waits for kSlotEnded, so a slot that failed must reach that state too, after its stop
// has been asked.
enum SlotState { kSlotRunning = 0, kSlotFailed = -1, kSlotStopAsked = 2, kSlotEnded = 3 };
enum LocalState { kLocalCreated = 0, kLocalStarted = 1, kLocalStopped = 2 };
}  // namespace

// The devices table is kept by pointer and must outlive the chat. Decoders and encoder are all
// made before a thread starts, so a failure here has no threads to wait for.
GroupChat* GroupChat::create(KR_ChatDevices* devices) {
  klog(AV_LOG_INFO, "KR_createGroupChat enter\n");
  if (!devices) return nullptr;
  std::unique_ptr<GroupChat> chat(new GroupChat);
  chat->devices_ = devices;
  for (auto& slot : chat->slots_) {
    slot = std::make_unique<Slot>();
    slot->decoder = makeDecoder();
    if (!slot->decoder) {
      klog(AV_LOG_ERROR, "##chat create player failed\n");
      // destroy deletes the object itself, so the unique_ptr has to let go first.
      chat.release()->destroy();
      return nullptr;
    }
  }
  if (!chat->openEncoder()) {
    chat.release()->destroy();
    return nullptr;
  }
  for (auto& slot : chat->slots_) {
    Slot* s = slot.get();
    s->worker.start("audios decode", [raw = chat.get(), s] { raw->slotThread(*s); });
  }
  chat->encodeWorker_.start("audios decode", [raw = chat.get()] { raw->encodeThread(); });
  chat->fillOps();
  klog(AV_LOG_INFO, "KR_createGroupChat leave\n");
  return chat.release();
}

GroupChat::~GroupChat() = default;

CodecPtr GroupChat::makeDecoder() {
  CodecPtr decoder = openDecoder(nullptr, AV_CODEC_ID_G723_1);
  if (!decoder) return decoder;
  decoder->sample_rate = 8000;
  av_channel_layout_default(&decoder->ch_layout, 1);
  if (avcodec_open2(decoder.get(), decoder->codec, nullptr) < 0) decoder.reset();
  return decoder;
}

// Called by create before encodeThread starts and afterwards only by that thread, so encoder_
// needs no lock.
bool GroupChat::openEncoder() {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_G723_1);
  if (!codec) {
    klog(AV_LOG_ERROR, "Codec not found\n");
    return false;
  }
  klog(AV_LOG_ERROR, "codec name=%s\n", codec->name);
  encoder_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = encoder_.get();
  c->bit_rate = 6300;
  c->sample_rate = 8000;
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&c->ch_layout, 1);
  c->time_base = {1, 1000000};
  if (avcodec_open2(c, codec, nullptr) < 0) {
    klog(AV_LOG_ERROR, "Could not open codec\n");
    return false;
  }
  if (encoderFrame_) return true;  // a restart: the frame fits the same codec
  // G.723.1 frames hold 240 samples, 30 ms at 8000 Hz; the capture is asked for blocks of this
  // size, so one block fills one encoder frame.
  frameSamples_ = c->frame_size;
  encoderFrame_ = makeFrame();
  encoderFrame_->nb_samples = c->frame_size;
  encoderFrame_->format = c->sample_fmt;
  av_channel_layout_copy(&encoderFrame_->ch_layout, &c->ch_layout);
  klog(AV_LOG_ERROR, "nb_samples %d\n", c->frame_size);
  if (av_frame_get_buffer(encoderFrame_.get(), 0) < 0) {
    klog(AV_LOG_ERROR, "Could not setup audio frame\n");
    return false;
  }
  klog(AV_LOG_ERROR, "init_audio_encode ok\n");
  return true;
}

// Each entry returns -1 when of(c) yields null.
void GroupChat::fillOps() {
  KR_GroupChatOps& o = shell_.face.ops;
  o.FF_chatEnterRoom = [](KR_GroupChat* c) {
    return of(c) ? of(c)->enterRoom("FF_chatEnterRoom enter\n", "FF_chatEnterRoom leave\n") : -1;
  };
  o.FF_chatLeaveRoom = [](KR_GroupChat* c) {
    return of(c) ? of(c)->enterRoom("FF_chatLeaveRoom enter\n", "FF_chatLeaveRoom leave\n") : -1;
  };
  o.FF_chatDestroy = [](KR_GroupChat* c) { return of(c) ? of(c)->destroy() : -1; };
  o.FF_chatPushData = [](KR_GroupChat* c, int type, int userId, const void* data, int length) {
    return of(c) ? of(c)->pushData(type, userId, data, length) : -1;
  };
  o.FF_chat_create_speaker = [](KR_GroupChat* c, const void* guid) { return of(c) ? of(c)->createSpeaker(guid) : -1; };
  o.FF_chat_start_speaker = [](KR_GroupChat* c) { return of(c) ? of(c)->startSpeaker() : -1; };
  o.FF_chat_stop_speaker = [](KR_GroupChat* c) { return of(c) ? of(c)->stopSpeaker() : -1; };
  o.FF_charForbidAudio = [](KR_GroupChat* c, int action, int userId) {
    return of(c) ? of(c)->forbid(action, userId) : -1;
  };
  o.FF_chat_destroy_speaker = [](KR_GroupChat* c) { return of(c) ? of(c)->destroySpeaker() : -1; };
  o.FF_chat_restart_speaker = [](KR_GroupChat* c) { return of(c) ? of(c)->restartSpeaker() : -1; };
}

// Entering and leaving do the same reset and differ only in the log text: no talkers, no forbidden
// users, each slot free (userId -1).
int GroupChat::enterRoom(const char* enter, const char* leave) {
  klog(AV_LOG_INFO, "%s", enter);
  {
    std::lock_guard<std::mutex> hold(lock_);
    talkerCount_ = 0;
    forbiddenCount_ = 0;
    for (auto& slot : slots_) slot->userId = -1;
    forbidden_.fill(-1);
  }
  klog(AV_LOG_INFO, "%s", leave);
  return 0;
}

// -1 marks a free slot, so slotOf(-1) finds one to take; callers that look for a user must rule
// out -1 themselves. The caller holds lock_.
GroupChat::Slot* GroupChat::slotOf(int userId) {
  for (auto& slot : slots_)
    if (slot->userId == userId) return slot.get();
  return nullptr;
}

// The caller holds lock_, which also keeps slotThread from destroying the playback during the
// flush. Queued packets are dropped so that the slot's next owner does not inherit them.
void GroupChat::freeSlot(Slot& slot) {
  while (slot.packets.pop()) {
  }
  if (void* playback = slot.playback.load(); playback && slot.state.get() == kSlotRunning)
    devices_->playbackFlush(playback);
  slot.userId = -1;
}

// Type 0 is a user's audio packet, 1 a user starting to talk, 2 a user stopping, and 3 frees all
// slots at once.
int GroupChat::pushData(int type, int userId, const void* data, int length) {
  std::lock_guard<std::mutex> hold(lock_);
  switch (type) {
    case 0: {
      Slot* slot = slotOf(userId);
      if (!slot || userId == -1 || !data || length <= 0) return -1;
      if (std::find(forbidden_.begin(), forbidden_.end(), userId) != forbidden_.end()) return -1;
      // A full queue drops the new packet and still reports success.
      if (slot->packets.length() > kMaxSlotPackets) {
        klog(AV_LOG_ERROR, "##[%d]push pcm queue is too long\n", userId);
        return 0;
      }
      const auto* bytes = static_cast<const uint8_t*>(data);
      slot->packets.push(std::vector<uint8_t>(bytes, bytes + length));
      return 0;
    }
    case 1: {
      // The count covers the local talker as well as the taken slots.
      if (talkerCount_ >= kSpeakerSlots) return -1;
      if (slotOf(userId)) return 0;
      Slot* free = userId == -1 ? nullptr : slotOf(-1);
      if (!free) {
        klog(AV_LOG_ERROR, "##Talk error type==0 uid=%d\n", userId);
        return -1;
      }
      free->userId = userId;
      // slotThread skips this talker's packets until a restart mark arrives, because a decoder has
      // to start together with the encoder that feeds it.
      free->waitingMark = true;
      ++talkerCount_;
      klog(AV_LOG_ERROR, "#case1-------------room isn't full ,user[%d] talk all-talker=%d\n", userId, talkerCount_);
      return 0;
    }
    case 2: {
      Slot* slot = userId == -1 ? nullptr : slotOf(userId);
      if (!slot) {
        klog(AV_LOG_ERROR, "##Talk error type==2 uid=%d\n", userId);
        return -1;
      }
      freeSlot(*slot);
      --talkerCount_;
      klog(AV_LOG_ERROR, "#---------------------user[%d] stop talk,other people known all-talker=%d\n", userId,
           talkerCount_);
      return 0;
    }
    case 3:
      for (auto& slot : slots_) freeSlot(*slot);
      // The local talker, if any, still talks: it is counted again.
      talkerCount_ = talking_ ? 1 : 0;
      klog(AV_LOG_ERROR, "#---------------------user[%d] remove talk,other people known all-talker=%d\n", userId, 0);
      return 0;
  }
  return -1;
}

int GroupChat::forbid(int action, int userId) {
  klog(AV_LOG_INFO, "FF_charForbidAudio enter\n");
  std::lock_guard<std::mutex> hold(lock_);
  // The count is checked first because the search result is written without comparing it to end().
  // Forbidding only blocks pushData's type 0; the user keeps the slot.
  if (action == 0 && forbiddenCount_ < kForbiddenEntries) {
    *std::find(forbidden_.begin(), forbidden_.end(), -1) = userId;
    ++forbiddenCount_;
    klog(AV_LOG_INFO, "%d is Forbiden Audio\n", userId);
    return 0;
  }
  auto entry = std::find(forbidden_.begin(), forbidden_.end(), userId);
  if (action == 1 && userId != -1 && entry != forbidden_.end()) {
    *entry = -1;
    --forbiddenCount_;
    klog(AV_LOG_INFO, "%d is Allow Audio\n", userId);
    return 0;
  }
  klog(AV_LOG_INFO, "FF_charForbidAudio leave\n");
  return -1;
}

int GroupChat::createSpeaker(const void* guid) {
  klog(AV_LOG_INFO, "FF_chat_create_speaker enter\n");
  if (capture_) {
    klog(AV_LOG_ERROR, "##FF_chat_create_speaker failed,not to destroy\n");
    return 0;
  }
  capture_ = devices_->captureCreate(
      guid, 8000, 1, frameSamples_,
      [](void* context, KR_Frame* block) { return static_cast<GroupChat*>(context)->talkDetect(block); }, this);
  klog(AV_LOG_INFO, "FF_chat_create_speaker leave\n");
  return 0;
}

int GroupChat::startSpeaker() {
  klog(AV_LOG_INFO, "FF_chat_start_speaker enter\n");
  // Needs a capture from createSpeaker; a second start is refused, but starting again after
  // stopSpeaker is allowed.
  if (localState_ == kLocalStarted || !capture_) return -1;
  // Set before the capture starts, because talkDetect ignores blocks in other states.
  localState_ = kLocalStarted;
  devices_->captureStart(capture_);
  klog(AV_LOG_INFO, "FF_chat_start_speaker leave\n");
  return 0;
}

// The caller holds lock_. True means a talk was really given up, and the caller then owes
// endUpload after releasing the lock.
bool GroupChat::leaveLocalTalk() {
  if (!talking_) return false;
  talking_ = false;
  --talkerCount_;
  return true;
}

void GroupChat::endUpload() {
  devices_->stopUpload();
  devices_->talkEnded();
}

int GroupChat::stopSpeaker() {
  klog(AV_LOG_INFO, "FF_chat_stop_speaker enter\n");
  if (localState_ != kLocalStarted) return -1;
  devices_->captureStop(capture_);
  localState_ = kLocalStopped;
  bool ended = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    ended = leaveLocalTalk();
  }
  if (ended) endUpload();
  klog(AV_LOG_INFO, "FF_chat_stop_speaker leave\n");
  return 0;
}

int GroupChat::destroySpeaker() {
  klog(AV_LOG_INFO, "FF_chat_destroy_speaker enter\n");
  if (!capture_) {
    klog(AV_LOG_ERROR, "##FF_chat_destroy_speaker failed,is null\n");
    return -1;
  }
  devices_->captureDestroy(capture_);
  capture_ = nullptr;
  klog(AV_LOG_ERROR, "FF_chat_destroy_speaker leave\n");
  return 0;
}

int GroupChat::restartSpeaker() {
  // Only raises a flag: encodeThread reopens the encoder when the next captured block arrives.
  restart_ = true;
  return 0;
}

// Handles each captured block: claims a talker place if the local user has none, gives it up when
// the room is full and the mean level is low, and otherwise queues the block for encodeThread.
// Blocks that arrive while stopped are ignored with 0; malformed or refused ones give -1.
int GroupChat::talkDetect(KR_Frame* block) {
  // Two bytes per sample: a block of 240 samples needs a linesize of at least 480.
  if (!block || block->samples != frameSamples_ || !block->data[0] || block->linesize[0] < block->samples * 2)
    return -1;
  if (localState_ != kLocalStarted) return 0;
  bool starts = false;
  bool givesWay = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const auto* samples = reinterpret_cast<const int16_t*>(block->data[0]);
    double level = talkLevel(samples, block->samples);
    if (!talking_) {
      if (talkerCount_ >= kSpeakerSlots) return -1;
      // The place is counted only after the request is granted, so a refusal leaves the state
      // unchanged.
      if (devices_->requestTalk(0, 0) != 0) return -1;
      ++talkerCount_;
      talking_ = true;
      starts = true;
      restart_ = true;  // every listener's decoder starts with this talk
      klog(AV_LOG_INFO, "I start talk,db is %lf [%d]\n", level, talkerCount_);
    }
    double mean = mean_.add(level);
    if (talkerCount_ == kSpeakerSlots) {
      // A full room: a quiet local talker gives way to the others.
      if (mean < kGiveWayLevel) {
        givesWay = leaveLocalTalk();
        klog(AV_LOG_INFO, "I stop talk db is %lf [%d]\n", mean, talkerCount_);
      } else {
        klog(AV_LOG_INFO, "I can't stop talk db is %lf\n", mean);
      }
    }
  }
  // The upload's requests wait for the network's answers, which come through the thread that
  // hands in the room's announcements (pushData): that thread must not find the lock held.
  if (starts) {
    const int32_t anyConfig = -1;
    // Comes before the block is queued, so this talk's first block cannot be encoded ahead of the
    // registration.
    devices_->registerUpload(&anyConfig, 4);
  }
  if (givesWay) {
    endUpload();
    return -1;
  }
  blocks_.withItems([&](std::deque<std::vector<uint8_t>>& items) {
    // Here the oldest block goes when the queue is full, unlike pushData, which refuses the newest
    // packet.
    if (int(items.size()) >= kMaxSlotPackets * 10) items.pop_front();
    items.emplace_back(block->data[0], block->data[0] + block->samples * 2);
  });
  return 0;
}

void GroupChat::slotThread(Slot& slot) {
  // The device gets the addresses of channels and sampleRate; playFrame later matches decoded
  // frames against these two fields.
  slot.playback = devices_->playbackCreate(&slot.channels, &slot.sampleRate, devices_->window, devices_->deviceName);
  if (!slot.playback.load()) {
    slot.state.set(kSlotFailed);
    klog(AV_LOG_INFO, "[--player_decoder_audio-- chat player  fail to create\n");
  } else if (devices_->playbackStart(slot.playback) != 0) {
    slot.state.set(kSlotFailed);
    void* playback;
    {
      // The pointer is taken out under lock_ so that freeSlot cannot flush a playback that is
      // about to be destroyed.
      std::lock_guard<std::mutex> hold(lock_);
      playback = slot.playback.exchange(nullptr);
    }
    devices_->playbackDestroy(playback);
    klog(AV_LOG_INFO, "[--player_decoder_audio-- chat player  fail to start\n");
  }
  if (slot.state.get() == kSlotFailed) {
    // Stays unused; waits only to be ended with the chat.
    slot.state.waitFor([](int s) { return s == kSlotStopAsked; }, std::chrono::hours(24 * 365));
  } else {
    klog(AV_LOG_INFO, "[--player_decoder_audio-- chat player enter\n");
    FramePtr frame = makeFrame();
    PacketPtr packet(av_packet_alloc());
    while (slot.state.get() != kSlotStopAsked) {
      // The 20 ms limit lets the loop notice a stop request while no packets come.
      std::optional<std::vector<uint8_t>> data = slot.packets.popWait(std::chrono::milliseconds(20));
      if (!data) continue;
      if (data->size() == 1 && (*data)[0] == kRestartMark) {
        // If no fresh decoder can be made, the old one goes on and the talker is still let
        // through.
        if (CodecPtr fresh = makeDecoder()) slot.decoder = std::move(fresh);
        slot.waitingMark = false;
        continue;
      }
      // Joined in the middle of a stream: its frames would decode into noise.
      if (slot.waitingMark) continue;
      PacketPtr p = makePacket(data->data(), int(data->size()), AV_NOPTS_VALUE, AV_NOPTS_VALUE, false);
      int frames =
          p ? decodePacket(slot.decoder.get(), p.get(), frame.get(), [&](AVFrame* f) { playFrame(slot, f); }) : -1;
      if (frames <= 0) klog(AV_LOG_ERROR, "--player_decoder_audio--  Decode audio failed\n");
    }
    klog(AV_LOG_ERROR, "[--player_decoder_audio-- chat player exit main loop\n");
    void* playback;
    {
      std::lock_guard<std::mutex> hold(lock_);
      playback = slot.playback.exchange(nullptr);
    }
    devices_->playbackStop(playback);
    devices_->playbackDestroy(playback);
  }
  slot.state.set(kSlotEnded);
  klog(AV_LOG_ERROR, "[chat player destroy\n");
}

// A block from getBlock is given back on either path: through pushBlock, or through freeBlock when
// no resampler can be made.
void GroupChat::playFrame(Slot& slot, const AVFrame* frame) {
  KR_AudioBlock* block = devices_->getBlock(slot.playback, frame->nb_samples);
  if (!block) return;
  auto* out = static_cast<uint8_t*>(block->data);
  // The block's size is what its provider gave it room for.
  int capacity = block->data ? block->size : 0;
  // Once a resampler exists, later frames all go through it, even matching ones, so samples it
  // still buffers keep their order.
  if (frame->format == AV_SAMPLE_FMT_S16 && frame->ch_layout.nb_channels == slot.channels &&
      frame->sample_rate == slot.sampleRate && !slot.resampler) {
    block->fill = copyPcm(frame, out, capacity);
    klog(AV_LOG_ERROR, "#3 pcm-size(copy)=%u\n", unsigned(block->size));
  } else {
    if (!slot.resampler) {
      klog(AV_LOG_ERROR, "Formate change!\n");
      slot.resampler = makeResampler(frame->ch_layout, AVSampleFormat(frame->format), frame->sample_rate, slot.channels,
                                     AV_SAMPLE_FMT_S16, slot.sampleRate);
    }
    if (!slot.resampler) {
      klog(AV_LOG_ERROR, "Cannot create sample rels!\n");
      devices_->freeBlock(slot.playback, block);
      return;
    }
    block->fill = resampleInto(slot.resampler.get(), frame, out, capacity, slot.channels, AV_SAMPLE_FMT_S16);
  }
  devices_->pushBlock(slot.playback, block);
}

void GroupChat::encodeThread() {
  int delayed = 0;
  while (ending_.get() == 0) {
    std::optional<std::vector<uint8_t>> block = blocks_.popWait(std::chrono::milliseconds(30));
    if (!block) continue;
    // Checked only with a block in hand, so the mark goes out after the encoder has been reopened
    // and just before the audio it applies to.
    if (restart_.exchange(false)) {
      if (!openEncoder()) {
        klog(AV_LOG_ERROR, "Could not restart the encoder\n");
        break;
      }
      devices_->upload(&kRestartMark, 1);
    }
    // The encoder may still hold a reference to the buffer from the previous frame.
    if (av_frame_make_writable(encoderFrame_.get()) < 0) continue;
    // Silence fills the rest when a block is shorter than the frame.
    std::memset(encoderFrame_->data[0], 0, size_t(encoderFrame_->nb_samples) * 2);
    std::memcpy(encoderFrame_->data[0], block->data(), std::min(block->size(), size_t(encoderFrame_->nb_samples) * 2));
    int packets = encodeFrame(encoder_.get(), encoderFrame_.get(), encoderPacket_.get(),
                              [&](AVPacket* p) { devices_->upload(p->data, p->size); });
    // An error ends encoding for the life of the chat; the thread then idles below until destroy
    // sets ending_.
    if (packets < 0) {
      klog(AV_LOG_ERROR, "Error encoding audio frame\n");
      break;
    }
    if (packets == 0) klog(AV_LOG_INFO, "################Audio delay %d\n", ++delayed);
  }
  while (ending_.get() == 0) sleepMs(20);
}

// Deletes the object on success, so the caller must not touch the pointer after a 0. Slots may be
// null and workers not started when create fails halfway, hence the checks.
int GroupChat::destroy() {
  klog(AV_LOG_INFO, "FF_chat_destroy_speaker enter\n");
  // The capture's callback reaches this object: it goes first.
  if (localState_ == kLocalStarted) stopSpeaker();
  if (capture_) destroySpeaker();
  ending_.set(1);
  for (auto& slot : slots_)
    if (slot) slot->state.set(kSlotStopAsked);
  auto ended = [](int s) { return s == kSlotEnded; };
  bool all = true;
  // Each slot gets its own kThreadEndTimeout, so the whole wait can last that long times the
  // number of slots.
  for (auto& slot : slots_)
    if (slot && slot->worker.running()) all &= slot->state.waitFor(ended, kThreadEndTimeout);
  if (!all) {
    klog(AV_LOG_ERROR, "FF_chatDestroy leave *****error***********!\n");
    // A thread that did not end in time may still use this object, so the object is left undeleted
    // and -1 is returned.
    for (auto& slot : slots_)
      if (slot) slot->worker.abandon();
    encodeWorker_.abandon();
    return -1;
  }
  for (auto& slot : slots_)
    if (slot) slot->worker.join();
  encodeWorker_.join();
  delete this;
  return 0;
}

}  // namespace kestrap
