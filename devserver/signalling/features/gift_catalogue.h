// The room service's gift configuration document on the stand-in (the answer to GetGift), as the
// service writes it: every value a JSON string, three count tiers (1, 10, 99) with an effect
// each, and for each gift of the hall its four pictures named on the HTTP stand-in's image host
// (DemoGiftPictures, which vy-http-standin serves). A switch names the pictures as a hostile
// service might instead: "../../x.png", "/x.png", "a\b" and "".
//
// Threads: any thread but a server's own, outside the directory's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "signalling/user_directory.h"

namespace devserver {

// The names of a gift's pictures on the image host: "pic", "pic_gif", "selectpic", "mpicgif".
inline std::vector<std::string> GiftPictureNames(uint32_t giftId) {
  const std::string stem = "gift_" + std::to_string(giftId);
  return {stem + ".png", stem + ".gif", stem + "_sel.png", stem + "_m.gif"};
}

// The pictures of the hall's demo gifts (1 to 3, room_hall.cpp), which the image host serves.
inline std::vector<std::string> DemoGiftPictures() {
  std::vector<std::string> names;
  for (const uint32_t id : {1u, 2u, 3u})
    for (const std::string& name : GiftPictureNames(id)) names.push_back(name);
  return names;
}

// From now on the document names every picture with a name that would leave the gift folder.
void SetHostileGiftPictures(UserDirectory& directory, bool hostile);

// The document answered now (under the directory's lock).
std::string GiftDocument(DirectoryData& data);

}  // namespace devserver
