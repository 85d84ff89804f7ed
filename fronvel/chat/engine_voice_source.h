// The voice recorder's default source: the media engine's capture of the named microphone while
// it is listed, else of the first listed (with VY_MEDIA_DEVICES=virtual, the virtual ones). The
// microphone is opened and closed on the chat audio thread (dorvant/chat_audio/voice_capture.h),
// so that it is tried there: the source always offers an input, and one that does not open is
// told as a failure. UI thread.
#pragma once

#include "fronvel/chat/voice/voice_source.h"

#include <memory>
#include <string>

std::unique_ptr<voice::VoiceSource> engineVoiceSource(std::string microphone);
