#include "http_stand_in.h"

#include "stand_in_json.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace devserver {

namespace {

const char* kJson = "application/json";

// The card given while no profile store is set, for any id: user 7 becomes " User 7 ", with a
// space at each end of the nickname, and the user name "user7".
std::string profileOf(std::uint64_t userId) {
  const std::string id = std::to_string(userId);
  return okDocument(",\"result\":{\"userID\":" + jsonString(id) + ",\"nickName\":" + jsonString(" User " + id + " ") +
                    ",\"userName\":" + jsonString("user" + id) + ",\"sex\":\"男\",\"Vynum\":" + jsonString(id) +
                    ",\"goodVynum\":\"0\",\"sign\":\"null\",\"email\":\"\",\"birthday\":\"1990-05-17\","
                    "\"logo\":\"\",\"smalllogo\":\"\",\"biglogo\":\"\",\"viplevel\":\"1\",\"userLevel\":5,"
                    "\"exp\":\"1500\",\"UserNLevelExp\":\"2000\",\"announcerLevel\":0,\"announcerExp\":\"0\","
                    "\"announcerBLevelExp\":\"0\",\"announcerNLevelExp\":\"0\"}");
}

}  // namespace

HttpStandIn::HttpStandIn() : server_(std::make_unique<httplib::Server>()) { installRoutes(); }

// The thread must be joined before its member is destroyed, since destroying a running std::thread
// ends the process.
HttpStandIn::~HttpStandIn() { stop(); }

// Port 0 lets the system pick a free one. Returns the port in use, or -1 when binding fails, in
// which case no thread is started.
int HttpStandIn::start(int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ < 0) return -1;
  // The port is bound before the thread starts, so a bind failure can still be returned to the
  // caller.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the server runs would be lost, so start returns once it runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

// Held requests are released first: the server's thread cannot finish while a handler waits, and
// join would block for good. A second call, or one without a start, finds nothing to join.
void HttpStandIn::stop() {
  releaseHung();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string HttpStandIn::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void HttpStandIn::setFailure(Route route, Failure failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_[route] = failure;
  // Closes the gate again for requests to come. Setting another failure later does not wake a
  // request already held; releaseHung does.
  if (failure == Failure::Hang) released_ = false;
}

void HttpStandIn::releaseHung() {
  {
    // Set under the mutex so that a handler cannot test the flag, miss the change and then sleep
    // through the notification.
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  hungReleased_.notify_all();
}

void HttpStandIn::setLoginAddress(const std::string& host, int port) {
  std::lock_guard<std::mutex> lock(mutex_);
  loginHost_ = host;
  loginPort_ = port;
}

void HttpStandIn::setMediaAddress(const std::string& host, int port) {
  std::lock_guard<std::mutex> lock(mutex_);
  mediaHost_ = host;
  mediaPort_ = port;
}

// An empty sha256 or a size of 0 or less leaves that member out of the version answer.
void HttpStandIn::setNeedUpdate(bool needUpdate, const std::string& downloadUrl, const std::string& sha256,
                                long long size) {
  std::lock_guard<std::mutex> lock(mutex_);
  needUpdate_ = needUpdate;
  downloadUrl_ = downloadUrl;
  updateSha256_ = sha256;
  updateSize_ = size;
}

// An empty list is kept and answered as empty, while a user never set here gets the two built-in
// anchors.
void HttpStandIn::setFollowedAnchors(std::uint64_t userId, std::vector<std::uint64_t> anchors) {
  std::lock_guard<std::mutex> lock(mutex_);
  followedAnchors_[userId] = std::move(anchors);
}

void HttpStandIn::setActivity(const ActivityDocument& document) {
  std::lock_guard<std::mutex> lock(mutex_);
  activity_ = document;
}

// Both callbacks are called on the server's threads without mutex_ held, so they have to do their
// own locking.
void HttpStandIn::setProfileStore(CardSource cards, CardEditSink edits) {
  std::lock_guard<std::mutex> lock(mutex_);
  cards_ = std::move(cards);
  cardEdits_ = std::move(edits);
}

void HttpStandIn::shareFilesWith(const HttpStandIn& other) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_ = other.files_;
}

void HttpStandIn::putFile(const std::string& name, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(files_->mutex);
  files_->files[name] = bytes;
}

std::optional<std::string> HttpStandIn::file(const std::string& name) const {
  std::lock_guard<std::mutex> lock(files_->mutex);
  const auto found = files_->files.find(name);
  if (found == files_->files.end()) return std::nullopt;
  return found->second;
}

std::vector<HttpStandIn::AnchorReport> HttpStandIn::reports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_;
}

std::vector<std::string> HttpStandIn::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Counted once a request has been answered, whereas requests() lists it on arrival. A held request
// is therefore in requests() but not yet counted here.
std::size_t HttpStandIn::answered(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = answered_.find(path);
  return found == answered_.end() ? 0 : found->second;
}

// True means the answer is already filled in and the handler must return at once. It locks mutex_
// itself, so callers must not hold it.
bool HttpStandIn::failed(Route route, httplib::Response& res) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto found = failures_.find(route);
  const Failure failure = found == failures_.end() ? Failure::None : found->second;
  switch (failure) {
    case Failure::None: return false;
    case Failure::ServerError: res.status = 500; return true;
    case Failure::NotFound: res.status = 404; return true;
    case Failure::Malformed: res.set_content("this is not json", kJson); return true;
    case Failure::Hang:
      // The wait gives up the lock. The failure was read before it, so the request ends with 503
      // even if the route has been set to another failure meanwhile.
      hungReleased_.wait(lock, [this] { return released_; });
      res.status = 503;
      return true;
  }
  return false;
}

// The route's own failure comes first, then the general one for user data, so a UserData failure
// reaches these routes too.
bool HttpStandIn::failedUserData(Route route, httplib::Response& res) {
  return failed(route, res) || failed(Route::UserData, res);
}

// The counter keeps two uploads of the same name apart: the store's third upload begins with
// "f3_". The two locks are taken one after the other, never together.
std::string HttpStandIn::storeUpload(const std::string& fileName, const std::string& bytes) {
  std::string name;
  {
    std::lock_guard<std::mutex> lock(files_->mutex);
    name = "f" + std::to_string(++files_->uploads) + "_" + safeFileName(fileName);
    files_->files[name] = bytes;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // A set name changes only what the client is told; the bytes stay under the generated name.
  return uploadName_.value_or(name);
}

void HttpStandIn::setUploadName(std::optional<std::string> name) {
  std::lock_guard<std::mutex> lock(mutex_);
  uploadName_ = std::move(name);
}

// Gathers URL parameters, form fields and the text parts of a multipart body in one map. Parts
// with a file name are left out, so an upload's bytes are not recorded.
void HttpStandIn::noteForm(const httplib::Request& req) {
  std::multimap<std::string, std::string> fields(req.params.begin(), req.params.end());
  for (const auto& [name, part] : req.files)
    if (part.filename.empty()) fields.emplace(name, part.content);
  std::lock_guard<std::mutex> lock(mutex_);
  forms_.emplace_back(req.path, std::move(fields));
}

void HttpStandIn::installRoutes() {
  httplib::Server& s = *server_;
  // One request per connection, so stopping never waits out an idle keep-alive.
  s.set_keep_alive_max_count(1);
  s.set_keep_alive_timeout(1);
  // Sees each request before its route is looked up, so unknown paths are recorded as well;
  // Unhandled lets the normal handling go on. The library keeps parameters sorted by key, so
  // /x?b=2&a=1 is noted as "GET /x?a=1&b=2".
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::string query;
    for (const auto& [key, value] : req.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(req.method + " " + req.path + query);
    queries_.emplace_back(req.path, std::multimap<std::string, std::string>(req.params.begin(), req.params.end()));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.set_logger([this](const httplib::Request& req, const httplib::Response&) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++answered_[req.path];
  });

  // One handler for both balance routes; the route it was made with picks the failure to check and
  // the address to give.
  const auto address = [this](Route route) {
    return [this, route](const httplib::Request&, httplib::Response& res) {
      if (failed(route, res)) return;
      std::lock_guard<std::mutex> lock(mutex_);
      const bool login = route == Route::LoginAddress;
      res.set_content(okDocument(",\"ip\":" + jsonString(login ? loginHost_ : mediaHost_) +
                                 ",\"port\":" + std::to_string(login ? loginPort_ : mediaPort_)),
                      kJson);
    };
  };
  s.Get("/balance", address(Route::LoginAddress));
  s.Get("/balance/media", address(Route::MediaAddress));

  s.Post("/file/upload/", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::Upload, res)) return;
    if (!req.has_file("file")) {
      res.status = 400;
      return;
    }
    const auto part = req.get_file_value("file");
    res.set_content(okDocument(",\"filename\":" + jsonString(storeUpload(part.filename, part.content))), kJson);
  });

  const auto download = [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::Download, res)) return;
    // The captured name may contain slashes, as the route takes the whole rest of the path.
    const auto bytes = file(req.matches[1]);
    if (!bytes) {
      res.status = 404;
      return;
    }
    res.set_content(*bytes, "application/octet-stream");
  };
  s.Get(R"(/file/download/(.+))", download);
  installHallRoutes();
  installRoomRoutes();
  installShowRoutes();
  installChannelRoutes();

  s.Get("/live/user/info", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::UserData, res)) return;
    const std::uint64_t userId = decimalParam(req.get_param_value("userid"));
    // Copied under the lock and called after it, so a slow card source does not block other
    // requests and may itself use this object.
    CardSource cards;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      cards = cards_;
    }
    // Without a source any id gets the built-in card; with one, a user it does not know gets 404.
    if (!cards) {
      res.set_content(profileOf(userId), kJson);
    } else if (const auto card = cards(userId)) {
      res.set_content(okDocument(",\"result\":" + *card), kJson);
    } else {
      res.status = 404;
    }
  });
  s.Get("/live/index/city", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::UserData, res)) return;
    const std::uint64_t province = decimalParam(req.get_param_value("province"));
    // Province 0 asks for the provinces themselves. Any other gets a single city whose id is
    // derived from it: 44 gives 4401.
    res.set_content(
        province == 0
            ? okDocument(",\"list\":[{\"id\":11,\"name\":\"北京\"},{\"id\":44,\"name\":\"广东\"}]")
            : okDocument(",\"list\":[{\"id\":" + std::to_string(province * 100 + 1) + ",\"name\":\"City 1\"}]"),
        kJson);
  });
  s.Get("/live/anchor/follows", [this](const httplib::Request& req, httplib::Response& res) {
    if (failed(Route::UserData, res)) return;
    std::vector<std::uint64_t> anchors{7000000001, 7000000002};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto followed = followedAnchors_.find(decimalParam(req.get_param_value("userid")));
      if (followed != followedAnchors_.end()) anchors = followed->second;
    }
    std::string list;
    // The ids are written as JSON strings, so 7 and 8 become "7","8".
    for (const std::uint64_t anchor : anchors) list += (list.empty() ? "\"" : ",\"") + std::to_string(anchor) + "\"";
    res.set_content(okDocument(",\"list\":[" + list + "]"), kJson);
  });
  s.Get("/live/index/lastVersion", [this](const httplib::Request&, httplib::Response& res) {
    if (failed(Route::UserData, res)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    res.set_content(okDocument(",\"version\":\"2.0.0\",\"needUpdate\":" + std::string(needUpdate_ ? "1" : "0") +
                               ",\"downloadUrl\":" + jsonString(downloadUrl_) + ",\"description\":\"\"" +
                               (updateSha256_.empty() ? std::string() : ",\"sha256\":" + jsonString(updateSha256_)) +
                               (updateSize_ > 0 ? ",\"size\":" + std::to_string(updateSize_) : std::string())),
                    kJson);
  });
  s.Get("/live/channel/activity", [this](const httplib::Request&, httplib::Response& res) {
    if (failedUserData(Route::Activity, res)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    res.set_content(activityJson(activity_), kJson);
  });
  s.Post("/live/user/modifyInfo", [this](const httplib::Request& req, httplib::Response& res) {
    // Noted before the failure check, so a test can see the form of an edit that was refused.
    noteForm(req);
    if (failedUserData(Route::ProfileEdit, res)) return;
    CardEditSink edits;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      edits = cardEdits_;
    }
    // Without an edit sink the request still succeeds but changes nothing. When a key is repeated,
    // its last value is the one passed on.
    if (edits) {
      std::map<std::string, std::string> fields;
      for (const auto& [key, value] : req.params) fields[key] = value;
      edits(decimalParam(req.get_param_value("userid")), fields);
    }
    res.set_content(okDocument(",\"userid\":" + std::to_string(decimalParam(req.get_param_value("userid")))), kJson);
  });
  s.Post("/live/user/uploadHPhoto", [this](const httplib::Request& req, httplib::Response& res) {
    noteForm(req);
    if (failedUserData(Route::HeadUpload, res)) return;
    // The answer names the chosen built-in icon, "icon5.png" for icon 5, unless a file came along;
    // then the stored file's name takes its place.
    std::string name = "icon" + req.get_param_value("icon") + ".png";
    if (req.has_file("file")) name = storeUpload("head.png", req.get_file_value("file").content);
    res.set_content(okDocument(",\"picName\":" + jsonString(name)), kJson);
  });
  s.Post("/uploadapi/Upload/allupload", [this](const httplib::Request& req, httplib::Response& res) {
    if (failedUserData(Route::HeadUpload, res)) return;
    if (!req.has_file("file")) {
      res.status = 400;
      return;
    }
    res.set_content(okDocument(",\"url\":" + jsonString(storeUpload("group.png", req.get_file_value("file").content))),
                    kJson);
  });
}

}  // namespace devserver
