/*
 * Replaces the engine's call table with functions that write each call down as a line of text and
 * answer with what the test scripted. Constructing a RecordingEngine installs the table; its plain
 * functions reach that object through one global pointer, so only one may be alive at a time. Most
 * calls are formatted by small helpers and end in record, which logs the line, waits while the
 * function is held, and looks up the result. Created objects are mere addresses, logged as "#1",
 * "#2" and so on. One mutex guards the shared state, and one condition variable wakes both tests
 * waiting for calls and calls being held.
 */
#include "recording_engine.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The table's functions have no object argument, so they find the engine here. It is set only
// while a RecordingEngine exists; calling them outside that time would dereference null.
RecordingEngine* active = nullptr;

// A null pointer gives "0x0". The longest 64-bit value takes 18 characters and a terminator, well
// within the buffer.
std::string hex(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
  return text;
}

// Null and the empty string both come out as "", so the log cannot tell them apart.
std::string quoted(const char* text) { return std::string("\"") + (text != nullptr ? text : "") + "\""; }

RecordingEngine& E() { return RecordingEngine::current(); }

// One call with its arguments, and its scripted result.
int call(const char* function, const std::string& arguments = {}) {
  // The bare name goes along with the full line because holds and results can be keyed by it.
  // Without arguments the line is the name itself, with no trailing space.
  return E().record(arguments.empty() ? function : std::string(function) + " " + arguments, function);
}

// The handle's number comes first, then the other arguments, as in "Vy_playerSetVolume #1 50".
int handleCall(const char* function, const void* handle, const std::string& more = {}) {
  return call(function, E().handle(handle) + (more.empty() ? "" : " " + more));
}

// A creator: a new handle unless the scripted result is non-zero.
template <typename Handle>
Handle* create(const char* function, const std::string& arguments) {
  // The call is logged before the outcome is known, and a handle is taken only on success. If the
  // first creation is scripted to fail and the second succeeds, the second gets "#1".
  return call(function, arguments) == 0 ? static_cast<Handle*>(E().newHandle()) : nullptr;
}

int init(int logLevel, Vy_EventCallback event, void* context) {
  // Kept before the call is recorded, so the callback is already available while Vy_init is held,
  // and also when it is scripted to fail.
  E().keepInit(event, context);
  return call("Vy_init", std::to_string(logLevel));
}
int destroyEngine() { return call("Vy_destroy"); }
int serverConnect(int userId, const char* ip, int port) {
  return call("Vy_serverConnect", std::to_string(userId) + " " + ip + " " + std::to_string(port));
}
int serverClose() { return call("Vy_serverClose"); }
int enterRoom(int roomId, int flag) {
  return call("Vy_enterRoom", std::to_string(roomId) + " " + std::to_string(flag));
}
int leaveRoom(int roomId) { return call("Vy_leaveRoom", std::to_string(roomId)); }

Vy_Player* playerCreate(int userId, int* avFlags, void* window, void* window2, void* callback, const char* speaker) {
  // The flags are passed by pointer and logged by value, so avFlags must not be null. Windows and
  // callback are logged as raw addresses, which a test can compare with its own.
  return create<Vy_Player>("Vy_playerCreate", std::to_string(userId) + " " + std::to_string(*avFlags) + " " +
                                                  hex(window) + " " + hex(window2) + " " + hex(callback) + " " +
                                                  quoted(speaker));
}
int playerDestroy(Vy_Player* p) { return handleCall("Vy_playerDestroy", p); }
int playerStart(Vy_Player* p) { return handleCall("Vy_playerStart", p); }
int playerStop(Vy_Player* p) { return handleCall("Vy_playerStop", p); }
int playerStartAudio(Vy_Player* p) { return handleCall("Vy_playerStartAudio", p); }
int playerStopAudio(Vy_Player* p) { return handleCall("Vy_playerStopAudio", p); }
int playerStartVideo(Vy_Player* p) { return handleCall("Vy_playerStartVideo", p); }
int playerStopVideo(Vy_Player* p) { return handleCall("Vy_playerStopVideo", p); }
int playerStartMp4(Vy_Player* p, const char* file) { return handleCall("Vy_playerStartMp4", p, quoted(file)); }
int playerStopMp4(Vy_Player* p) { return handleCall("Vy_playerStopMp4", p); }
int playerReport(Vy_Player* p, const char* file) { return handleCall("Vy_playerReport", p, quoted(file)); }
int playerSetVolume(Vy_Player* p, int percent) { return handleCall("Vy_playerSetVolume", p, std::to_string(percent)); }
int playerSoundState(Vy_Player* p) { return handleCall("Vy_playerSoundState", p); }
int getPlayerStream(int userId) { return call("Vy_getPlayerStream", std::to_string(userId)); }

Vy_Host* hostCreate(void* window, const char* camera, const char* mic, int* fps, int mode) {
  return create<Vy_Host>("Vy_hostCreate", hex(window) + " " + quoted(camera) + " " + quoted(mic) + " " +
                                              std::to_string(*fps) + " " + std::to_string(mode));
}
int hostDestroy(Vy_Host* h, int mode) { return handleCall("Vy_hostDestroy", h, std::to_string(mode)); }
int hostStart(Vy_Host* h) { return handleCall("Vy_hostStart", h); }
int hostStop(Vy_Host* h) { return handleCall("Vy_hostStop", h); }
int hostStartAudio(Vy_Host* h) { return handleCall("Vy_hostStartAudio", h); }
int hostStopAudio(Vy_Host* h) { return handleCall("Vy_hostStopAudio", h); }
int hostStartVideo(Vy_Host* h) { return handleCall("Vy_hostStartVideo", h); }
int hostStopVideo(Vy_Host* h) { return handleCall("Vy_hostStopVideo", h); }
int hostStartPreview(Vy_Host* h) { return handleCall("Vy_hostStartPreview", h); }
int hostStopPreview(Vy_Host* h) { return handleCall("Vy_hostStopPreview", h); }
int hostSetConnectMic(Vy_Host* h, int on) { return handleCall("Vy_hostSetConnectMic", h, std::to_string(on)); }

Vy_GroupChat* groupChatCreate(Vy_RequestTalkCallback requestTalk, Vy_TalkEndedCallback talkEnded, void* window,
                              const char* name) {
  // The callbacks do not appear in the logged line; a test gets them from requestTalk and
  // talkEnded. They are kept even if the creation then fails.
  E().keepGroupCallbacks(requestTalk, talkEnded);
  return create<Vy_GroupChat>("Vy_groupChatCreate", hex(window) + " " + quoted(name));
}
int groupChatDestroy(Vy_GroupChat* g) { return handleCall("Vy_groupChatDestroy", g); }
int groupChatCreateSpeaker(Vy_GroupChat* g, const char* mic) {
  return handleCall("Vy_groupChatCreateSpeaker", g, quoted(mic));
}
int groupChatDestroySpeaker(Vy_GroupChat* g) { return handleCall("Vy_groupChatDestroySpeaker", g); }
int groupChatEnterRoom(Vy_GroupChat* g) { return handleCall("Vy_groupChatEnterRoom", g); }
int groupChatLeaveRoom(Vy_GroupChat* g) { return handleCall("Vy_groupChatLeaveRoom", g); }
int groupChatStartSpeaker(Vy_GroupChat* g) { return handleCall("Vy_groupChatStartSpeaker", g); }
int groupChatStopSpeaker(Vy_GroupChat* g) { return handleCall("Vy_groupChatStopSpeaker", g); }
int groupChatForbidAllowSomebody(Vy_GroupChat* g, int action, int userId) {
  return handleCall("Vy_groupChatForbidAllowSomebody", g, std::to_string(action) + " " + std::to_string(userId));
}
int groupChatAction(int action, int userId) {
  return call("Vy_groupChatAction", std::to_string(action) + " " + std::to_string(userId));
}

int captureList(char** names, int maxCount, int nameSize) {
  return E().listDevices(RecordingEngine::Devices::Capture, "Vy_getAudioMicDeviceList", names, maxCount, nameSize);
}
int playbackList(char** names, int maxCount, int nameSize) {
  return E().listDevices(RecordingEngine::Devices::Playback, "Vy_getAudioSpeakerDeviceList", names, maxCount, nameSize);
}
int playbackDefault(char* name, int nameSize) { return E().defaultSpeaker(name, nameSize); }
int cameraList(char** names, int maxCount, int nameSize) {
  return E().listDevices(RecordingEngine::Devices::Cameras, "Vy_getVideoDeviceList", names, maxCount, nameSize);
}

// The samples themselves are ignored; only their frame count is logged.
Vy_Sound* soundStart(const char* speaker, int channels, int sampleRate, const short*, int frames) {
  return create<Vy_Sound>("Vy_soundStart", quoted(speaker) + " " + std::to_string(channels) + " " +
                                               std::to_string(sampleRate) + " " + std::to_string(frames));
}
int soundStop(Vy_Sound* s) { return handleCall("Vy_soundStop", s); }
// The sample callback and its context are dropped, so a started capture delivers no samples.
Vy_VoiceCapture* voiceCaptureStart(const char* mic, int sampleRate, int samplesPerBlock, Vy_VoiceSamples, void*) {
  return create<Vy_VoiceCapture>(
      "Vy_voiceCaptureStart", quoted(mic) + " " + std::to_string(sampleRate) + " " + std::to_string(samplesPerBlock));
}
int voiceCaptureStop(Vy_VoiceCapture* c) { return handleCall("Vy_voiceCaptureStop", c); }

// Filled by position, so the order must follow the members of VyEngineCalls. Swapping two entries
// of the same signature, such as hostStart and hostStop, would compile and silently log the wrong
// name.
const VyEngineCalls kRecording{
    init,
    destroyEngine,
    serverConnect,
    serverClose,
    enterRoom,
    leaveRoom,
    playerCreate,
    playerDestroy,
    playerStart,
    playerStop,
    playerStartAudio,
    playerStopAudio,
    playerStartVideo,
    playerStopVideo,
    playerStartMp4,
    playerStopMp4,
    playerReport,
    playerSetVolume,
    playerSoundState,
    getPlayerStream,
    hostCreate,
    hostDestroy,
    hostStart,
    hostStop,
    hostStartAudio,
    hostStopAudio,
    hostStartVideo,
    hostStopVideo,
    hostStartPreview,
    hostStopPreview,
    hostSetConnectMic,
    groupChatCreate,
    groupChatDestroy,
    groupChatCreateSpeaker,
    groupChatDestroySpeaker,
    groupChatEnterRoom,
    groupChatLeaveRoom,
    groupChatStartSpeaker,
    groupChatStopSpeaker,
    groupChatForbidAllowSomebody,
    groupChatAction,
    {captureList, playbackList, cameraList, playbackDefault},
    {soundStart, soundStop, voiceCaptureStart, voiceCaptureStop},
};

}  // namespace

RecordingEngine::RecordingEngine() {
  // Set before the table is installed, so that a call coming through the table finds its engine.
  active = this;
  useEngineCalls(&kRecording);
}

RecordingEngine::~RecordingEngine() {
  // Releases all held calls first, so that no thread stays blocked on this object; the table and
  // the pointer then go in the reverse order of the constructor.
  letGo();
  useEngineCalls(nullptr);
  active = nullptr;
}

// Takes the bare function name, not a line with arguments. Later calls of that function are logged
// and then block until letGo.
void RecordingEngine::hold(const std::string& function) {
  std::lock_guard<std::mutex> hold(lock_);
  held_.insert(function);
}

// An empty name releases all held functions, any other name just that one.
void RecordingEngine::letGo(const std::string& function) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (function.empty())
      held_.clear();
    else
      held_.erase(function);
  }
  changed_.notify_all();
}

// Calls already logged count too, so this returns at once if there are enough, and false when the
// limit runs out. As a call is logged before it blocks, a test can hold a function, wait here
// until another thread has entered it, check the state, and then let go.
bool RecordingEngine::waitForCalls(const std::string& function, int count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, limit, [&] { return countLocked(function) >= count; });
}

RecordingEngine& RecordingEngine::current() { return *active; }

// The key is either a function name or a whole logged line, and the line wins. With "Vy_leaveRoom"
// set to 0 and "Vy_leaveRoom 7" to -1, only leaving room 7 fails. Results stay until replaced or
// until startOver.
void RecordingEngine::setResult(const std::string& call, int result) {
  std::lock_guard<std::mutex> hold(lock_);
  results_[call] = result;
}

// Returns a copy, so the caller can walk through it while other threads go on logging.
std::vector<std::string> RecordingEngine::calls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

int RecordingEngine::count(const std::string& function) const {
  std::lock_guard<std::mutex> hold(lock_);
  return countLocked(function);
}

// The caller must hold lock_.
int RecordingEngine::countLocked(const std::string& function) const {
  int n = 0;
  // A line matches if it is the name alone or the name followed by a space. The space keeps
  // "Vy_playerStart" from counting "Vy_playerStartAudio #1".
  for (const std::string& line : calls_) n += line == function || line.rfind(function + " ", 0) == 0;
  return n;
}

// Only the log is emptied: scripted results and handle numbering carry on.
void RecordingEngine::clearCalls() {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.clear();
}

// Numbering begins again at "#1" with the same addresses, so a handle from before can no longer be
// told from a new one. Holds, device lists and kept callbacks stay.
void RecordingEngine::startOver() {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.clear();
  results_.clear();
  handlesGiven_ = 0;
}

// The written argument limits how many names a listing fills in, while the count query still
// reports them all. Three names with written 1 give a count of 3 and then a single name.
void RecordingEngine::setDevices(Devices kind, std::vector<std::string> names, int written) {
  std::lock_guard<std::mutex> hold(lock_);
  devices_[kind] = {std::move(names), written};
}

int RecordingEngine::record(const std::string& line, const std::string& function) {
  std::unique_lock<std::mutex> hold(lock_);
  calls_.push_back(line);
  // Wakes waitForCalls before this call may block, so a held call is visible to the test.
  changed_.notify_all();
  // The wait gives up the lock, so other threads can log calls or let this one go. The condition
  // is checked again on each wake-up, since unrelated calls notify too.
  changed_.wait(hold, [&] { return held_.count(function) == 0; });
  // Looked up after the wait, so a result scripted while the call was held still applies. The
  // whole line is tried first, then the function name; with neither, the result is 0.
  auto result = results_.find(line);
  if (result == results_.end()) result = results_.find(function);
  return result != results_.end() ? result->second : 0;
}

void* RecordingEngine::newHandle() {
  std::lock_guard<std::mutex> hold(lock_);
  // A handle is the address of one element of handles_, used only as an identity.
  return &handles_[static_cast<size_t>(handlesGiven_++)];
}

// The inverse of newHandle: the offset into handles_ plus one, so the first handle is "#1". Null
// gives "#0", and a pointer from elsewhere is shown as a raw address.
std::string RecordingEngine::handle(const void* handle) const {
  std::lock_guard<std::mutex> hold(lock_);
  const char* first = handles_.data();
  const char* at = static_cast<const char*>(handle);
  if (handle == nullptr) return "#0";
  if (at < first || at >= first + handles_.size()) return hex(handle);
  return "#" + std::to_string(at - first + 1);
}

// Answers the two-step query: null names ask for the count, otherwise the buffers are filled and
// the number filled is returned. It logs and waits by itself because its answer comes from the
// device list, so results given to setResult do not apply.
int RecordingEngine::listDevices(Devices kind, const char* function, char** names, int maxCount, int nameSize) {
  List list;
  {
    std::unique_lock<std::mutex> hold(lock_);
    calls_.push_back(std::string(function) + (names == nullptr ? " count" : " names"));
    changed_.notify_all();
    changed_.wait(hold, [&] { return held_.count(function) == 0; });
    // Copied after the wait, so a list set while the call was held is the one returned, and the
    // copying below needs no lock.
    list = devices_[kind];
  }
  const int count = static_cast<int>(list.names.size());
  if (names == nullptr) return count;
  int written = 0;
  // The smallest of three limits ends the loop: the names there are, the caller's buffers, and the
  // scripted number. Five names, room for four and written 2 fill two.
  for (; written < count && written < maxCount && written < list.written; ++written) {
    const std::string& name = list.names[static_cast<size_t>(written)];
    // Writes at most nameSize - 1 bytes, cutting longer names and padding shorter ones with zeros;
    // the buffer's last byte stays as the caller set it.
    std::strncpy(names[written], name.c_str(), static_cast<size_t>(nameSize) - 1);
  }
  return written;
}

// The first playback device counts as the default. Holds and scripted results have no effect here.
int RecordingEngine::defaultSpeaker(char* name, int nameSize) {
  std::lock_guard<std::mutex> hold(lock_);
  calls_.push_back("Vy_getAudioSpeakerDefault");
  const List& list = devices_[Devices::Playback];
  // The name must fit together with its terminator: with nameSize 8, seven characters pass and
  // eight give -1. The caller's buffer is then left alone.
  if (list.names.empty() || list.names.front().size() >= static_cast<size_t>(nameSize)) return -1;
  std::strncpy(name, list.names.front().c_str(), static_cast<size_t>(nameSize));
  return 0;
}

// Stored under one lock, so the callback and its context are read back as a pair.
void RecordingEngine::keepInit(Vy_EventCallback callback, void* context) {
  std::lock_guard<std::mutex> hold(lock_);
  event_ = callback;
  eventContext_ = context;
}

void RecordingEngine::keepGroupCallbacks(Vy_RequestTalkCallback mayTalk, Vy_TalkEndedCallback ended) {
  std::lock_guard<std::mutex> hold(lock_);
  requestTalk_ = mayTalk;
  talkEnded_ = ended;
}

// Hands out the pointer only; the test calls it after the lock is released.
Vy_RequestTalkCallback RecordingEngine::requestTalk() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requestTalk_;
}

Vy_TalkEndedCallback RecordingEngine::talkEnded() const {
  std::lock_guard<std::mutex> hold(lock_);
  return talkEnded_;
}

// Returns false if no event callback has been kept, otherwise true once the callback has finished.
bool RecordingEngine::fireEventFromAnotherThread(int event, int detail) {
  Vy_EventCallback callback = nullptr;
  void* context = nullptr;
  {
    // Copied so that the callback runs without the lock. It may call engine functions, which lock
    // the same non-recursive mutex and would otherwise deadlock.
    std::lock_guard<std::mutex> hold(lock_);
    callback = event_;
    context = eventContext_;
  }
  if (callback == nullptr) return false;
  std::thread engineThread([&] { callback(context, event, detail); });
  // Joining makes the event complete on return and keeps the locals captured by reference alive.
  // The caller must therefore not hold a lock that the callback needs.
  engineThread.join();
  return true;
}
