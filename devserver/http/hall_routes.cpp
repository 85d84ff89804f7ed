// The stand-in's part for the hall program: its two live API documents and the image host
// with HEAD, Last-Modified and byte ranges, each picture with switches for the ways a real
// server fails a resumable download.
#include "http_stand_in.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace devserver {

namespace {

constexpr long long kDefaultStamp = 1700000000;

const char* kDefaultLabels =
    R"({"resultcode":200,"result":[)"
    R"({"name":"Hot","url":"http://127.0.0.1:8090/hall/hot","norPicUrl":"http://127.0.0.1:8080/image/hot.png",)"
    R"("selPicUrl":"http://127.0.0.1:8080/image/hot_sel.png"},)"
    R"({"name":"Music","url":"http://127.0.0.1:8090/hall/music","norPicUrl":"http://127.0.0.1:8080/image/music.png",)"
    R"("selPicUrl":"http://127.0.0.1:8080/image/music_sel.png","son":[{"name":"Pop","url":"http://127.0.0.1:8090/hall/pop"}]}]})";

const char* kDefaultHistory =
    R"({"resultcode":200,"action":1,"result":[)"
    R"({"roomiD":"801","number":801,"roomname":"Demo room","online":12,"islive":1,"pic":"r1.png","iconid":3,"vestlevel":0}]})";

// RFC 7231 date, built by hand so that the process's locale cannot change it.
std::string httpDate(long long seconds) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// "bytes=N-" or "bytes=N-M" -> N and M (M = -1 when open).
bool parseRange(const std::string& header, long long* first, long long* last) {
  long long a = -1;
  long long b = -1;
  char tail = 0;
  if (std::sscanf(header.c_str(), "bytes=%lld-%lld%c", &a, &b, &tail) == 2 && a >= 0 && b >= a) {
    *first = a;
    *last = b;
    return true;
  }
  if (std::sscanf(header.c_str(), "bytes=%lld-%c", &a, &tail) == 1 && a >= 0 && header.back() == '-') {
    *first = a;
    *last = -1;
    return true;
  }
  return false;
}

}  // namespace

void HttpStandIn::setHallDocument(HallDocument document, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  hallDocuments_[document] = body;
}

void HttpStandIn::putImage(const std::string& name, const std::string& bytes, long long lastModified) {
  std::lock_guard<std::mutex> lock(mutex_);
  images_[name] = std::make_shared<const std::string>(bytes);
  imageStamps_[name] = lastModified;
}

void HttpStandIn::setImageSwitches(const std::string& name, const ImageSwitches& switches) {
  std::lock_guard<std::mutex> lock(mutex_);
  imageSwitches_[name] = switches;
  if (switches.hang) released_ = false;
}

std::vector<HttpStandIn::ImageServing> HttpStandIn::imageServings(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = imageServings_.find(name);
  return found == imageServings_.end() ? std::vector<ImageServing>() : found->second;
}

std::vector<std::multimap<std::string, std::string>> HttpStandIn::queries(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::multimap<std::string, std::string>> found;
  for (const auto& [requestPath, params] : queries_) {
    if (requestPath == path) found.push_back(params);
  }
  return found;
}

void HttpStandIn::installHallRoutes() {
  hallDocuments_[HallDocument::ChannelLabels] = kDefaultLabels;
  hallDocuments_[HallDocument::ChannelHistory] = kDefaultHistory;
  const auto document = [this](HallDocument which) {
    return [this, which](const httplib::Request&, httplib::Response& res) {
      if (failed(Route::UserData, res)) return;
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(hallDocuments_[which], "application/json");
    };
  };
  server_->Get("/live/index/channelLabels", document(HallDocument::ChannelLabels));
  server_->Get("/live/channel/history", document(HallDocument::ChannelHistory));
  // cpp-httplib answers HEAD through the GET handlers and leaves the body out.
  server_->Get(R"(/image/(.+))", [this](const httplib::Request& req, httplib::Response& res) { serveImage(req, res); });
}

void HttpStandIn::serveImage(const httplib::Request& req, httplib::Response& res) {
  if (failed(Route::Download, res)) return;
  const std::string name = req.matches[1];
  const std::string range = req.get_header_value("Range");
  const std::string ifRange = req.get_header_value("If-Range");
  // Ranges are answered here, switches included, so the library must not cut the body again.
  const_cast<httplib::Request&>(req).ranges.clear();

  ImageSwitches switches;
  std::shared_ptr<const std::string> bytes;
  long long stamp = kDefaultStamp;
  std::size_t serving = 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (req.method == "GET") {
      serving = imageServings_[name].size();
      imageServings_[name].push_back({range, 0});
    }
    if (const auto found = imageSwitches_.find(name); found != imageSwitches_.end()) switches = found->second;
    if (switches.hang) hungReleased_.wait(lock, [this] { return released_; });
    if (const auto found = images_.find(name); found != images_.end()) {
      bytes = found->second;
      stamp = imageStamps_[name];
    } else if (const auto file = files_.find(name); file != files_.end()) {
      bytes = std::make_shared<const std::string>(file->second);
    }
  }
  if (switches.hang) {
    res.status = 503;
    return;
  }
  if (switches.notFound || !bytes) {
    res.status = 404;
    return;
  }
  if (!switches.redirectTo.empty()) {
    res.status = 302;
    res.set_header("Location", switches.redirectTo);
    return;
  }
  const std::string lastModified = httpDate(stamp);
  if (!switches.noLastModified) res.set_header("Last-Modified", lastModified);
  res.set_header("Accept-Ranges", "bytes");

  const long long size = static_cast<long long>(bytes->size());
  long long first = 0;
  long long last = size - 1;
  long long askedFirst = 0;
  long long askedLast = -1;
  const bool rangeApplies = !switches.ignoreRange && parseRange(range, &askedFirst, &askedLast) &&
                            (ifRange.empty() || ifRange == lastModified);
  if (rangeApplies) {
    if (askedFirst >= size) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
    first = askedFirst;
    if (askedLast >= 0) last = std::min(askedLast, size - 1);
    res.status = 206;
    res.set_header("Content-Range",
                   "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
  } else {
    res.status = 200;
  }

  const long long length = last - first + 1;
  const long long cut = switches.cutAfter;
  // Writes the answer's bytes [from, from + count) and counts them; false drops the connection.
  const auto write = [this, name, serving, bytes, first, cut](long long from, long long count,
                                                              httplib::DataSink& sink) {
    if (cut >= 0) count = std::min(count, cut - from);
    if (count > 0) {
      if (!sink.write(bytes->data() + first + from, static_cast<std::size_t>(count))) return false;
      std::lock_guard<std::mutex> lock(mutex_);
      imageServings_[name][serving].bytes += count;
    }
    return cut < 0 || from + count < cut;
  };
  if (switches.noContentLength) {
    res.set_chunked_content_provider(
        "application/octet-stream", [write, length](std::size_t offset, httplib::DataSink& sink) {
          const long long from = static_cast<long long>(offset);
          const long long count = std::min<long long>(length - from, 64 * 1024);
          if (!write(from, count, sink)) return false;
          if (from + count >= length) sink.done();
          return true;
        });
  } else {
    res.set_content_provider(static_cast<std::size_t>(length), "application/octet-stream",
                             [write](std::size_t offset, std::size_t count, httplib::DataSink& sink) {
                               return write(static_cast<long long>(offset), static_cast<long long>(count), sink);
                             });
  }
}

}  // namespace devserver
