// The live API's room routes: a channel's row, video backgrounds, the gift configuration,
// channel lists (favourites, search, managers, short numbers; the recent channels are the
// hall document's), pictures, shows on
// demand and recommended, and the requests that only change the service.
#include "http_stand_in.h"

#include "stand_in_json.h"

#include <httplib.h>

#include <cstdint>
#include <string>

namespace devserver {

namespace {

const char* kJson = "application/json";

std::string ok(const std::string& members) { return "{\"resultcode\":200" + members + "}"; }

std::string channelRow(const std::string& id, const std::string& name) {
  return "{\"channelid\":" + jsonString(id) + ",\"shortid\":\"801\",\"name\":" + jsonString(name) +
         ",\"headpic\":\"r1.png\",\"owner\":\"Alice\",\"online\":3,\"live\":1}";
}

}  // namespace

void HttpStandIn::installRoomRoutes() {
  httplib::Server& s = *server_;
  const auto answer = [this](std::string body) {
    return [this, body](const httplib::Request&, httplib::Response& res) {
      if (!failed(Route::RoomData, res)) res.set_content(body, kJson);
    };
  };
  s.Get("/live/channel/info", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    const std::string id = req.get_param_value("channelid");
    res.set_content(ok(",\"list\":[" + channelRow(id, "Room " + id) + "]"), kJson);
  });
  s.Get("/live/channel/videoBg", answer(ok(",\"list\":[\"bg1.jpg\",\"bg2.jpg\"]")));
  s.Get("/live/Fixed/giftCar", answer(ok(",\"list\":[{\"id\":1,\"name\":\"{\\\"name\\\":\\\"Rose\\\"}\"},"
                                         "{\"id\":2,\"name\":\"{\\\"name\\\":\\\"Cake\\\"}\"}]")));
  s.Get("/live/channel/favs", answer(ok(",\"list\":[" + channelRow("20001", "Alice's stage") + "]")));
  s.Get("/live/Indexroom/searchchannenl_info", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    const std::string key = req.get_param_value("key");
    res.set_content(ok(",\"list\":[" + channelRow("20001", "Alice's stage " + key) + "]"), kJson);
  });
  s.Get("/live/index/searchChannelInfo", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    res.set_content(ok(",\"channelid\":" + jsonString(req.get_param_value("channelid")) + ",\"shortid\":\"801\""),
                    kJson);
  });
  s.Get("/live/channel/managers",
        answer(ok(",\"list\":[{\"userid\":\"10001\",\"nickname\":\"Alice\",\"level\":6,\"headpic\":\"a.png\"}]")));
  s.Post("/live/channel/uploadHPhoto", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    std::string name = "channel.png";
    if (req.has_file("file")) name = storeUpload("channel.png", req.get_file_value("file").content);
    res.set_content(ok(",\"picName\":" + jsonString(name)), kJson);
  });
  s.Get("/live/Demand/excellent",
        answer(ok(",\"list\":[{\"id\":1,\"title\":\"Best of\",\"pic\":\"m1.jpg\",\"url\":\"http://127.0.0.1/m1\"}]")));
  s.Get("/live/Indexroom/index",
        answer(ok(",\"list\":[{\"channelid\":\"20001\",\"anchorid\":\"10001\",\"title\":\"Alice live\","
                  "\"pic\":\"l1.jpg\",\"online\":42}]")));
  // Requests the service only takes.
  for (const char* path : {"/live/anchor/img", "/live/channel/fav", "/live/channel/modifyRemark",
                           "/live/channel/modifyHPhoto", "/live/channel/exitChannel", "/live/MobileAnchor/startLive"})
    s.Get(path, answer(ok("")));
  s.Post("/uploadapi/Common/dump", answer(ok("")));
}

}  // namespace devserver
