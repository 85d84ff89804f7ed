#include "demo_channels.h"

#include "signalling/demo_users.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver {

// The header's plain numbers must equal the room table's ids; changing one side alone stops the
// build.
static_assert(kDemoStage == kDemoStageRoom.channel_id && kDemoDen == kDemoDenRoom.channel_id &&
              kDemoCafe == kDemoCafeRoom.channel_id);

void PutDemoChannels(HttpStandIn& api, std::uint64_t bob) {
  ChannelStore& store = api.channels();
  for (const DemoRoom& room : kDemoRooms) {
    const DemoUser* anchor = FindDemoUser(room.anchor);
    // A room whose anchor is not among the demo users gets an empty owner name.
    store.putChannel({room.channel_id, static_cast<int>(room.short_id), room.name, room.picture,
                      anchor ? anchor->nick_name : "", room.online, room.live});
    store.addOwnChannel(room.anchor, room.channel_id);
  }
  store.setFavourites(bob, {kDemoCafe});
  store.setRecent(bob, {kDemoStage, kDemoCafe});
  // Only a show someone hosts: Carol's, which scripts/demo-anchor starts.
  store.setRecommendations({{kDemoCafe, kDemoCarol.user_id, "Carol 的下午茶", "live_80003.png", 12}});
  store.setMovies({{1, "舞台精彩回放", "movie_1.png", "https://video.vy.test/show/1"},
                   {2, "新人专场", "movie_2.png", "https://video.vy.test/show/2"}});
}

int PutDrawnPictures(HttpStandIn& images) {
  const std::filesystem::path folder = VY_DEMO_PICTURE_FOLDER;
  std::error_code error;
  int count = 0;
  // A missing or unreadable folder sets error instead of throwing, which ends the loop with the
  // count so far.
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::ifstream file(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    images.putImage(std::filesystem::relative(it->path(), folder).generic_string(), bytes.str(), 1700000000);
    ++count;
  }
  return count;
}

}  // namespace devserver
