// The live API's room routes: video backgrounds, the gift configuration, channel pictures and
// the requests that only change the service. The channel lists are channel_routes.cpp's.
#include "http_stand_in.h"

#include "stand_in_json.h"

#include <httplib.h>

#include <string>

namespace devserver {

namespace {

const char* kJson = "application/json";

}  // namespace

void HttpStandIn::installRoomRoutes() {
  httplib::Server& s = *server_;
  const auto answer = [this](std::string body) {
    return [this, body](const httplib::Request&, httplib::Response& res) {
      if (!failed(Route::RoomData, res)) res.set_content(body, kJson);
    };
  };
  s.Get("/live/channel/videoBg", answer(okDocument(",\"list\":[\"bg1.jpg\",\"bg2.jpg\"]")));
  s.Get("/live/Fixed/giftCar", answer(okDocument(",\"list\":[{\"id\":1,\"name\":\"{\\\"name\\\":\\\"Rose\\\"}\"},"
                                                 "{\"id\":2,\"name\":\"{\\\"name\\\":\\\"Cake\\\"}\"}]")));
  s.Post("/live/channel/uploadHPhoto", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    std::string name = "channel.png";
    if (req.has_file("file")) name = storeUpload("channel.png", req.get_file_value("file").content);
    res.set_content(okDocument(",\"picName\":" + jsonString(name)), kJson);
  });
  // Requests the service only takes.
  for (const char* path : {"/live/anchor/img", "/live/channel/modifyRemark", "/live/channel/modifyHPhoto",
                           "/live/channel/exitChannel", "/live/MobileAnchor/startLive"})
    s.Get(path, answer(okDocument("")));
  s.Post("/uploadapi/Common/dump", answer(okDocument("")));
}

}  // namespace devserver
