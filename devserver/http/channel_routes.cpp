// The live API's channel lists over the stand-in's channel store: a channel's row (which also
// records a visit or a new own channel), each user's own, favourite and recent channels and
// the changes to them, search, short ids, managers, recommended live shows, the shows on
// demand and the two rank lists. Ids travel as decimal text, so that all 64 bits arrive.
#include "http_stand_in.h"

#include "stand_in_json.h"

#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

namespace devserver {

namespace {

const char* kJson = "application/json";

// What the channel row request does beside answering: its type says to which list it adds.
constexpr int kVisitedRow = 0;
constexpr int kOwnRow = 1;

std::string idText(std::uint64_t id) { return jsonString(std::to_string(id)); }

// The user's role in the channel rides along where the list knows it: the owner of his own
// channels (6).
constexpr int kOwnerVest = 6;

// The favourite mark and vest come from the caller, because a stored channel does not know whose
// list it is shown in. Both live and fav are written as 1 or 0, not as true or false, and a vest
// of 0 stands where the role is not known.
std::string rowJson(const StandInChannel& channel, bool favourite, int vest = 0) {
  return "{\"vest\":" + std::to_string(vest) + ",\"channelid\":" + idText(channel.id) +
         ",\"shortid\":" + jsonString(std::to_string(channel.shortId)) + ",\"name\":" + jsonString(channel.name) +
         ",\"headpic\":" + jsonString(channel.headPic) + ",\"owner\":" + jsonString(channel.owner) +
         ",\"online\":" + std::to_string(channel.online) + ",\"live\":" + (channel.live ? "1" : "0") +
         ",\"fav\":" + (favourite ? "1" : "0") + "}";
}

// {"resultcode":200,"list":[...]} with each entry made by `json`.
template <typename Entry, typename Json>
std::string listDocument(const std::vector<Entry>& entries, Json json) {
  std::string list;
  // The json callable must return std::string, since the separator before it is a plain character
  // pointer. No entries give "list":[].
  for (const Entry& entry : entries) list += (list.empty() ? "" : ",") + json(entry);
  // The text handed to okDocument begins with a comma because it continues an object that already
  // holds the result code.
  return okDocument(",\"list\":[" + list + "]");
}

// The bool of each pair is the favourite mark worked out by the store. One vest goes to all rows,
// so a value other than 0 fits only a list in which the user has the same role everywhere.
std::string rowsDocument(const std::vector<std::pair<StandInChannel, bool>>& rows, int vest = 0) {
  return listDocument(rows, [vest](const auto& row) { return rowJson(row.first, row.second, vest); });
}

// The code travels in the body as resultcode; the handlers below set no HTTP status to go with it.
std::string refusal(int code, const char* why) {
  return "{\"resultcode\":" + std::to_string(code) + ",\"msg\":" + jsonString(why) + "}";
}

// A parameter that is absent reads as empty text. The handlers that change favourites or remove a
// recent channel take an id of 0 as no id.
std::uint64_t idParam(const httplib::Request& req, const char* key) { return decimalParam(req.get_param_value(key)); }

}  // namespace

// Hands out the store itself, not a copy, so a change made through it shows in the next answer.
// The store locks inside its own calls; the caller takes no lock.
ChannelStore& HttpStandIn::channels() { return channels_; }

void HttpStandIn::installChannelRoutes() {
  httplib::Server& s = *server_;
  // A route of the channel lists: fails with RoomData, reads the store.
  const auto route = [this](auto body) {
    // The body is copied into the handler, which lives on after this call returns. The failure
    // check comes first: a request that is made to fail never runs its body, so it leaves the
    // store unchanged.
    return [this, body](const httplib::Request& req, httplib::Response& res) {
      if (!failed(Route::RoomData, res)) res.set_content(body(req), kJson);
    };
  };
  const auto unknownChannel = [] { return refusal(404, "no such channel"); };

  // An unknown channel is refused before either list is touched, so this route records only
  // channels the store holds.
  s.Get("/live/channel/info", route([this, unknownChannel](const httplib::Request& req) {
          const std::uint64_t userId = idParam(req, "userid");
          const auto channel = channels_.channel(idParam(req, "channelid"));
          if (!channel) return unknownChannel();
          const std::string type = req.get_param_value("type");
          // The type is compared as text on purpose: a missing type is empty and matches neither
          // value, so the row is read without being recorded. Turned into a number, a missing type
          // could pass for 0 and count as a visit.
          if (type == std::to_string(kVisitedRow)) channels_.visit(userId, channel->id);
          if (type == std::to_string(kOwnRow)) channels_.addOwnChannel(userId, channel->id);
          // The vest follows from the request's type, not from a look into the user's own list:
          // type=1 adds the channel and answers vest 6, type=0 records a visit and answers vest 0.
          return okDocument(",\"list\":[" +
                            rowJson(*channel, channels_.isFavourite(userId, channel->id),
                                    type == std::to_string(kOwnRow) ? kOwnerVest : 0) +
                            "]");
        }));
  // The user's channels belong to the user's data.
  s.Get("/live/channel/my", [this](const httplib::Request& req, httplib::Response& res) {
    if (!failed(Route::UserData, res))
      res.set_content(rowsDocument(channels_.ownRows(idParam(req, "userid")), kOwnerVest), kJson);
  });
  s.Get("/live/channel/favs", route([this](const httplib::Request& req) {
          return rowsDocument(channels_.favouriteRows(idParam(req, "userid")));
        }));
  s.Get("/live/channel/fav", route([this](const httplib::Request& req) {
          const std::uint64_t userId = idParam(req, "userid");
          const std::uint64_t channelId = idParam(req, "channelid");
          const std::string op = req.get_param_value("op");
          // All three parameters are checked before the store changes. The channel itself is not
          // looked up: an id the store has no channel for is still kept as a favourite, but shows
          // in no list until that channel is put in.
          if (userId == 0 || channelId == 0 || (op != "add" && op != "remove")) return refusal(400, "bad request");
          if (op == "add")
            channels_.addFavourite(userId, channelId);
          else
            channels_.removeFavourite(userId, channelId);
          // Adding a favourite twice or removing one that is not there also ends here, since the
          // store leaves the list as it was in both cases.
          return okDocument("");
        }));
  // The hall program asks the recent channels with "action" and reads its own document; the
  // HTTP client reads them as channel rows, and clears them or removes one with "op".
  const auto recent = route([this](const httplib::Request& req) {
    const std::uint64_t userId = idParam(req, "userid");
    const std::uint64_t channelId = idParam(req, "channelid");
    const std::string op = req.get_param_value("op");
    // Without an op the request only reads. With one, "clear" ignores the channel id, while
    // "remove" needs an id other than 0 and otherwise falls through to the refusal.
    if (op.empty()) return rowsDocument(channels_.recentRows(userId));
    if (op == "clear")
      channels_.clearRecent(userId);
    else if (op == "remove" && channelId != 0)
      channels_.removeRecent(userId, channelId);
    else
      return refusal(400, "bad request");
    return okDocument("");
  });
  s.Get("/live/channel/history", [this, recent](const httplib::Request& req, httplib::Response& res) {
    // Only the presence of "action" counts, so an empty value also selects the hall's document.
    // The other branch calls the complete handler made above, which brings its own RoomData check.
    if (req.has_param("action"))
      serveHallDocument(HallDocument::ChannelHistory, res);
    else
      recent(req, res);
  });
  // The path is matched letter by letter, so its spelling has to stay. Rows found here carry fav 0
  // and vest 0, because no user is read from the request.
  s.Get("/live/Indexroom/searchchannenl_info", route([this](const httplib::Request& req) {
          return listDocument(channels_.search(req.get_param_value("key")),
                              [](const StandInChannel& channel) { return rowJson(channel, false); });
        }));
  s.Get("/live/index/searchChannelInfo", route([this, unknownChannel](const httplib::Request& req) {
          const auto channel = channels_.channel(idParam(req, "channelid"));
          if (!channel) return unknownChannel();
          return okDocument(",\"channelid\":" + idText(channel->id) +
                            ",\"shortid\":" + jsonString(std::to_string(channel->shortId)));
        }));
  s.Get("/live/channel/managers", route([this, unknownChannel](const httplib::Request& req) {
          const std::uint64_t channelId = idParam(req, "channelid");
          // The store gives an empty list both for an unknown channel and for one without
          // managers; this check keeps the refusal apart from an empty list.
          if (!channels_.channel(channelId)) return unknownChannel();
          return listDocument(channels_.managers(channelId), [](const StandInManager& manager) {
            return "{\"userid\":" + idText(manager.userId) + ",\"nickname\":" + jsonString(manager.nickName) +
                   ",\"level\":" + std::to_string(manager.level) + ",\"headpic\":" + jsonString(manager.headPic) + "}";
          });
        }));
  // No parameter is read here or in the three routes below, so every user gets the same lists.
  s.Get("/live/Indexroom/index", route([this](const httplib::Request&) {
          return listDocument(channels_.recommendations(), [](const StandInLiveShow& show) {
            return "{\"channelid\":" + idText(show.channelId) + ",\"anchorid\":" + idText(show.anchorId) +
                   ",\"title\":" + jsonString(show.title) + ",\"pic\":" + jsonString(show.picture) +
                   ",\"online\":" + std::to_string(show.online) + "}";
          });
        }));
  s.Get("/live/Demand/excellent", route([this](const httplib::Request&) {
          return listDocument(channels_.movies(), [](const StandInMovie& movie) {
            // A movie's id goes out as a bare number, unlike the channel and user ids, which are
            // quoted.
            return "{\"id\":" + std::to_string(movie.id) + ",\"title\":" + jsonString(movie.title) +
                   ",\"pic\":" + jsonString(movie.picture) + ",\"url\":" + jsonString(movie.url) + "}";
          });
        }));
  s.Get("/live/index/queryAnchorRankList", route([this](const httplib::Request&) {
          return listDocument(channels_.anchorRanks(), [](const StandInRankRow& row) {
            // The rank is the row's own field, not its position, so the list is sent in the order
            // it was set.
            return "{\"rank\":" + std::to_string(row.rank) + ",\"anchorid\":" + idText(row.userId) +
                   ",\"vyid\":" + idText(row.vyNum) + ",\"nickname\":" + jsonString(row.nickName) +
                   ",\"headpic\":" + jsonString(row.headPic) + ",\"level\":" + std::to_string(row.level) +
                   ",\"value\":" + std::to_string(row.value) + ",\"channelid\":" + idText(row.channelId) + "}";
          });
        }));
  s.Get("/live/index/queryRichRankList", route([this](const httplib::Request&) {
          return listDocument(channels_.richRanks(), [](const StandInRankRow& row) {
            // The same row type as for the anchors under other names: level is sent as "viplevel"
            // and userId as "userid". The noble level appears only here, the channel id only in
            // the anchors' list.
            return "{\"rank\":" + std::to_string(row.rank) + ",\"userid\":" + idText(row.userId) +
                   ",\"vyid\":" + idText(row.vyNum) + ",\"nickname\":" + jsonString(row.nickName) +
                   ",\"headpic\":" + jsonString(row.headPic) + ",\"viplevel\":" + std::to_string(row.level) +
                   ",\"noblelevel\":" + std::to_string(row.nobleLevel) + ",\"value\":" + std::to_string(row.value) +
                   "}";
          });
        }));
}

}  // namespace devserver
