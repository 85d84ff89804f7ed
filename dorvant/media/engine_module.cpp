/*
 * Loads the engine's module at most once per process and turns its exported functions into one
 * table of pointers. Whoever first moves the shared state from NotStarted to Running does the
 * load, either on a detached thread or on the calling one. The result, the module's table or one
 * whose calls fail, is published under the mutex and through an atomic pointer, so that later
 * calls read it without locking. A failed load is final, since nothing sets the state back.
 */
#include "engine_module.h"

#include "media_step.h"
#include "module_loader/module_loader.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

namespace {

// Tells the loader which library this is, so that it looks for the module beside it.
const char kAnchor = 0;

// A call of a missing engine: an error, or no object.
template <typename Function>
struct Failing;
// Splits a function pointer type into result and arguments, so that call has the very signature of
// the field it fills.
template <typename Result, typename... Arguments>
struct Failing<Result (*)(Arguments...)> {
  static Result call(Arguments...) {
    // playerCreate thus gives null and playerStart gives -1; casting -1 to a pointer would pass
    // for an object.
    if constexpr (std::is_pointer_v<Result>)
      return nullptr;
    else
      return Result(-1);
  }
};
#define VY_FAILING(field) Failing<decltype(VyEngineCalls::field)>::call

// Filled by position, so the entries must keep the field order of VyEngineCalls. The device lists
// return -1 here, which deviceNames takes as no devices. The address of this table also marks a
// failed load: loadAhead and publish compare against it.
const VyEngineCalls kFailing{
    VY_FAILING(init),
    VY_FAILING(destroy),
    VY_FAILING(serverConnect),
    VY_FAILING(serverClose),
    VY_FAILING(enterRoom),
    VY_FAILING(leaveRoom),
    VY_FAILING(playerCreate),
    VY_FAILING(playerDestroy),
    VY_FAILING(playerStart),
    VY_FAILING(playerStop),
    VY_FAILING(playerStartAudio),
    VY_FAILING(playerStopAudio),
    VY_FAILING(playerStartVideo),
    VY_FAILING(playerStopVideo),
    VY_FAILING(playerStartMp4),
    VY_FAILING(playerStopMp4),
    VY_FAILING(playerReport),
    VY_FAILING(playerSetVolume),
    VY_FAILING(playerSoundState),
    VY_FAILING(getPlayerStream),
    VY_FAILING(hostCreate),
    VY_FAILING(hostDestroy),
    VY_FAILING(hostStart),
    VY_FAILING(hostStop),
    VY_FAILING(hostStartAudio),
    VY_FAILING(hostStopAudio),
    VY_FAILING(hostStartVideo),
    VY_FAILING(hostStopVideo),
    VY_FAILING(hostStartPreview),
    VY_FAILING(hostStopPreview),
    VY_FAILING(hostSetConnectMic),
    VY_FAILING(groupChatCreate),
    VY_FAILING(groupChatDestroy),
    VY_FAILING(groupChatCreateSpeaker),
    VY_FAILING(groupChatDestroySpeaker),
    VY_FAILING(groupChatEnterRoom),
    VY_FAILING(groupChatLeaveRoom),
    VY_FAILING(groupChatStartSpeaker),
    VY_FAILING(groupChatStopSpeaker),
    VY_FAILING(groupChatForbidAllowSomebody),
    VY_FAILING(groupChatAction),
    {Failing<MediaDeviceList>::call, Failing<MediaDeviceList>::call, Failing<MediaDeviceList>::call,
     Failing<decltype(MediaDeviceLists::playbackDefault)>::call},
    {Failing<decltype(ChatAudioCalls::soundStart)>::call, Failing<decltype(ChatAudioCalls::soundStop)>::call,
     Failing<decltype(ChatAudioCalls::voiceCaptureStart)>::call,
     Failing<decltype(ChatAudioCalls::voiceCaptureStop)>::call},
};
#undef VY_FAILING

template <typename Function>
void take(QLibrary& module, const char* name, Function& into, QStringList& missing) {
  // The cast is unchecked: a field's type must match the exported function's signature, as only an
  // absent name is noticed here. Absent names are gathered rather than ending the search, so one
  // error lists them all.
  into = reinterpret_cast<Function>(module.resolve(name));
  if (into == nullptr) missing << QString::fromLatin1(name);
}

}  // namespace

namespace engine_module {

// Gives a complete table or null: a single absent function rejects the module, so callers need not
// test single pointers. The table is never freed once returned, and its pointers hold only while
// the module stays loaded.
const VyEngineCalls* tableFrom(const QString& builtPath, QString* error) {
  QLibrary* module = module_loader::open(builtPath, &kAnchor, error);
  if (module == nullptr) return nullptr;
  auto* t = new VyEngineCalls{};
  QStringList missing;
  // Name and field must be paired by hand: playerStart and playerStop, for example, have the same
  // type, so the compiler would accept them swapped.
  take(*module, "Vy_init", t->init, missing);
  take(*module, "Vy_destroy", t->destroy, missing);
  take(*module, "Vy_serverConnect", t->serverConnect, missing);
  take(*module, "Vy_serverClose", t->serverClose, missing);
  take(*module, "Vy_enterRoom", t->enterRoom, missing);
  take(*module, "Vy_leaveRoom", t->leaveRoom, missing);
  take(*module, "Vy_playerCreate", t->playerCreate, missing);
  take(*module, "Vy_playerDestroy", t->playerDestroy, missing);
  take(*module, "Vy_playerStart", t->playerStart, missing);
  take(*module, "Vy_playerStop", t->playerStop, missing);
  take(*module, "Vy_playerStartAudio", t->playerStartAudio, missing);
  take(*module, "Vy_playerStopAudio", t->playerStopAudio, missing);
  take(*module, "Vy_playerStartVideo", t->playerStartVideo, missing);
  take(*module, "Vy_playerStopVideo", t->playerStopVideo, missing);
  take(*module, "Vy_playerStartMp4", t->playerStartMp4, missing);
  take(*module, "Vy_playerStopMp4", t->playerStopMp4, missing);
  take(*module, "Vy_playerReport", t->playerReport, missing);
  take(*module, "Vy_playerSetVolume", t->playerSetVolume, missing);
  take(*module, "Vy_playerSoundState", t->playerSoundState, missing);
  take(*module, "Vy_getPlayerStream", t->getPlayerStream, missing);
  take(*module, "Vy_hostCreate", t->hostCreate, missing);
  take(*module, "Vy_hostDestroy", t->hostDestroy, missing);
  take(*module, "Vy_hostStart", t->hostStart, missing);
  take(*module, "Vy_hostStop", t->hostStop, missing);
  take(*module, "Vy_hostStartAudio", t->hostStartAudio, missing);
  take(*module, "Vy_hostStopAudio", t->hostStopAudio, missing);
  take(*module, "Vy_hostStartVideo", t->hostStartVideo, missing);
  take(*module, "Vy_hostStopVideo", t->hostStopVideo, missing);
  take(*module, "Vy_hostStartPreview", t->hostStartPreview, missing);
  take(*module, "Vy_hostStopPreview", t->hostStopPreview, missing);
  take(*module, "Vy_hostSetConnectMic", t->hostSetConnectMic, missing);
  take(*module, "Vy_groupChatCreate", t->groupChatCreate, missing);
  take(*module, "Vy_groupChatDestroy", t->groupChatDestroy, missing);
  take(*module, "Vy_groupChatCreateSpeaker", t->groupChatCreateSpeaker, missing);
  take(*module, "Vy_groupChatDestroySpeaker", t->groupChatDestroySpeaker, missing);
  take(*module, "Vy_groupChatEnterRoom", t->groupChatEnterRoom, missing);
  take(*module, "Vy_groupChatLeaveRoom", t->groupChatLeaveRoom, missing);
  take(*module, "Vy_groupChatStartSpeaker", t->groupChatStartSpeaker, missing);
  take(*module, "Vy_groupChatStopSpeaker", t->groupChatStopSpeaker, missing);
  take(*module, "Vy_groupChatForbidAllowSomebody", t->groupChatForbidAllowSomebody, missing);
  take(*module, "Vy_groupChatAction", t->groupChatAction, missing);
  // From here the exported names differ from the fields: the microphone list fills capture and the
  // speaker list fills playback.
  take(*module, "Vy_getAudioMicDeviceList", t->devices.capture, missing);
  take(*module, "Vy_getAudioSpeakerDeviceList", t->devices.playback, missing);
  take(*module, "Vy_getVideoDeviceList", t->devices.cameras, missing);
  take(*module, "Vy_getAudioSpeakerDefault", t->devices.playbackDefault, missing);
  take(*module, "Vy_soundStart", t->chat.soundStart, missing);
  take(*module, "Vy_soundStop", t->chat.soundStop, missing);
  take(*module, "Vy_voiceCaptureStart", t->chat.voiceCaptureStart, missing);
  take(*module, "Vy_voiceCaptureStop", t->chat.voiceCaptureStop, missing);
  if (missing.isEmpty()) return t;
  delete t;
  *error = module->fileName() + QStringLiteral(" lacks ") + missing.join(QLatin1Char(' '));
  return nullptr;
}

}  // namespace engine_module

namespace {

// Moves forward only; the step to Running is taken under the mutex and makes its taker the one
// loader.
enum class Load { NotStarted, Running, Ended };

// The one load of the process: the table once it ended (the module's or the failing one).
struct Loading {
  // Guards state and loaded; table is atomic so that calls can read it without the lock.
  std::mutex mutex;
  std::condition_variable ended;
  Load state = Load::NotStarted;
  std::atomic<const VyEngineCalls*> table{nullptr};
  // False until a load succeeds, so only together with Ended does it mean failure.
  bool loaded = false;
};

// Never destroyed: a load ahead may still run when the process ends.
Loading& loading() {
  static auto* const once = new Loading;
  return *once;
}

// Loads the module; on the loading thread, with the state Running.
const VyEngineCalls& load() {
  QElapsedTimer clock;
  clock.start();
  QString error;
  const VyEngineCalls* table = engine_module::tableFrom(QStringLiteral(VY_ENGINE_MODULE), &error);
  if (table != nullptr) {
    MediaStep::log(MediaStep::Level::Debug,
                   QStringLiteral("Media engine module loaded in %1 ms.").arg(clock.elapsed()));
    return *table;
  }
  MediaStep::log(MediaStep::Level::Error, QStringLiteral("Media engine module not loaded: ") + error);
  return kFailing;
}

// Table, flag and state change under one lock, so whoever sees Ended also finds the table set. The
// waiters are woken after the unlock and can take the mutex at once.
void publish(const VyEngineCalls& table) {
  Loading& l = loading();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    l.loaded = &table != &kFailing;
    l.table.store(&table, std::memory_order_release);
    l.state = Load::Ended;
  }
  l.ended.notify_all();
}

}  // namespace

namespace engine_module {

// Returns without waiting. If a load has already begun or ended, nothing happens and the callback
// is dropped.
void loadAhead(std::function<void(const VyEngineCalls&)> loaded) {
  Loading& l = loading();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    if (l.state != Load::NotStarted) return;
    l.state = Load::Running;
  }
  std::thread([loaded = std::move(loaded)] {
    const VyEngineCalls& table = load();
    // Runs on the loading thread before the table is published, so what it sets up is in place
    // when waiting callers go on. It must use the table it is given: engine_module::calls() would
    // wait here for a publish that comes only after the callback returns.
    if (loaded && &table != &kFailing) loaded(table);
    publish(table);
  }).detach();
}

const VyEngineCalls& calls() {
  Loading& l = loading();
  // The acquire pairs with the release in publish, so the table's contents are visible along with
  // its pointer.
  if (const VyEngineCalls* table = l.table.load(std::memory_order_acquire)) return *table;
  {
    std::unique_lock<std::mutex> lock(l.mutex);
    if (l.state == Load::NotStarted) {
      l.state = Load::Running;
      // The lock must go before the load: publish takes the same mutex, which is not recursive,
      // and loaded() and failed() would otherwise block for the whole load.
      lock.unlock();
      const VyEngineCalls& table = load();
      publish(table);
      return table;
    }
    // The condition also covers a load that ended between the first look at the table and the
    // lock: the wait then returns at once.
    l.ended.wait(lock, [&l] { return l.state == Load::Ended; });
  }
  return *l.table.load(std::memory_order_acquire);
}

// Takes the mutex only briefly and does not wait for a running load, for which it returns false.
bool loaded() {
  Loading& l = loading();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.loaded;
}

// While a load is Running this is still false; it turns true only when the failing table was
// published.
bool failed() {
  Loading& l = loading();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.state == Load::Ended && !l.loaded;
}

// Returns at once when no load was started or it has ended, and never starts one. As the loading
// thread is detached, this is how to wait for it without asking for the table.
void waitForLoad() {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock(l.mutex);
  l.ended.wait(lock, [&l] { return l.state != Load::Running; });
}

}  // namespace engine_module
