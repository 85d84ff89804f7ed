// The room window's tests and screenshots over the facade's agents on the view rig
// (testing/views/view_rig.h): the signed-in user is Bob; the room server's answers to entering,
// the channel information, the anchor and the notice are played as the server would give them,
// and the microphone queue is set as the microphone side sets it.
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "korvo/room_records.h"
#include "view_rig.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace room_window_rig {

constexpr quint64 kRoom = 80001;
constexpr quint64 kOtherRoom = 80002;
constexpr quint64 kAlice = (quint64(7) << 32) + 10001;
constexpr quint64 kCarol = (quint64(9) << 32) + 10003;

inline ViewRigOptions bob() {
  ViewRigOptions options;
  options.nickname = QStringLiteral("Bob");
  return options;
}

inline RoomAgent* room() { return VyClient::instance()->getRoomAgent(); }

// Plays the room server's side for the tests and screenshots; counts its answers per request.
class RoomServer {
 public:
  explicit RoomServer(ViewRig& rig) : rig_(rig) {}

  // The answers to the enter road of `channel`: an empty black list, then the enter request's
  // `status`; on "200" the user's own record in the room.
  bool enter(quint64 channel, const char* status = "200") {
    const bool ok = answer("GetChannelBlackList", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelBlackListResponse_s none{};
      none.channel_id = channel;
      server.OnGetChannelBlackList(none, cseq, 0, "200");
    });
    if (!ok) return false;
    if (!answer("EnterChannel", [&](IKorvoCallBackNotify& server, int cseq) {
          EnterChannelResponse_s entered{};
          entered.channel_id = channel;
          entered.uid = rig_.userId();
          server.OnEnterChannel(entered, cseq, std::string(status) == "200" ? 0 : -1, status);
        }))
      return false;
    if (std::string(status) != "200") return true;
    return answer("GetUserInfo2", [&](IKorvoCallBackNotify& server, int cseq) {
      UserInfo_s me{};
      me.uid = rig_.userId();
      put(me.calias, rig_.nickname());
      server.OnGetUserInfo(me, cseq, 0, "200");
    });
  }

  // The channel information the agent asks for on entering.
  bool channelInformation(quint64 channel, quint64 shortId, const QString& name) {
    const QByteArray document =
        R"({"ChannelInfo":{"ChannelId":")" + QByteArray::number(channel) + R"(","ChannelName":)" + quoted(name) + "}}";
    return answer("GetChannelInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelInfoResponse_s answer{};
      answer.channel_id = channel;
      answer.short_id = shortId;
      answer.channel_set_msg = document.constData();
      answer.channel_set_msg_len = static_cast<uint32_t>(document.size());
      server.OnGetChannelInfo(answer, cseq, 0, "200");
    });
  }

  // The notice the agent asks for on entering.
  bool notice(quint64 channel, const QString& text) {
    return answer("GetChannelNotice", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelNoticeResponse_s answer{};
      answer.uid = kAlice;
      answer.channel_id = channel;
      put(answer.channel_noitce, text);
      server.OnGetChannelNotice(answer, cseq, 0, "200");
    });
  }

  // The room's anchor, as the anchor information answer names her.
  bool anchor(quint64 anchorId, const QString& alias) {
    emit room()->getAnchorInfo();
    return answer("GetAnchorInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      GetAnchorInfoResponse_s answer{};
      answer.user_id = anchorId;
      put(answer.anchor_calias, alias);
      server.OnGetAnchorInfo(answer, cseq, 0, "200");
    });
  }

 private:
  template <typename Call>
  bool answer(const std::string& method, Call call) {
    return rig_.answer(method, ++answered_[method], call);
  }
  static QByteArray quoted(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }

  ViewRig& rig_;
  std::map<std::string, size_t> answered_;
};

// The microphone queue as the microphone side sets it: these users, in order.
inline void setQueue(const std::vector<std::pair<quint64, QString>>& users) {
  MicUserList queue;
  for (const auto& [id, name] : users) {
    MicUserInfo user;
    user.uid = id;
    user.calias = name;
    queue.users << user;
  }
  queue.count = queue.users.size();
  room()->setMicUserList(queue);
}

}  // namespace room_window_rig
