/*
 * Hands out small integer ids, the lowest free one first, and takes them back, with one lock
 * around the table that both calls share.
 */
#include <mutex>
#include <vector>

#include "avgate/capture/audio_output.h"
#include "avgate/media_log.h"

namespace avgate {

namespace {

std::mutex ids_lock;
std::vector<bool> ids_in_use;  // index: id; true while a playback holds it

}  // namespace

int malloc_channel_id() {
  std::lock_guard<std::mutex> hold(ids_lock);
  int id = -1;
  for (size_t i = 0; i < ids_in_use.size(); ++i) {
    if (!ids_in_use[i]) {
      id = static_cast<int>(i);
      break;
    }
  }
  // Without a gap the table grows by one: with 0 to 2 held the next id is 3, but once 1 is freed
  // the next is 1 again.
  if (id < 0) {
    if (ids_in_use.size() >= static_cast<size_t>(kMaxChannelIds)) {
      log_print(kLogError, "[pjmedia_malloc_channel_id] all %d channel ids are in use\n", kMaxChannelIds);
      return -1;
    }
    id = static_cast<int>(ids_in_use.size());
    ids_in_use.push_back(false);
  }
  ids_in_use[static_cast<size_t>(id)] = true;
  log_print(kLogError, "[pjmedia_malloc_channel_id] chanid = %d\n", id);
  return id;
}

int free_channel_id(int id) {
  std::lock_guard<std::mutex> hold(ids_lock);
  // An id out of range or already free gets -1 and changes nothing.
  if (id < 0 || static_cast<size_t>(id) >= ids_in_use.size() || !ids_in_use[static_cast<size_t>(id)]) return -1;
  ids_in_use[static_cast<size_t>(id)] = false;
  log_print(kLogError, "[pjmedia_free_channel_id] chanid = %d\n", id);
  bool any = false;
  for (bool used : ids_in_use) any |= used;
  // With the last id back, the table shrinks to one free slot.
  if (!any) ids_in_use.assign(1, false);
  return 0;
}

}  // namespace avgate
