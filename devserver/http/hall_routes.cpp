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

// Stamp of the built-in icons and of files served as images without a stamp of their own. Being
// fixed, it gives the same Last-Modified in each run, so a download can be resumed across a
// restart.
constexpr long long kDefaultStamp = 1700000000;

// Served until setHallDocument or setDemoHallLabels replaces it. The second entry has a nested
// "son" list and the first has none, so a client meets both shapes.
const char* kDefaultLabels =
    R"({"resultcode":200,"result":[)"
    R"({"name":"热门","url":"http://127.0.0.1:8090/hall/hot","norPicUrl":"http://127.0.0.1:8080/image/hot.png",)"
    R"("selPicUrl":"http://127.0.0.1:8080/image/hot_sel.png"},)"
    R"({"name":"音乐","url":"http://127.0.0.1:8090/hall/music","norPicUrl":"http://127.0.0.1:8080/image/music.png",)"
    R"("selPicUrl":"http://127.0.0.1:8080/image/music_sel.png","son":[{"name":"流行","url":"http://127.0.0.1:8090/hall/pop"}]}]})";

const char* kDefaultHistory =
    R"({"resultcode":200,"action":1,"result":[)"
    R"({"roomiD":"801","number":801,"roomname":"演示房间","online":12,"islive":1,"pic":"r1.png","iconid":3,"vestlevel":0}]})";

// The hall's pages: a channel link (last segment a number), a plain page link, links of other
// schemes and one to another host, as a service page carries them.
std::string hallPage(const std::string& heading) {
  // The heading goes into the title and the h2 without HTML escaping, so pass plain text without
  // markup characters.
  return "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + heading +
         "</title></head><body style=\"font-family: sans-serif; margin: 24px\"><h2>" + heading +
         "</h2><ul>"
         "<li><a id=\"channel\" href=\"/room/80001\">Alice 的舞台 801</a></li>"
         "<li><a id=\"plain\" href=\"/hall/more\">更多房间</a></li>"
         "<li><a id=\"file\" href=\"file:///etc/passwd\">本机文件</a></li>"
         "<li><a id=\"custom\" href=\"vyapp://open/5\">其他程序</a></li>"
         "<li><a id=\"other\" href=\"http://other.example/page\">其他网站</a></li>"
         "</ul></body></html>";
}

// The data contains zero bytes, so its length must come from sizeof minus 1, which drops the
// literal's closing zero. Building a string from the pointer alone would stop at the first zero
// byte.
const char kIconNormal[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x14\x00\x00\x00\x14"
    "\x08\x06\x00\x00\x00\x8d\x89\x1d\x0d\x00\x00\x00\x9c\x49\x44\x41\x54\x78\xda\x63\x60\x18\xb2\xc0"
    "\x76\xdd\x27\x03\x20\x9e\x0f\xc4\xf7\x81\xf8\x3f\x14\xdf\x87\x8a\x19\x90\x62\x90\x00\x10\xf7\x23"
    "\x19\x82\x0b\x83\xd4\x08\x10\x63\xd8\x79\x22\x0c\x83\xe1\xf3\x78\x0d\x25\xd2\x65\x18\x2e\xc5\x17"
    "\x66\x28\x8a\x27\x5d\xfc\xf1\xbf\xed\xcc\x77\x62\x0c\x35\xc0\x66\xe0\x7c\x74\x85\xf3\xae\xfd\xf8"
    "\x0f\x02\xe7\x5e\xff\xf9\x9f\xb8\xf7\x0b\x3e\x03\xe7\x63\x33\xf0\x3e\x2e\x03\x61\x00\xc4\xf7\xdc"
    "\xfc\x19\x9b\x81\xf7\xb1\x19\xf8\x9f\x90\x81\x20\xf0\xfc\xeb\xdf\xff\x55\xc7\xbf\x61\xa8\xa5\x8b"
    "\x81\x54\xf7\x32\xd5\x23\x85\xba\xc9\x86\xea\x09\x9b\x26\x59\x8f\xea\x85\x03\x4d\x8a\xaf\x41\x07"
    "\x00\x9a\x8d\x87\xa5\xf6\xa6\xf7\x49\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
const char kIconSelected[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x14\x00\x00\x00\x14"
    "\x08\x06\x00\x00\x00\x8d\x89\x1d\x0d\x00\x00\x00\x84\x49\x44\x41\x54\x78\xda\x63\x60\x18\xb2\xe0"
    "\xff\xff\xff\x06\x40\x3c\x1f\x88\xef\xff\x47\x80\xfb\x50\x31\x03\x52\x0c\x12\x00\xe2\xfe\xff\x84"
    "\x01\x48\x8d\x00\x31\x86\x9d\xff\x4f\x3c\x38\x8f\xd7\x50\x22\x5d\x86\xe1\x52\x7c\x61\x86\xcd\x5b"
    "\xf3\x89\x30\xd4\x00\x9b\x81\xd8\x34\x36\x40\xe5\x1c\x08\x04\xc5\x7c\x6c\x06\xde\xc7\x65\x20\x92"
    "\x9a\x06\x20\x7e\x8f\x45\xdd\x7d\x6c\x06\xfe\x27\x64\x20\x54\x9d\x02\x10\xaf\x47\x57\x48\x17\x03"
    "\xa9\xee\x65\xaa\x47\x0a\x75\x93\x0d\xd5\x13\x36\x4d\xb2\x1e\xd5\x0b\x07\x9a\x14\x5f\x83\x0e\x00"
    "\x00\xe4\x4a\x1c\xca\xf6\xa8\xdd\xfd\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Each pair is the label shown and a slug. The slug names both the page, /hall/show, and the
// pictures, show.png and show_sel.png, so it must keep to the letters, digits and underscores the
// /hall/ route accepts.
const char* const kDemoCategories[][2] = {{"娱乐表演", "show"},  {"动听电台", "radio"}, {"官方活动", "events"},
                                          {"Vy会员", "members"}, {"我的Vy", "mine"},    {"排行榜", "ranking"}};

// RFC 7231 date, built by hand so that the process's locale cannot change it.
std::string httpDate(long long seconds) {
  // Indexed by tm_wday, where 0 is Sunday; the months below are indexed by tm_mon, where 0 is
  // January.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // gmtime_r fills the caller's own struct, while gmtime would share one buffer between the
  // server's threads.
  gmtime_r(&time, &utc);
  // The text takes 29 characters with a four-digit year, so 40 leaves room for the closing zero.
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
  // The trailing %c catches anything after the second number: "bytes=0-99" converts two values and
  // is accepted, "bytes=0-99,200-299" converts three and is refused. A range that runs backwards,
  // such as "bytes=9-3", fails b >= a.
  if (std::sscanf(header.c_str(), "bytes=%lld-%lld%c", &a, &b, &tail) == 2 && a >= 0 && b >= a) {
    *first = a;
    *last = b;
    return true;
  }
  // "bytes=100-" converts one value here. So does "bytes=100", which the check for a final dash
  // refuses. The suffix form "bytes=-500" reads as a negative first number and fails a >= 0.
  if (std::sscanf(header.c_str(), "bytes=%lld-%c", &a, &tail) == 1 && a >= 0 && header.back() == '-') {
    *first = a;
    *last = -1;
    return true;
  }
  // first and last stay untouched; serveImage then treats the request as one for the whole
  // picture.
  return false;
}

}  // namespace

// The body is not checked, so a test can also set a document that is not valid JSON.
void HttpStandIn::setHallDocument(HallDocument document, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  hallDocuments_[document] = body;
}

// The bytes sit behind a shared pointer to const: replacing a picture swaps the pointer, and an
// answer already being sent goes on with the old bytes. The stamp becomes Last-Modified and is
// what If-Range is compared with.
void HttpStandIn::putImage(const std::string& name, const std::string& bytes, long long lastModified) {
  std::lock_guard<std::mutex> lock(mutex_);
  images_[name] = std::make_shared<const std::string>(bytes);
  imageStamps_[name] = lastModified;
}

// Replaces all switches of the picture, so one left at its default in the argument is turned off
// again.
void HttpStandIn::setImageSwitches(const std::string& name, const ImageSwitches& switches) {
  std::lock_guard<std::mutex> lock(mutex_);
  imageSwitches_[name] = switches;
  // Closes the gate that an earlier releaseHung left open; without this the next held request
  // would pass straight through. The gate is shared with the routes set to Failure::Hang.
  if (switches.hang) released_ = false;
}

// One entry for each GET of the picture in order of arrival, with the Range header as sent and the
// bytes written so far. A copy is returned, so it does not grow while a download runs; a name not
// asked for yet gives an empty list.
std::vector<HttpStandIn::ImageServing> HttpStandIn::imageServings(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = imageServings_.find(name);
  return found == imageServings_.end() ? std::vector<ImageServing>() : found->second;
}

namespace {

using Fields = std::multimap<std::string, std::string>;

// Keeps the order of arrival, and a path requested twice gives two entries. Callers hold the mutex
// that guards the recorded list.
std::vector<Fields> fieldsAt(const std::vector<std::pair<std::string, Fields>>& recorded, const std::string& path) {
  std::vector<Fields> found;
  for (const auto& [requestPath, fields] : recorded) {
    if (requestPath == path) found.push_back(fields);
  }
  return found;
}

}  // namespace

// Taken down before a handler runs, so requests answered with a set failure are included.
std::vector<std::multimap<std::string, std::string>> HttpStandIn::queries(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fieldsAt(queries_, path);
}

// Holds what noteForm recorded, so a path whose handler does not call it gives an empty list.
std::vector<std::multimap<std::string, std::string>> HttpStandIn::forms(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fieldsAt(forms_, path);
}

// The bases come without a trailing slash and are not JSON-escaped. For the slug "show" the entry
// links to pageBase/hall/show and to imageBase/show.png and imageBase/show_sel.png, the names
// putDemoHallIcons uses.
void HttpStandIn::setDemoHallLabels(const std::string& pageBase, const std::string& imageBase) {
  std::string labels = R"({"resultcode":200,"result":[)";
  for (const auto& category : kDemoCategories) {
    const std::string slug = category[1];
    // Before the first entry the text ends with the opening bracket, later with a closing brace,
    // so this puts commas between entries only.
    if (labels.back() != '[') labels += ',';
    labels += std::string(R"({"name":")") + category[0] + R"(","url":")" + pageBase + "/hall/" + slug +
              R"(","norPicUrl":")" + imageBase + "/" + slug + R"(.png","selPicUrl":")" + imageBase + "/" + slug +
              R"(_sel.png"})";
  }
  setHallDocument(HallDocument::ChannelLabels, labels + "]}");
}

// Call it along with setDemoHallLabels, whose document names these pictures; otherwise those links
// answer 404 unless the pictures were put another way.
void HttpStandIn::putDemoHallIcons() {
  for (const auto& category : kDemoCategories) {
    const std::string slug = category[1];
    putImage(slug + ".png", std::string(kIconNormal, sizeof kIconNormal - 1), kDefaultStamp);
    putImage(slug + "_sel.png", std::string(kIconSelected, sizeof kIconSelected - 1), kDefaultStamp);
  }
}

// Each name gets the same icon as a placeholder. putImage replaces by name, so real pictures must
// be put after this call or they are overwritten.
void HttpStandIn::putDemoPictures(const std::vector<std::string>& names) {
  for (const std::string& name : names) putImage(name, std::string(kIconNormal, sizeof kIconNormal - 1), kDefaultStamp);
}

// Runs from the constructor by way of installRoutes, before a server thread exists, which is why
// the defaults are written without the lock.
void HttpStandIn::installHallRoutes() {
  hallDocuments_[HallDocument::ChannelLabels] = kDefaultLabels;
  hallDocuments_[HallDocument::ChannelHistory] = kDefaultHistory;
  // The recent channels' address is shared with the HTTP client's recent list (channel_routes.cpp).
  server_->Get("/live/index/channelLabels", [this](const httplib::Request&, httplib::Response& res) {
    serveHallDocument(HallDocument::ChannelLabels, res);
  });
  // Makes one handler for each heading. The handler keeps only the pointer, so the heading must
  // live as long as the server, as a string literal does.
  const auto page = [this](const char* heading) {
    return [this, heading](const httplib::Request&, httplib::Response& res) {
      if (failed(Route::UserData, res)) return;
      res.set_content(hallPage(heading), "text/html; charset=utf-8");
    };
  };
  server_->Get("/index/roomlist", page("热门房间"));
  // Matches a single segment: /hall/show has a page, /hall/show/more has none.
  server_->Get(R"(/hall/[A-Za-z0-9_]+)", page("分类频道"));
  server_->Get("/live/Indexroom/seek", page("搜索结果"));
  // The search windows' pages: people to befriend, groups to join.
  server_->Get("/live/Indexroom/searchfriend", page("查找好友"));
  server_->Get("/live/Indexroom/searchgroup", page("查找群组"));
  // cpp-httplib answers HEAD through the GET handlers and leaves the body out.
  server_->Get(R"(/image/(.+))", [this](const httplib::Request& req, httplib::Response& res) { serveImage(req, res); });
}

void HttpStandIn::serveHallDocument(HallDocument which, httplib::Response& res) {
  // failed() locks mutex_ itself and the mutex is not recursive, so it has to run before the lock
  // below.
  if (failed(Route::UserData, res)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  res.set_content(hallDocuments_[which], "application/json");
}

// The checks run in a fixed order, the first match deciding the answer: route failure, hang, not
// found, redirect, and then the range. The body is sent by a callback that the library runs after
// this method has returned, so what it needs is captured by value.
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
    // Only a GET is recorded, since a HEAD sends no body. The entry's index is kept so that write
    // can add to this very serving while other requests append theirs.
    if (req.method == "GET") {
      serving = imageServings_[name].size();
      imageServings_[name].push_back({range, 0});
    }
    if (const auto found = imageSwitches_.find(name); found != imageSwitches_.end()) switches = found->second;
    if (switches.hang) {
      // The wait gives up mutex_, so other requests and releaseHung can go on meanwhile.
      hungReleased_.wait(lock, [this] { return released_; });
      // Answered as the switches stand at its release, so that a test can let a held request through.
      switches = imageSwitches_[name];
    }
    // A put picture wins over an uploaded file of the same name. file() takes the file store's
    // mutex while mutex_ is held here, so code holding the file store's mutex must not then lock
    // mutex_.
    if (const auto found = images_.find(name); found != images_.end()) {
      bytes = found->second;
      stamp = imageStamps_[name];
    } else if (auto stored = file(name)) {
      bytes = std::make_shared<const std::string>(std::move(*stored));
    }
  }
  // Still set after the release, so the held request ends with 503. If the test cleared the switch
  // before releasing, the request is served normally from here on.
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

  // An empty picture gives last = -1 and so a length of 0; a range asked of it gets 416, because
  // even offset 0 is not below the size.
  const long long size = static_cast<long long>(bytes->size());
  long long first = 0;
  long long last = size - 1;
  long long askedFirst = 0;
  long long askedLast = -1;
  // If-Range must equal the Last-Modified text exactly. When the picture has changed the whole of
  // it is sent with 200, so a client does not join pieces of two versions. The comparison is made
  // even when noLastModified keeps the header out of the answer.
  const bool rangeApplies = !switches.ignoreRange && parseRange(range, &askedFirst, &askedLast) &&
                            (ifRange.empty() || ifRange == lastModified);
  if (rangeApplies) {
    if (askedFirst >= size) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
    first = askedFirst;
    // An end past the picture is pulled back: of 1000 bytes, "bytes=900-2000" gives "bytes
    // 900-999/1000", a length of 100.
    if (askedLast >= 0) last = std::min(askedLast, size - 1);
    res.status = 206;
    res.set_header("Content-Range",
                   "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
  } else {
    res.status = 200;
  }

  const long long length = last - first + 1;
  // Counted from the start of this answer, not of the picture, so a resumed download is cut after
  // the same number of bytes again. A negative value means no cut.
  const long long cut = switches.cutAfter;
  // Writes the answer's bytes [from, from + count) and counts them; false drops the connection.
  const auto write = [this, name, serving, bytes, first, cut](long long from, long long count,
                                                              httplib::DataSink& sink) {
    // With a cut of 100, a call for 100 bytes from offset 64 writes 36 and then returns false,
    // since 64 + 36 has reached the cut.
    if (cut >= 0) count = std::min(count, cut - from);
    if (count > 0) {
      if (!sink.write(bytes->data() + first + from, static_cast<std::size_t>(count))) return false;
      // Locked only after the write, so a slow client does not hold up other requests.
      std::lock_guard<std::mutex> lock(mutex_);
      imageServings_[name][serving].bytes += count;
    }
    return cut < 0 || from + count < cut;
  };
  // Sent chunked, so the client does not learn the length in advance; done() marks the regular
  // end. A length of 150000 goes out as 65536, 65536 and 18928 bytes.
  if (switches.noContentLength) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [write, length](std::size_t offset, httplib::DataSink& sink) {
                                       const long long from = static_cast<long long>(offset);
                                       const long long count = std::min<long long>(length - from, 64 * 1024);
                                       if (!write(from, count, sink)) return false;
                                       if (from + count >= length) sink.done();
                                       return true;
                                     });
  } else {
    // The full length is announced even when a cut is set, so the client can tell that the body
    // ended early.
    res.set_content_provider(static_cast<std::size_t>(length), "application/octet-stream",
                             [write](std::size_t offset, std::size_t count, httplib::DataSink& sink) {
                               return write(static_cast<long long>(offset), static_cast<long long>(count), sink);
                             });
  }
}

}  // namespace devserver
