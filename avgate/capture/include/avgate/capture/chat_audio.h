// The voice group chat's sound devices: a capture that hands out blocks of a fixed number of
// samples, and playbacks that always play mono 8000 Hz from a queue of blocks. Signatures fit
// the decoder library's chat device table.
//
// Threads: the functions on the caller's threads; the capture callback on the device's thread;
// a playback's queue is filled by the decoder's threads and emptied by the device's thread,
// which never waits for its lock. The group chat's devices open on threads of their own, so that
// the chat is made, started and ended without waiting for a device that is slow to open or never
// does (a start asked meanwhile takes effect once it is open).
#pragma once

#include <chrono>

#include "kestrap/kestrap.h"

namespace avgate {

using ChatBlockCallback = int (*)(void* context, KR_Frame* block);

// Capture of the named device (as listed; unknown: the default one), opening; NULL for a
// format it cannot take. Each block holds samples_per_block frames.
void* chat_capture_open(const void* device_name, int sample_rate, int channels, int samples_per_block,
                        ChatBlockCallback callback, void* context);
// The same once its device opened; NULL also when it could not be, or had not within 5 s (its
// opening is then let go).
void* chat_capture_create(const void* device_name, int sample_rate, int channels, int samples_per_block,
                          ChatBlockCallback callback, void* context);
void chat_capture_start(void* capture);
void chat_capture_stop(void* capture);
void chat_capture_destroy(void* capture);

// A playback on the default device, opening; writes 1 and 8000 to channels and sample_rate.
void* chat_playback_create(int* channels, int* sample_rate, void* window, const char* device_name);
// 0 once playing, or asked to while its device opens; -1 when it was not idle, or the device
// could not be opened or does not start.
int chat_playback_start(void* playback);
void chat_playback_stop(void* playback);
// Drops every queued block at the next device frame.
void chat_playback_flush(void* playback);
void chat_playback_destroy(void* playback);
// Waits until its device's opening has ended, either way; false at the limit (tests).
bool chat_playback_wait_opened(void* playback, std::chrono::milliseconds limit);
// A new block with room for samples x 4 bytes; the caller writes fill.
KR_AudioBlock* chat_get_block(void* playback, int samples);
// The playback owns the block from now on.
void chat_push_block(void* playback, KR_AudioBlock* block);
void chat_free_block(void* playback, KR_AudioBlock* block);

// Queued blocks beyond this are dropped, oldest first.
constexpr int kChatMaxQueuedBlocks = 6;

}  // namespace avgate
