#include "media_end.h"

#include "media_engine.h"
#include "media_manager.h"
#include "media_player_manager.h"

void endMedia(MediaManager& media, MediaPlayerManager& players) {
  players.closeAll();
  media.serverClose();
  MediaEngine::instance(&media)->destroy();
}
