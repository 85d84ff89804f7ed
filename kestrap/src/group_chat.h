// The voice group chat: up to five remote talkers decoded with G.723.1 into the caller's
// playbacks, and the local talker encoded and uploaded while the room lets them talk.
//
// A G.723.1 frame is decoded from the state the frames before it left, and the codec's pitch
// loop amplifies a difference between the encoder's state and the decoder's: a decoder that
// joins a running stream plays it for about half a second and then drifts into loud noise. So
// the local encoder starts afresh whenever a talk begins or someone begins listening, and says
// so with a restart mark ahead of the next frame; a talker's slot decodes only from a mark on,
// with a fresh decoder, and plays nothing before it.
//
// Threads: operations on the caller's control thread, FF_chatPushData on the network thread,
// the talk callback on the capture thread; five speaker-slot threads and one encode thread
// of the chat's own. One lock covers the talk bookkeeping (slots, counts, forbidden list,
// talking flag, mean), and no device call that waits for the network is made under it; queues
// carry the audio to the threads. Destroy joins them all.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "av_util.h"
#include "kestrap/kestrap.h"
#include "shell.h"
#include "sync.h"
#include "talk_level.h"

namespace kestrap {

constexpr int kSpeakerSlots = 5;
constexpr int kForbiddenEntries = 4;
constexpr int kMaxSlotPackets = 10;
constexpr int kChatFrameSamples = 240;
constexpr double kGiveWayLevel = 50.0;
// The restart mark: one byte, the codec's "untransmitted frame" type, which the encoder never
// sends as a frame of its own.
constexpr uint8_t kRestartMark = 0x03;

class GroupChat {
 public:
  static GroupChat* create(KR_ChatDevices* devices);
  ~GroupChat();

  KR_GroupChat* face() { return &shell_.face; }
  static GroupChat* of(KR_GroupChat* c) { return Shell<KR_GroupChat, GroupChat>::of(c); }

  int enterRoom(const char* enter, const char* leave);
  int destroy();
  int pushData(int type, int userId, const void* data, int length);
  int createSpeaker(const void* guid);
  int startSpeaker();
  int stopSpeaker();
  int forbid(int action, int userId);
  int destroySpeaker();
  int restartSpeaker();
  int talkDetect(KR_Frame* block);

 private:
  struct Slot {
    StateWord state{0};                   // 0 running, -1 failed to start, 2 stop asked, 3 ended
    int userId = -1;                      // under the chat's lock
    CodecPtr decoder;                     // the slot thread's; made afresh at each restart mark
    std::atomic<bool> waitingMark{true};  // set when the slot is given to a talker
    SyncQueue<std::vector<uint8_t>> packets;
    std::atomic<void*> playback{nullptr};  // cleared under the chat's lock before it goes
    int channels = 0;
    int sampleRate = 0;
    SwrPtr resampler;
    Worker worker;
  };

  GroupChat() = default;
  void fillOps();
  static CodecPtr makeDecoder();
  bool openEncoder();
  void slotThread(Slot& slot);
  void playFrame(Slot& slot, const AVFrame* frame);
  void encodeThread();
  // The local talk ends, under the lock: whether it was talking (its upload then ends with
  // endUpload, outside the lock).
  bool leaveLocalTalk();
  void endUpload();
  void freeSlot(Slot& slot);
  Slot* slotOf(int userId);

  Shell<KR_GroupChat, GroupChat> shell_{{}, this};
  KR_ChatDevices* devices_ = nullptr;
  std::mutex lock_;
  int talkerCount_ = 0;
  std::array<std::unique_ptr<Slot>, kSpeakerSlots> slots_;
  std::array<int, kForbiddenEntries> forbidden_{-1, -1, -1, -1};
  int forbiddenCount_ = 0;

  std::atomic<int> localState_{0};  // 0 created, 1 started, 2 stopped
  bool talking_ = false;            // under the lock
  TalkMean mean_;                   // under the lock
  void* capture_ = nullptr;
  int frameSamples_ = 0;              // the encoder's frame, fixed at creation
  std::atomic<bool> restart_{false};  // the encode thread starts its encoder afresh, marked
  CodecPtr encoder_;                  // the encode thread's once it runs
  FramePtr encoderFrame_;
  PacketPtr encoderPacket_{av_packet_alloc()};
  SyncQueue<std::vector<uint8_t>> blocks_;
  StateWord ending_{0};
  Worker encodeWorker_;
};

}  // namespace kestrap
