// A player's audio output: 20 ms device frames with 140 ms output latency, fed from a play
// queue of decoded blocks, with a pool that recycles blocks, a channel id per output, and the
// volume as a software gain in percent. Its speaker opens on a thread of its own, so that a
// caller that opens it need not wait for a device that is slow to open or never does: a start
// asked meanwhile plays once it is open, and the output may be destroyed while it still opens.
//
// Threads: create, start, stop, destroy, the state and the volume on the caller's threads;
// getBlock, pushBlock and recycleBlock on the decoder's thread; the play callback on the
// device's thread, which never waits for the queue's or the pool's lock. Stop holds the
// output's lock, so it never cuts a callback in the middle.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "kestrap/kestrap.h"

namespace avgate {

struct AudioOutput;

constexpr int kMaxChannelIds = 100;
// Queued blocks beyond this are dropped by the play callback, all but one.
constexpr size_t kMaxQueuedBlocks = 20;

// An output on the named speaker (unknown: the default one), its speaker opening; NULL for a
// format it cannot play or when all channel ids are in use.
AudioOutput* audio_output_open(const char* speaker, int channels, int sample_rate);
// The same once its speaker opened; NULL also when it could not be, or had not within 5 s (its
// opening is then let go).
AudioOutput* audio_output_create(const char* speaker, int channels, int sample_rate);
// 0 when it plays, or will once its speaker opened; -1 when it plays already, or its speaker
// could not be opened or would not start.
int audio_output_start(AudioOutput* output);
int audio_output_stop(AudioOutput* output);
// Refused (-1) while running; frees every queued and pooled block and the channel id, and
// leaves a speaker still opening to be closed when it opens.
int audio_output_destroy(AudioOutput* output);
// 1 its speaker plays; 0 it opens, or is open and not playing; -1 it could not be opened (and
// for NULL).
int audio_output_state(AudioOutput* output);
// Waits until its speaker's opening has ended, either way; false at the limit (tests).
bool audio_output_wait_opened(AudioOutput* output, std::chrono::milliseconds limit);

// The oldest pooled block that has room for wanted's samples, or a new one sized for them.
KR_AudioBlock* audio_output_get_block(AudioOutput* output, const KR_AudioBlock* wanted);
void audio_output_push_block(AudioOutput* output, KR_AudioBlock* block);
void audio_output_recycle_block(AudioOutput* output, KR_AudioBlock* block);

// Volume in percent, 0 to 100 (100 plays the samples unchanged); -1 for NULL.
int audio_output_set_volume(AudioOutput* output, int percent);
int audio_output_get_volume(AudioOutput* output);

int audio_output_channel_id(const AudioOutput* output);
size_t audio_output_queued(AudioOutput* output);

// Channel ids: the first free id from 0 up; -1 when kMaxChannelIds are in use.
int malloc_channel_id();
// -1 for a negative or unknown id; 0 otherwise. When no id is in use any more only id 0 stays.
int free_channel_id(int id);

// The play callback's work on one output frame (bytes of interleaved 16-bit PCM), for the
// device stream and for tests that drive it by hand.
void audio_output_play(AudioOutput* output, uint8_t* frame, size_t bytes);

}  // namespace avgate
