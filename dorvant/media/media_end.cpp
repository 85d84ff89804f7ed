#include "media_end.h"

#include "engine_calls.h"
#include "media_engine.h"
#include "media_manager.h"
#include "media_player_manager.h"

void endMedia(MediaManager& media, MediaPlayerManager& players) {
  // An engine never loaded has nothing running, and is not loaded to be ended.
  if (!engineLoaded()) return;
  players.closeAll();
  media.serverClose();
  MediaEngine::instance(&media)->destroy();
}
