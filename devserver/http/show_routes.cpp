// The live API's show routes: a show's share addresses, starting a show and the popular
// anchors and users, each with the Show failure switch; share and start take a refusal switch
// of their own, which answers as the service refuses (a 200 whose result code is 403).
#include "http_stand_in.h"

#include "stand_in_json.h"

#include <httplib.h>

#include <iterator>
#include <string>
#include <vector>

namespace devserver {

namespace {

const char* kJson = "application/json";

}  // namespace

std::vector<std::string> HttpStandIn::popularAnchorPictures() {
  std::vector<std::string> pictures;
  // The loop stops one short of kPopularAnchors because the popular-anchor route gives the last
  // entry a path of its own. An anchor 7 before it gets "popular_7.png". Adding 1 on the left
  // avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i + 1 < std::size(kPopularAnchors); ++i)
    pictures.push_back("popular_" + std::to_string(kPopularAnchors[i]) + ".png");
  return pictures;
}

void HttpStandIn::setShareRefused(bool refused) {
  std::lock_guard<std::mutex> lock(mutex_);
  shareRefused_ = refused;
}

void HttpStandIn::setStartLiveRefused(bool refused) {
  std::lock_guard<std::mutex> lock(mutex_);
  startLiveRefused_ = refused;
}

void HttpStandIn::setPopularAnchors(std::vector<std::pair<std::uint64_t, std::string>> anchors) {
  std::lock_guard<std::mutex> lock(mutex_);
  popularAnchors_ = std::move(anchors);
}

// The handlers capture this and run on the HTTP server's threads, so they read the switches under
// mutex_, which the setters take too. The object has to outlive the serving.
void HttpStandIn::installShowRoutes() {
  httplib::Server& s = *server_;
  s.Get("/live/index/shareurl", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::Show, res)) return;
    bool refused = false;
    {
      // The switch is copied in a short scope so that the addresses below are built without
      // holding mutex_.
      std::lock_guard<std::mutex> lock(mutex_);
      refused = shareRefused_;
    }
    if (refused) {
      res.set_content(R"({"resultcode":403,"result":null})", kJson);
      return;
    }
    // Parsing the number and printing it again leaves only digits in the addresses: "007" becomes
    // 7, and a missing or malformed channelid becomes 0, which gives /live/play/0.flv.
    const std::string channel = std::to_string(decimalParam(req.get_param_value("channelid")));
    res.set_content(okDocument(",\"result\":{\"video\":" + jsonString(baseUrl() + "/live/play/" + channel + ".flv") +
                               ",\"screenPic\":" + jsonString(baseUrl() + "/image/share_" + channel + ".png") + "}"),
                    kJson);
  });
  s.Get("/live/MobileAnchor/startLive", [this](const httplib::Request&, httplib::Response& res) {
    if (failed(Route::Show, res)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    res.set_content(startLiveRefused_ ? R"({"resultcode":403})" : okDocument(""), kJson);
  });
  s.Get("/live/PopulaUser/PoPuLaAnchor", [this](const httplib::Request&, httplib::Response& res) {
    if (failed(Route::Show, res)) return;
    std::string list;
    std::optional<std::vector<std::pair<std::uint64_t, std::string>>> set;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      set = popularAnchors_;
    }
    // A list that is present replaces the built-in one even when it has no entries, and the answer
    // is then an empty list.
    if (set) {
      // The comma goes before each entry but the first. Anchor 7 with "a.png" adds
      // {"anchorid":"7","pic":"a.png"}, the id being a JSON string.
      for (const auto& [anchor, picture] : *set)
        list += std::string(list.empty() ? "" : ",") + "{\"anchorid\":" + jsonString(std::to_string(anchor)) +
                ",\"pic\":" + jsonString(picture) + "}";
      res.set_content(okDocument(",\"list\":[" + list + "]"), kJson);
      return;
    }
    // Put on this server's image host too, for a stand-in that is its own image host.
    const std::vector<std::string> pictures = popularAnchorPictures();
    putDemoPictures(pictures);
    for (std::size_t i = 0; i < std::size(kPopularAnchors); ++i) {
      // pictures is one shorter than kPopularAnchors, so the last anchor gets the path with "../"
      // in front.
      const std::string picture = i < pictures.size() ? pictures[i] : "../popular_outside.png";
      list += std::string(list.empty() ? "" : ",") + "{\"anchorid\":" + jsonString(std::to_string(kPopularAnchors[i])) +
              ",\"pic\":" + jsonString(picture) + "}";
    }
    res.set_content(okDocument(",\"list\":[" + list + "]"), kJson);
  });
  s.Get("/live/PopulaUser/PoPuLaUser", [this](const httplib::Request&, httplib::Response& res) {
    if (!failed(Route::Show, res)) res.set_content(okDocument(",\"list\":[]"), kJson);
  });
}

}  // namespace devserver
