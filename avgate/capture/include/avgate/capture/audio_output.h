// A player's audio output: 20 ms device frames with 140 ms output latency, fed from a play
// queue of decoded blocks, with a pool that recycles blocks, a channel id per output, and the
// volume as a software gain in percent.
//
// Threads: create, start, stop, destroy and the volume on the caller's threads; getBlock,
// pushBlock and recycleBlock on the decoder's thread; the play callback on the device's
// thread, which never waits for the queue's or the pool's lock. Stop holds the output's lock,
// so it never cuts a callback in the middle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrap/kestrap.h"

namespace avgate {

struct AudioOutput;

constexpr int kMaxChannelIds = 100;
// Queued blocks beyond this are dropped by the play callback, all but one.
constexpr size_t kMaxQueuedBlocks = 20;

// An output on the named speaker (unknown: the default one); NULL when the device cannot be
// opened or all channel ids are in use.
AudioOutput* audio_output_create(const char* speaker, int channels, int sample_rate);
int audio_output_start(AudioOutput* output);
int audio_output_stop(AudioOutput* output);
// Refused (-1) while running; frees every queued and pooled block and the channel id.
int audio_output_destroy(AudioOutput* output);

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
