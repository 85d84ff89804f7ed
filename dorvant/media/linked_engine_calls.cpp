// The table of an engine linked into the program (vy-agent-driver, tests and benchmarks on the
// static engine, whose virtual devices they read back): linking this file puts it in before
// main, and the engine's module is then never loaded.
#include "engine_calls.h"

namespace {

const VyEngineCalls kLinked{
    Vy_init,
    Vy_destroy,
    Vy_serverConnect,
    Vy_serverClose,
    Vy_enterRoom,
    Vy_leaveRoom,
    Vy_playerCreate,
    Vy_playerDestroy,
    Vy_playerStart,
    Vy_playerStop,
    Vy_playerStartAudio,
    Vy_playerStopAudio,
    Vy_playerStartVideo,
    Vy_playerStopVideo,
    Vy_playerStartMp4,
    Vy_playerStopMp4,
    Vy_playerReport,
    Vy_playerSetVolume,
    Vy_playerSoundState,
    Vy_getPlayerStream,
    Vy_hostCreate,
    Vy_hostDestroy,
    Vy_hostStart,
    Vy_hostStop,
    Vy_hostStartAudio,
    Vy_hostStopAudio,
    Vy_hostStartVideo,
    Vy_hostStopVideo,
    Vy_hostStartPreview,
    Vy_hostStopPreview,
    Vy_hostSetConnectMic,
    Vy_groupChatCreate,
    Vy_groupChatDestroy,
    Vy_groupChatCreateSpeaker,
    Vy_groupChatDestroySpeaker,
    Vy_groupChatEnterRoom,
    Vy_groupChatLeaveRoom,
    Vy_groupChatStartSpeaker,
    Vy_groupChatStopSpeaker,
    Vy_groupChatForbidAllowSomebody,
    Vy_groupChatAction,
    {Vy_getAudioMicDeviceList, Vy_getAudioSpeakerDeviceList, Vy_getVideoDeviceList, Vy_getAudioSpeakerDefault},
    {Vy_soundStart, Vy_soundStop, Vy_voiceCaptureStart, Vy_voiceCaptureStop},
};

[[maybe_unused]] const bool kInUse = (useLinkedEngine(&kLinked), true);

}  // namespace
