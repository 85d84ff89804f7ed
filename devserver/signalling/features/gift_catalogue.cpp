/*
 * Builds the gift configuration as one JSON string by concatenation, with quoted and member
 * escaping and pairing the values. GiftDocument reads two extensions of the directory data, the
 * gifts of RoomHall and the picture switch, so a change to either shows in the next document
 * built. SetHostileGiftPictures flips that switch through With, while GiftDocument expects its
 * caller to be inside the lock already.
 */
#include "signalling/features/gift_catalogue.h"

#include "signalling/features/room_hall.h"

namespace devserver {
namespace {

struct GiftPictures {
  bool hostile = false;
};

// A JSON string of the text; the demo names and the hostile ones need only quotes and
// backslashes escaped.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string member(const char* key, const std::string& value) { return quoted(key) + ":" + quoted(value); }

std::vector<std::string> picturesOf(uint32_t id, bool hostile) {
  // Both branches must yield four names in the order pic, pic_gif, selectpic, mpicgif, because
  // GiftDocument indexes 0 to 3 without checking the size.
  if (hostile) return {"../../x.png", "/x.png", "a\\b", ""};
  return GiftPictureNames(id);
}

}  // namespace

void SetHostileGiftPictures(UserDirectory& directory, bool hostile) {
  directory.With([&](DirectoryData& data) { data.Extension<GiftPictures>().hostile = hostile; });
}

std::string GiftDocument(DirectoryData& data) {
  const bool hostile = data.Extension<GiftPictures>().hostile;
  std::string gifts;
  for (const auto& [id, gift] : data.Extension<RoomHall>().gifts) {
    const std::vector<std::string> pictures = picturesOf(id, hostile);
    // A comma goes in front of each gift but the first, when gifts is still empty. group and
    // effect are arrays written inside a string, so ["1","2","3"] goes out with its inner quotes
    // escaped; the ids in them match the entries of globalgiftgroup and globalgifteffect below.
    gifts += std::string(gifts.empty() ? "" : ",") + "{" + member("id", std::to_string(id)) + "," + member("pid", "0") +
             "," + member("vymoney", std::to_string(static_cast<long long>(gift.price))) + "," +
             member("vyticket", "0") + "," + member("vymetacs", "0") + "," + member("pic", pictures[0]) + "," +
             member("pic_gif", pictures[1]) + "," + member("stype", "1") + "," + member("name", gift.name) + "," +
             member("desc", "一份" + gift.name) + "," + member("mpicgif", pictures[3]) + "," +
             member("selectpic", pictures[2]) + "," + member("group", R"(["1","2","3"])") + "," +
             member("effect", R"(["1","2","3"])") + "}";
  }
  return "{" + quoted("globalgifteffect") + ":[" + "{" + member("id", "1") + "," + member("effectnum", "1") + "," +
         member("effectname", "闪光") + "},{" + member("id", "2") + "," + member("effectnum", "2") + "," +
         member("effectname", "烟花") + "},{" + member("id", "3") + "," + member("effectnum", "3") + "," +
         member("effectname", "流星") + "}]," + quoted("globalgiftgroup") + ":[{" + member("id", "1") + "," +
         member("counts", "1") + "," + member("name", "一个") + "," + member("desc", "") + "},{" + member("id", "2") +
         "," + member("counts", "10") + "," + member("name", "十个") + "," + member("desc", "") + "},{" +
         member("id", "3") + "," + member("counts", "99") + "," + member("name", "九十九个") + "," +
         member("desc", "") + "}]," + quoted("globalgiftconf") + ":[" + gifts + "]}";
}

}  // namespace devserver
