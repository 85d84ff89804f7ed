// The room window's tests and screenshots over the facade's agents on the view rig
// (testing/views/view_rig.h): the signed-in user is Bob; the room server's answers to entering,
// the channel information, the anchor and the notice are played as the server would give them,
// and the microphone queue is set as the microphone side sets it.
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "korvo/room_records.h"
#include "qt_test_support.h"
#include "view_rig.h"
#include "vy_room_window.h"
#include "vy_video_widget.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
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

  // The answer to the next black-list page asked for: an empty page of `channel`, or the bare
  // error answer of a channel the server does not hold.
  bool blackList(quint64 channel, const char* status = "200") {
    return answer("GetChannelBlackList", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelBlackListResponse_s none{};
      const bool ok = std::string(status) == "200";
      none.channel_id = ok ? channel : 0;
      server.OnGetChannelBlackList(none, cseq, ok ? 0 : -1, status);
    });
  }

  // The answers to the enter road of `channel`: an empty black list, then the enter request's
  // `status`; on "200" the user's own record in the room.
  bool enter(quint64 channel, const char* status = "200") {
    if (!blackList(channel)) return false;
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

// The room server's word that `sender` sent a red packet into the channel.
inline void sendsRedPacket(ViewRig& rig, quint64 channel, quint64 sender, const QString& nickname,
                           const QString& packId, const QString& wish) {
  SendRedPackNotify_t push{};
  push.group_id = channel;
  push.red_pack.sender.user_id = sender;
  put(push.red_pack.sender.nickname, nickname);
  put(push.red_pack.pack_id, packId);
  put(push.red_pack.wishing, wish);
  rig.play([&](IKorvoCallBackNotify& server) { server.OnSendRedPackNotify(push); });
}

// How a photograph of a room begins: a window on it at the screen's top left, entered as the
// server answers, with the channel's information, and `anchor`, the room's anchor, on its first
// microphone.
inline VyRoomWindow* photographedRoom(RoomServer& server, quint64 channel, quint64 shortId, const QString& name,
                                      quint64 anchor, const QString& anchorName) {
  auto* window = new VyRoomWindow(channel);
  window->move(20, 20);
  window->show();
  window->enter();
  server.enter(channel);
  server.channelInformation(channel, shortId, name);
  setQueue({{anchor, anchorName}});
  server.anchor(anchor, anchorName);
  return window;
}

// A stage in YV12, as the media engine presents a decoded picture: a dusky backdrop, a warm
// spotlight and the anchor's silhouette.
inline void presentStage(VyVideoWidget* video) {
  constexpr int kWidth = 640, kHeight = 360;
  std::vector<uint8_t> y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4);
  for (int row = 0; row < kHeight; ++row)
    for (int column = 0; column < kWidth; ++column) {
      const double dx = (column - kWidth / 2.0) / 180.0, dy = (row - kHeight / 3.0) / 160.0;
      const double light = std::exp(-(dx * dx + dy * dy));
      const double body = std::hypot((column - kWidth / 2.0) / 45.0, (row - 250.0) / 95.0) < 1.0 ||
                                  std::hypot((column - kWidth / 2.0) / 28.0, (row - 140.0) / 30.0) < 1.0
                              ? 1.0
                              : 0.0;
      y[row * kWidth + column] = static_cast<uint8_t>(std::lround(30 + 190 * light * (1 - 0.8 * body)));
    }
  for (int row = 0; row < kHeight / 2; ++row)
    for (int column = 0; column < kWidth / 2; ++column) {
      u[row * kWidth / 2 + column] = static_cast<uint8_t>(110 + row / 6);
      v[row * kWidth / 2 + column] = static_cast<uint8_t>(150 + column / 12);
    }
  const uint8_t* const planes[3] = {y.data(), u.data(), v.data()};
  const int lines[3] = {kWidth, kWidth / 2, kWidth / 2};
  VyRenderTarget* target = video->target();
  std::thread engine([&] { target->present(target->ctx, planes, lines, kWidth, kHeight, 0); });
  engine.join();
  waitUntil([&] { return !video->currentPicture().isNull(); });
}

}  // namespace room_window_rig
