// The end of the process's media: whatever the rooms left running is torn down, the media
// server's connection closed and the engine's network client released, so that no thread of
// the engine (transport, capture, codec or recorder) outlives the objects it uses.
//
// Threads: the media thread, with the media objects.
#pragma once

class MediaManager;
class MediaPlayerManager;

void endMedia(MediaManager& media, MediaPlayerManager& players);
