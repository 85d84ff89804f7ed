/*
 * Starts the engine when it is first asked for and passes its events to one observer, with the
 * object itself as the callback's context.
 */
#include "media_engine.h"

#include "engine_calls.h"
#include "media_step.h"

namespace {

constexpr int kInformationalLogLevel = 32;

}  // namespace

MediaEngine* MediaEngine::instance(IMediaObserver* observer) {
  static MediaEngine* const engine = new MediaEngine(observer);
  engine->start();
  return engine;
}

MediaEngine::MediaEngine(IMediaObserver* observer) : observer_(observer) {}

bool MediaEngine::init() {
  // Returning before the flag is raised is what lets a later start try again.
  if (engineCalls().init(kInformationalLogLevel, onEngineEvent, this) != 0) return false;
  MediaStep::log(MediaStep::Level::Debug, QStringLiteral("Vy_init!"));
  started_ = true;
  return true;
}

bool MediaEngine::start() { return started_ || init(); }

void MediaEngine::destroy() {
  engineCalls().destroy();
  MediaStep::log(MediaStep::Level::Debug, QStringLiteral("Vy_destroy!"));
}

void MediaEngine::onEngineEvent(void* context, int event, int detail) {
  MediaStep::log(MediaStep::Level::Debug, QStringLiteral("重连媒体服务!"));
  // The event lives on this stack, so an observer must copy whatever it keeps past the call.
  const MediaEvent happened{event, detail};
  auto* engine = static_cast<MediaEngine*>(context);
  if (engine->observer_ != nullptr) engine->observer_->onMediaEvent(&happened);
}
