#include "demo_channels.h"

#include "signalling/demo_users.h"

#include <zlib.h>

#include <cmath>
#include <vector>

namespace devserver {

namespace {

constexpr long long kStamp = 1700000000;

static_assert(kDemoStage == kDemoStageRoom.channel_id && kDemoDen == kDemoDenRoom.channel_id &&
              kDemoCafe == kDemoCafeRoom.channel_id);

void putBig(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
  putBig(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  putBig(png, static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

int channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xff); }

}  // namespace

std::string DemoPicture(int width, int height, std::uint32_t top, std::uint32_t bottom) {
  std::vector<unsigned char> rows;
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  const double radius = std::min(width, height) / 4.0;
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // no filter
    const double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0;
    for (int x = 0; x < width; ++x) {
      const bool inDisc = std::hypot(x - cx, y - cy) < radius;
      for (const int shift : {16, 8, 0}) {
        int value = static_cast<int>(channel(top, shift) + (channel(bottom, shift) - channel(top, shift)) * t);
        if (inDisc) value = (value + 255 * 2) / 3;
        rows.push_back(static_cast<unsigned char>(value));
      }
    }
  }
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &size, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(size);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putBig(header, static_cast<std::uint32_t>(width));
  putBig(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", std::string());
  return png;
}

void PutDemoChannels(HttpStandIn& api, HttpStandIn& images, std::uint64_t bob) {
  ChannelStore& store = api.channels();
  for (const DemoRoom& room : kDemoRooms) {
    const DemoUser* anchor = FindDemoUser(room.anchor);
    store.putChannel({room.channel_id, static_cast<int>(room.short_id), room.name, room.picture,
                      anchor ? anchor->nick_name : "", room.online, room.live});
    store.addOwnChannel(room.anchor, room.channel_id);
  }
  store.setFavourites(bob, {kDemoCafe});
  store.setRecent(bob, {kDemoStage, kDemoCafe});
  store.setRecommendations({{kDemoStage, kDemoAlice.user_id, "Alice 正在直播", "live_80001.png", 30},
                            {kDemoCafe, kDemoCarol.user_id, "Carol 的下午茶", "live_80003.png", 12}});
  store.setMovies({{1, "舞台精彩回放", "movie_1.png", "https://video.vy.test/show/1"},
                   {2, "新人专场", "movie_2.png", "https://video.vy.test/show/2"}});
  images.putImage("channel_80001.png", DemoPicture(64, 64, 0xd0558f, 0x7a3fa0), kStamp);
  images.putImage("channel_80002.png", DemoPicture(64, 64, 0x3a8ee6, 0x1f5fa8), kStamp);
  images.putImage("live_80001.png", DemoPicture(92, 68, 0xf29e8e, 0xd0558f), kStamp);
  images.putImage("live_80003.png", DemoPicture(92, 68, 0xf3c57a, 0xc9782a), kStamp);
  images.putImage("movie_1.png", DemoPicture(92, 68, 0x8fc1e3, 0x3a6ea5), kStamp);
  images.putImage("movie_2.png", DemoPicture(92, 68, 0x9bd3ae, 0x3f8a5a), kStamp);
}

}  // namespace devserver
