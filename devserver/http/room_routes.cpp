// The live API's room routes: video backgrounds, the gift configuration, channel and anchor
// pictures and the requests that only change the service. The channel lists are
// channel_routes.cpp's.
#include "http_stand_in.h"

#include "stand_in_json.h"

#include <httplib.h>

#include <mutex>
#include <string>

namespace devserver {

namespace {

const char* kJson = "application/json";

// Every anchor's picture: a small PNG of one colour.
const char kAnchorPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04"
    "\x08\x02\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x38\x61\xa3\x01"
    "\x47\x0c\xc4\x71\x00\xf1\xc3\x12\xc1\x5c\xec\x06\xd7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82";
constexpr long long kAnchorPictureStamp = 1700000000;

}  // namespace

void HttpStandIn::installRoomRoutes() {
  httplib::Server& s = *server_;
  const auto answer = [this](std::string body) {
    return [this, body](const httplib::Request&, httplib::Response& res) {
      if (!failed(Route::RoomData, res)) res.set_content(body, kJson);
    };
  };
  s.Get("/live/channel/videoBg", answer(okDocument(",\"list\":[\"bg1.jpg\",\"bg2.jpg\"]")));
  s.Get("/live/Fixed/giftCar", answer(okDocument(",\"list\":[{\"id\":1,\"name\":\"{\\\"name\\\":\\\"玫瑰\\\"}\"},"
                                                 "{\"id\":2,\"name\":\"{\\\"name\\\":\\\"蛋糕\\\"}\"}]")));
  s.Post("/live/channel/uploadHPhoto", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    std::string name = "channel.png";
    if (req.has_file("file")) name = storeUpload("channel.png", req.get_file_value("file").content);
    res.set_content(okDocument(",\"picName\":" + jsonString(name)), kJson);
  });
  // An anchor's picture: its name on the image host, which serves it.
  s.Get("/live/anchor/img", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    const std::string name = "anchor_" + std::to_string(decimalParam(req.get_param_value("anchorid"))) + ".png";
    putImage(name, std::string(kAnchorPicture, sizeof kAnchorPicture - 1), kAnchorPictureStamp);
    res.set_content(okDocument(",\"pic\":" + jsonString(name)), kJson);
  });
  // Requests the service only takes.
  for (const char* path : {"/live/channel/modifyRemark", "/live/channel/modifyHPhoto", "/live/channel/exitChannel"})
    s.Get(path, answer(okDocument("")));
  // A report of an anchor: its fields and the evidence file, kept for tests.
  s.Post("/uploadapi/Common/dump", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::RoomData, res)) return;
    AnchorReport report;
    for (const auto& [name, value] : req.params) report.fields[name] = value;
    for (const auto& [name, part] : req.files) {
      if (name == "file")
        report.evidence = part.content;
      else
        report.fields[name] = part.content;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back(report);
    }
    res.set_content(okDocument(""), kJson);
  });
}

}  // namespace devserver
