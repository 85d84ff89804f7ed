// A stand-in for the service's HTTP API on loopback. Routes, by server role:
//   balance:     GET  /balance (login server), GET /balance/media (media server)
//                -> {"resultcode":200,"ip":"...","port":N}
//   file server: POST /file/upload/ (multipart part "file"; one-to-one and group files alike)
//                -> {"resultcode":200,"filename":"..."}
//                GET  /file/download/<name> -> the bytes, or 404
//   image host:  GET, HEAD /image/<name> -> the bytes with Content-Length and Last-Modified;
//                "Range: bytes=N-" -> 206 with Content-Range (unless If-Range names another
//                stamp); per-picture switches for failures (ImageSwitches)
//   live API:    GET  /live/user/info?userid=N -> {"resultcode":200,"result":{profile}}
//                GET  /live/index/city[?province=N] -> {"resultcode":200,"list":[{"id":N,"name":"..."}]}
//                GET  /live/anchor/follows?userid=U -> {"resultcode":200,"list":[anchor ids as text]}:
//                the anchors set for U with setFollowedAnchors, else two anchors nobody is
//                GET  /live/index/lastVersion -> {"resultcode":200,"version":...,"needUpdate":0|1,
//                "downloadUrl":...,"sha256":...,"size":N} (digest and size as set, omitted when unset)
//                GET  /live/channel/activity?channelid=N&anchorid=N -> the activity document
//                set with setActivity (by default {"resultcode":200,"switch":0,...}); its
//                picture and package are put on the image host like any picture
//                POST /live/user/modifyInfo -> {"resultcode":200,"userid":N}
//                POST /live/user/uploadHPhoto -> {"resultcode":200,"picName":"..."}
//                (user cards and edits come from a profile store when one is set,
//                 see directory_profiles.h; an unknown user's card is then a 404)
//   upload API:  POST /uploadapi/Upload/allupload -> {"resultcode":200,"url":"..."}
//   hall data:   GET  /live/index/channelLabels, GET /live/channel/history?...&action=N -> the
//                documents set with setHallDocument
//   hall pages:  GET  /index/roomlist (the hot page), /hall/<name> (category pages),
//                /live/Indexroom/seek?keyes=.. (search), /live/Indexroom/searchfriend and
//                /live/Indexroom/searchgroup (the search windows) -> one HTML page with a channel link,
//                a plain link, file: and custom-scheme links and a link to another host
//   room data:   room_routes.cpp: video backgrounds, gift configuration, channel pictures,
//                GET /live/anchor/img?anchorid=N -> {"pic":"anchor_N.png"}, served by the image host,
//                effect-only requests (remarks, icons, leaving a union); reports of an anchor,
//                POST /uploadapi/Common/dump, kept with their evidence (reports())
//   shows:       show_routes.cpp (route switch Show):
//                GET /live/index/shareurl?channelid=C&anchorid=A -> {"resultcode":200,"result":
//                     {"video":"<base>/live/play/C.flv","screenPic":"<base>/image/share_C.png"}}, or
//                     {"resultcode":403,"result":null} while refused (setShareRefused)
//                GET /live/MobileAnchor/startLive?channelid=C&type=T -> {"resultcode":200}, or
//                     {"resultcode":403} while refused (setStartLiveRefused)
//                GET /live/PopulaUser/PoPuLaAnchor -> {"list":[{"anchorid","pic"}]}: two pictures on
//                     the image host and a name that would leave it, or those set with
//                     setPopularAnchors
//                GET /live/PopulaUser/PoPuLaUser -> {"list":[]}
//   channels:    channel_routes.cpp, over channels() (ids as decimal text; a channel the store
//                does not know is {"resultcode":404}; a bad change {"resultcode":400}):
//                GET  /live/channel/info?channelid=C&userid=U&type=0|1 -> {"list":[{channel row}]},
//                     type 0 records a visit of U, type 1 adds C to U's own channels
//                GET  /live/channel/my?userid=U, /live/channel/favs?userid=U,
//                     /live/channel/history?userid=U (without "action") -> {"list":[{channel row}]}
//                GET  /live/channel/fav?userid=U&channelid=C&op=add|remove,
//                     /live/channel/history?userid=U&op=clear | &op=remove&channelid=C -> {}
//                GET  /live/Indexroom/searchchannenl_info?type=1&key=K -> {"list":[{channel row}]}
//                GET  /live/index/searchChannelInfo?channelid=C -> {"channelid","shortid"}
//                GET  /live/channel/managers?channelid=C -> {"list":[{"userid","nickname","level","headpic"}]}
//                GET  /live/Indexroom/index -> {"list":[{"channelid","anchorid","title","pic","online"}]}
//                GET  /live/Demand/excellent -> {"list":[{"id","title","pic","url"}]}
//                GET  /live/index/queryAnchorRankList, /live/index/queryRichRankList -> the rank
//                     rows set with channels().setAnchorRanks / setRichRanks, as {"list":[...]}
//                a channel row: {"vest","channelid","shortid","name","headpic","owner","online","live","fav"}
//                (vest: 6 in the own channels, the owner's, else 0)
//                (the own channels fail with UserData, the others with RoomData)
// Each route group can be switched to a failure answer. All members are thread-safe.
#pragma once

#include "activity_document.h"
#include "channel_store.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

// ProfileEdit (both edits), HeadUpload (the user's and a group's head pictures) and Activity
// fail on their own switch or on UserData's.
enum class Route {
  LoginAddress,
  MediaAddress,
  Upload,
  Download,
  UserData,
  ProfileEdit,
  HeadUpload,
  RoomData,
  Activity,
  Show
};

enum class HallDocument { ChannelLabels, ChannelHistory };

// How one picture of the image host is served; the default is a well-behaved server.
struct ImageSwitches {
  bool ignoreRange = false;      // answer 200 with the whole file to a Range request
  bool noContentLength = false;  // chunked, so neither HEAD nor GET names the size
  bool noLastModified = false;
  long long cutAfter = -1;  // drop the connection after this many body bytes of an answer
  std::string redirectTo;   // answer 302 with this Location
  bool notFound = false;
  bool hang = false;  // no answer until releaseHung() or stop()
};

enum class Failure {
  None,
  ServerError,  // 500
  NotFound,     // 404
  Malformed,    // 200 with a body that is not JSON
  Hang,         // no answer until releaseHung() or stop()
};

// The stand-in's stored files (uploads and files put by tests), which several stand-ins can
// share: the service keeps one store behind its API, file and image hosts.
struct StandInFileStore {
  std::mutex mutex;
  std::map<std::string, std::string> files;
  int uploads = 0;
};

class HttpStandIn {
 public:
  HttpStandIn();
  ~HttpStandIn();
  HttpStandIn(const HttpStandIn&) = delete;
  HttpStandIn& operator=(const HttpStandIn&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, or -1.
  int start(int port = 0);
  void stop();
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;

  void setFailure(Route route, Failure failure);
  void releaseHung();

  void setLoginAddress(const std::string& host, int port);
  void setMediaAddress(const std::string& host, int port);
  // The offered archive's lower-case hex SHA-256 and size; an empty digest and size 0 leave
  // them out of the answer.
  void setNeedUpdate(bool needUpdate, const std::string& downloadUrl, const std::string& sha256 = std::string(),
                     long long size = 0);

  // The service refuses to share a show, or to start one, from now on (false: takes it again).
  void setShareRefused(bool refused);
  void setStartLiveRefused(bool refused);
  // The popular anchors' answer (show_routes.cpp): their ids in list order, the last one's
  // picture named to leave the image host.
  static constexpr std::uint64_t kPopularAnchors[] = {10001, 10003, 10004};
  // The pictures of that answer that stay on the image host, each anchor's but the last one's,
  // which the answer puts on this server's image host (a stand-in whose image host is another
  // server puts them there).
  static std::vector<std::string> popularAnchorPictures();
  // The popular anchors answered from now on instead: ids and picture names in list order, as
  // given (the pictures are not put on the image host).
  void setPopularAnchors(std::vector<std::pair<std::uint64_t, std::string>> anchors);

  // The anchors whose shows `userId` follows, answered from now on.
  void setFollowedAnchors(std::uint64_t userId, std::vector<std::uint64_t> anchors);

  // The channel activity every channel and anchor is answered with from now on.
  void setActivity(const ActivityDocument& document);

  // Where user cards come from (the "result" object, none for an unknown user) and where
  // accepted edits go (the form's fields); set before start.
  using CardSource = std::function<std::optional<std::string>(std::uint64_t userId)>;
  using CardEditSink = std::function<void(std::uint64_t userId, const std::map<std::string, std::string>& fields)>;
  void setProfileStore(CardSource cards, CardEditSink edits);

  // Uploads answer with this file name instead of the stored file's (an empty or a hostile
  // name); nullopt returns to the stored name.
  void setUploadName(std::optional<std::string> name);

  // From now on this stand-in keeps its files in `other`'s store (call before start): an
  // upload to one is served by the other.
  void shareFilesWith(const HttpStandIn& other);
  void putFile(const std::string& name, const std::string& bytes);
  std::optional<std::string> file(const std::string& name) const;
  // Every request seen, as "METHOD path?query".
  std::vector<std::string> requests() const;
  // Every report of an anchor: its fields (channelid, reporter, reported, type, flag) and the
  // evidence file's bytes (empty when none came).
  struct AnchorReport {
    std::map<std::string, std::string> fields;
    std::string evidence;
  };
  std::vector<AnchorReport> reports() const;
  // The decoded query parameters of every request to `path`, in order.
  std::vector<std::multimap<std::string, std::string>> queries(const std::string& path) const;
  // How many requests to `path` have been answered (their answer handed to the connection): a
  // request is seen before its route decides how to answer, so a test that changes a switch
  // waits for this, not for queries(), to know the earlier request took the earlier setting.
  std::size_t answered(const std::string& path) const;
  // The fields of every head picture upload and profile edit to `path`, in order: a URL-encoded form's, or a
  // multipart form's text parts (those without a file name).
  std::vector<std::multimap<std::string, std::string>> forms(const std::string& path) const;

  // The channels, each user's channel lists, managers, recommendations and shows on demand
  // that the channel routes serve and change; empty at first.
  ChannelStore& channels();

  void setHallDocument(HallDocument document, const std::string& body);
  // Categories named like the hall's own buttons, their pages under `pageBase` + "/hall/" and
  // their icons under `imageBase`; the icons themselves, put on this server's image host.
  void setDemoHallLabels(const std::string& pageBase, const std::string& imageBase);
  void putDemoHallIcons();
  // A small picture under each of these names (the demo car catalogue's, for instance).
  void putDemoPictures(const std::vector<std::string>& names);
  // A picture (also served by name from the file store) and its modification time in
  // seconds since 1970; putting it again changes its content and stamp.
  void putImage(const std::string& name, const std::string& bytes, long long lastModified);
  void setImageSwitches(const std::string& name, const ImageSwitches& switches);
  // Every GET of the picture, in order: its Range header ("" without one) and the body
  // bytes written for it so far.
  struct ImageServing {
    std::string range;
    long long bytes = 0;
  };
  std::vector<ImageServing> imageServings(const std::string& name) const;

 private:
  void installRoutes();
  // Applies the route's failure switch; true when the answer has been given.
  bool failed(Route route, httplib::Response& response);
  // The same for a route that also fails with UserData.
  bool failedUserData(Route route, httplib::Response& response);
  // Keeps the fields of a form for forms().
  void noteForm(const httplib::Request& req);
  std::string storeUpload(const std::string& fileName, const std::string& bytes);
  void installHallRoutes();
  void installRoomRoutes();     // room_routes.cpp
  void installChannelRoutes();  // channel_routes.cpp
  void installShowRoutes();     // show_routes.cpp
  void serveHallDocument(HallDocument which, httplib::Response& response);
  void serveImage(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;

  mutable std::mutex mutex_;
  std::condition_variable hungReleased_;
  bool released_ = false;
  std::map<Route, Failure> failures_;
  CardSource cards_;
  CardEditSink cardEdits_;
  std::string loginHost_ = "127.0.0.1";
  int loginPort_ = 9000;
  std::string mediaHost_ = "127.0.0.1";
  int mediaPort_ = 9100;
  bool needUpdate_ = false;
  std::string downloadUrl_;
  std::string updateSha256_;
  long long updateSize_ = 0;
  ActivityDocument activity_;
  bool shareRefused_ = false;
  bool startLiveRefused_ = false;
  std::optional<std::vector<std::pair<std::uint64_t, std::string>>> popularAnchors_;
  std::map<std::uint64_t, std::vector<std::uint64_t>> followedAnchors_;
  std::shared_ptr<StandInFileStore> files_ = std::make_shared<StandInFileStore>();
  std::vector<std::string> requests_;
  std::vector<AnchorReport> reports_;
  std::vector<std::pair<std::string, std::multimap<std::string, std::string>>> queries_;
  std::map<std::string, std::size_t> answered_;
  std::vector<std::pair<std::string, std::multimap<std::string, std::string>>> forms_;
  std::optional<std::string> uploadName_;
  std::map<HallDocument, std::string> hallDocuments_;
  ChannelStore channels_;
  std::map<std::string, std::shared_ptr<const std::string>> images_;
  std::map<std::string, long long> imageStamps_;
  std::map<std::string, ImageSwitches> imageSwitches_;
  std::map<std::string, std::vector<ImageServing>> imageServings_;
};

}  // namespace devserver
