// The channel activity document the stand-in's activity route answers with, as the service
// writes it: result code, the on/off switch, the background picture and the package (paths on
// the image host or full addresses, sent as given so tests can name hostile ones), the package
// version, the ranking page and the anchor's standing with its gifts.
#pragma once

#include <string>
#include <vector>

namespace devserver {

struct ActivityGift {
  std::string id;
  long long count = 0;
  long long total = 0;
};

struct ActivityDocument {
  int resultCode = 200;
  int onOff = 0;            // "switch": 0 off, 1 on; the client ignores other values
  std::string backPicture;  // "back_pic"
  std::string package;      // "activityPackage", a zip
  std::string version;
  std::string rankingUrl;
  long long rank = 0;  // -1: not ranked
  std::string score;
  std::string nextLevel;
  std::string levelName;
  std::vector<ActivityGift> gifts;
};

std::string activityJson(const ActivityDocument& document);

}  // namespace devserver
