// Values that the microphone hub's view signals carry: what the room window's microphone
// buttons do next, the room's microphone mode, what the video area shows and the current
// user's role. Only the values are here; the microphone modes that choose them and the
// views that show them are built on top.
#pragma once

#include <QMetaType>

// The grab button: leave the queue ("下麦") or grab the microphone ("抢麦").
enum QueueMicModeAction { QueueMicLeave = 0, QueueMicGrab = 1 };

// The control-time button: release the first microphone's time ("放麦") or hold it ("控麦").
enum ControlMicModeAction { ControlMicRelease = 0, ControlMicHold = 1 };

// The forbid button: open grabbing again ("开麦") or forbid it ("禁麦").
enum ForbidMicModeAction { ForbidMicOpen = 0, ForbidMicForbid = 1 };

// The room's microphone mode.
enum ChooseMicModeAction { FreeMicMode = 0, ChairmanMicMode = 1, QueueMicMode = 2 };

// What the video area of the room window shows.
enum PlayStack {
  PlayStackNoMedia = 0,        // the first microphone's video and audio are gone
  PlayStackVideoStarting = 1,  // a first-microphone video is about to start
  PlayStackVideo = 2,          // a video has started
  PlayStackAudioOnly = 3,      // audio without video
  PlayStackMediaFailed = 4,    // rebuilding the media failed
  PlayStackMediaMissing = 5    // the media engine cannot be loaded: no room plays
};

// The current user's role in the room; a value from the wire may name none of them.
enum UserRole : int { AnchorRole = 0, LinkMicPartnerRole = 1, AudienceRole = 2, ManagerRole = 3 };

Q_DECLARE_METATYPE(QueueMicModeAction)
Q_DECLARE_METATYPE(ControlMicModeAction)
Q_DECLARE_METATYPE(ForbidMicModeAction)
Q_DECLARE_METATYPE(ChooseMicModeAction)
Q_DECLARE_METATYPE(PlayStack)
Q_DECLARE_METATYPE(UserRole)
