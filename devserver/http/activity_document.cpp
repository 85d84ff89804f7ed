/*
 * Builds the activity answer by joining strings in a fixed member order: text fields go through
 * jsonString, while counts, codes and ranks are written as bare numbers.
 */
#include "activity_document.h"

#include "stand_in_json.h"

namespace devserver {

std::string activityJson(const ActivityDocument& document) {
  std::string gifts;
  for (const ActivityGift& gift : document.gifts) {
    // An empty gifts text marks the first entry, which gets no comma before it; with no gifts at
    // all the answer holds "gift_list":[].
    gifts += std::string(gifts.empty() ? "" : ",") + "{\"giftid\":" + jsonString(gift.id) +
             ",\"count\":" + std::to_string(gift.count) + ",\"total\":" + std::to_string(gift.total) + "}";
  }
  return "{\"resultcode\":" + std::to_string(document.resultCode) + ",\"switch\":" + std::to_string(document.onOff) +
         ",\"back_pic\":" + jsonString(document.backPicture) + ",\"activityPackage\":" + jsonString(document.package) +
         ",\"version\":" + jsonString(document.version) + ",\"ranking_url\":" + jsonString(document.rankingUrl) +
         ",\"activity\":{\"rank\":" + std::to_string(document.rank) + ",\"score\":" + jsonString(document.score) +
         ",\"nextlevel\":" + jsonString(document.nextLevel) + ",\"level_name\":" + jsonString(document.levelName) +
         ",\"gift_list\":[" + gifts + "]}}";
}

}  // namespace devserver
