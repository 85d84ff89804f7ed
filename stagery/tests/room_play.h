// The room server's side of the room lists, played to the facade's agents through the view rig:
// entering a room, audience pages, presences, kicks, and the answers and pushes of the managers,
// the contribution ranking, the supporting teams and the VIP box. Shared by the room list tests
// and the room window's tests. Ids and channels are beyond 2^32 unless a test says otherwise.
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "korvo/room_records.h"
#include "poolrix/view_thread_factory.h"
#include "qt_test_support.h"
#include "view_rig.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <cstring>
#include <string>
#include <vector>

namespace room_lists {

constexpr quint64 kBeyond = quint64(1) << 32;
constexpr quint64 kRoom = kBeyond + 20001;
constexpr quint64 kAnchor = kBeyond + 30001;

// A member of the audience as the room server describes him.
struct Member {
  quint64 id = 0;
  quint64 number = 0;
  QString nick;
  uint32_t vip = 0;
  int32_t noble = 0;
  int32_t manage = 0;
  uint64_t car = 0;  // the car type; not 0 for a car owner
};

// A member with nothing but an id (number and nickname made from it).
inline Member someone(quint64 id) {
  Member m;
  m.id = id;
  return m;
}

inline UserInfo_s userRecord(const Member& m) {
  UserInfo_s user{};
  user.uid = m.id;
  user.vyid = m.number != 0 ? m.number : m.id;
  put(user.calias, m.nick.isEmpty() ? QStringLiteral("user %1").arg(m.id) : m.nick);
  user.vip_level = m.vip;
  user.noble_level = m.noble;
  user.channel_manage_level = m.manage;
  user.car_type_id = m.car;
  if (m.car != 0) put(user.car_id, QStringLiteral("car-%1").arg(m.car));
  return user;
}

struct Manager {
  quint64 id;
  QString nick;
  uint32_t level;
  uint64_t vip;
  QString extra;  // the entry's extra information
};

struct Spender {
  quint64 id;
  uint64_t sum;
  QString nick;
  uint64_t number;
};

struct Supporter {
  quint64 id;
  QString nick;
  uint32_t intimacy;
};

struct Noble {
  quint64 id;
  int32_t level;
  QString nick;
  uint64_t number;
};

class RoomPlay {
 public:
  explicit RoomPlay(ViewRig& rig) : rig_(rig), rooms_(VyClient::instance()->getRoomAgent()) {}
  ~RoomPlay() {
    if (viewProbe_ != nullptr) viewProbe_->deleteLater();
  }
  RoomPlay(const RoomPlay&) = delete;
  RoomPlay& operator=(const RoomPlay&) = delete;

  // Runs out what was queued so far: on the agents' threads, then on the third view thread, then
  // on this one (the item sides, the window), twice over for deliveries that queue more.
  void settle() {
    for (int round = 0; round < 2; ++round) {
      rig_.settle();
      if (viewProbe_ == nullptr) {
        viewProbe_ = new QObject;
        viewProbe_->moveToThread(ViewThreadFactory::getThirdThread());
      }
      QMetaObject::invokeMethod(
          viewProbe_, [] {}, Qt::BlockingQueuedConnection);
      QCoreApplication::processEvents();
    }
  }

  // The rig's user enters the room: an empty black list, the enter answer and his own record in
  // the room (with `ownLevel`); the agent then asks for the room's lists, the audience view (when
  // there is one) for the first page.
  void enter(quint64 room = kRoom, int32_t ownLevel = 0, bool pageAsked = true) {
    SignalRecorder entered(rooms_, &RoomAgent::sig_enterChannle);
    const size_t pagesBefore = rig_.count("GetOnlineUserInfo");
    const size_t blackListsBefore = rig_.count("GetChannelBlackList");
    const size_t entersBefore = rig_.count("EnterChannel");
    const size_t cardsBefore = rig_.count("GetUserInfo2");
    emit rooms_->enterChannel(room);
    ASSERT_TRUE(rig_.waitForRequest("GetChannelBlackList", blackListsBefore + 1));
    answer("GetChannelBlackList", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelBlackListResponse_s page{};
      page.channel_id = room;
      server.OnGetChannelBlackList(page, cseq, 0, "200");
    });
    ASSERT_TRUE(rig_.waitForRequest("EnterChannel", entersBefore + 1));
    answer("EnterChannel", [&](IKorvoCallBackNotify& server, int cseq) {
      EnterChannelResponse_s ok{};
      ok.channel_id = room;
      ok.uid = rig_.userId();
      server.OnEnterChannel(ok, cseq, 0, "200");
    });
    ASSERT_TRUE(rig_.waitForRequest("GetUserInfo2", cardsBefore + 1));
    answer("GetUserInfo2", [&](IKorvoCallBackNotify& server, int cseq) {
      Member me{rig_.userId(), rig_.userId(), rig_.nickname()};
      me.manage = ownLevel;
      UserInfo_s record = userRecord(me);
      record.channel_id = room;
      server.OnGetUserInfo(record, cseq, 0, "200");
    });
    ASSERT_TRUE(entered.waitFor());
    ASSERT_TRUE(waitUntil([&] { return rooms_->isInRoom(); }));
    if (pageAsked) {
      ASSERT_TRUE(rig_.waitForRequest("GetOnlineUserInfo", pagesBefore + 1));
    }
  }

  // Answers the last request of `method` through the client's callback object.
  template <typename Answer>
  void answer(const std::string& method, Answer answering) {
    const int cseq = rig_.lastCseq(method);
    rig_.play([&](IKorvoCallBackNotify& server) { answering(server, cseq); });
  }

  // --- Audience ---------------------------------------------------------------------------------

  // The room server's answer to the last audience page request.
  void page(const std::vector<Member>& members, uint32_t online, uint32_t everyone = 0, quint64 room = kRoom) {
    std::vector<UserInfo_s> users;
    for (const Member& m : members) users.push_back(userRecord(m));
    answer("GetOnlineUserInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      GetOnlineUserInfoResponse_s answerPage{};
      answerPage.channel_id = room;
      answerPage.online_count = online;
      answerPage.all_online_count = everyone;
      answerPage.count = static_cast<int32_t>(users.size());
      answerPage.online_user_info = users.data();
      server.OnGetOnlineUserInfo(answerPage, cseq, 0, "200");
    });
  }

  // The room server's description of a member in a presence push.
  static UserOnlineNotify_s presence(const Member& m, quint64 room) {
    const UserInfo_s user = userRecord(m);
    UserOnlineNotify_s push{};
    push.group_id = room;
    push.from_user_id = m.id;
    push.uid = user.uid;
    std::memcpy(push.calias, user.calias, sizeof push.calias);
    push.vip_level = user.vip_level;
    push.noble_level = static_cast<uint32_t>(user.noble_level);
    push.channel_manage_level = static_cast<uint32_t>(user.channel_manage_level);
    push.channel_id = room;
    push.vyid = user.vyid;
    push.car_type_id = user.car_type_id;
    std::memcpy(push.car_id, user.car_id, sizeof push.car_id);
    return push;
  }
  // A member comes into the room, changes (a name, levels, a car) or leaves it.
  void comes(const Member& m, quint64 room = kRoom) {
    const UserOnlineNotify_s push = presence(m, room);
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyUserOnline(push, 0, ""); });
  }
  void changes(const Member& m, quint64 room = kRoom) {
    const UserOnlineNotify_s push = presence(m, room);
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetUserInfo(push, 0, ""); });
  }
  void leaves(quint64 id, quint64 room = kRoom) {
    ExitChannelNotify_s push{};
    push.group_id = room;
    push.from_user_id = id;
    push.operator_uid = id;
    push.by_operator_uid = id;
    push.channel_id = room;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyExitChannel(push, 0, ""); });
  }
  // A manager puts the member out of the room.
  void kicked(quint64 id, quint64 by, quint64 room = kRoom) {
    KickChannelUserNotify_s push{};
    push.group_id = room;
    push.uid = id;
    push.operator_uid = by;
    push.channel_id = room;
    push.duration = 600;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyKickChannelUser(push, 0, ""); });
  }

  // --- Managers ---------------------------------------------------------------------------------

  // The answer to the last manager request.
  void managerList(const std::vector<Manager>& managers, quint64 room = kRoom) {
    std::vector<ChannelManageUserInfo_s> entries;
    for (const Manager& m : managers) {
      ChannelManageUserInfo_s entry{};
      entry.uid = m.id;
      entry.vip_lvl = m.vip;
      entry.channel_id = room;
      entry.channel_manage_level = m.level;
      put(entry.calias, m.nick);
      put(entry.icontail, m.extra);
      entries.push_back(entry);
    }
    answer("GetChannelManager", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelManagerResponse_s list{};
      list.channel_id = room;
      list.count = static_cast<int32_t>(entries.size());
      list.manage_list = entries.data();
      server.OnGetChannelManager(list, cseq, 0, "200");
    });
  }
  // A push that the user's role changed: described (the manager list's form) or set.
  void managerPush(quint64 id, uint32_t level, const char* nick, bool described) {
    SetChannelManagerNotify_s push{};
    push.group_id = kRoom;
    push.uid = id;
    push.channel_id = kRoom;
    push.channel_manage_level = level;
    put(push.calias, nick);
    if (described) {
      ChannelManageUserInfoNotify_s notice{};
      static_assert(sizeof notice == sizeof push, "the two pushes carry the same fields");
      std::memcpy(static_cast<void*>(&notice), &push, sizeof push);
      rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyChannelManageUserInfo(notice, 0, ""); });
    } else {
      rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetChannelManager(push, 0, ""); });
    }
  }

  // --- Rankings ---------------------------------------------------------------------------------

  static ExpendTopUser_s topUser(const Spender& s) {
    ExpendTopUser_s user{};
    user.uid = s.id;
    user.channel_id = kRoom;
    user.expend_kb_sum = s.sum;
    put(user.calias, s.nick);
    user.vyid = s.number;
    return user;
  }
  void topAnswer(const std::vector<Spender>& spenders) {
    std::vector<ExpendTopUser_s> users;
    for (const Spender& s : spenders) users.push_back(topUser(s));
    answer("GetExpendTopUser", [&](IKorvoCallBackNotify& server, int cseq) {
      GetExpendTopUserResponse_s list{};
      list.count = static_cast<int32_t>(users.size());
      list.users = users.data();
      server.OnGetExpendTopUser(list, cseq, 0, "200");
    });
  }
  void topPush(const Spender& s) {
    const ExpendTopUser_s user = topUser(s);
    ExpendTopUserChangeNotify_s push{};
    push.group_id = kRoom;
    push.uid = user.uid;
    push.channel_id = kRoom;
    push.expend_kb_sum = user.expend_kb_sum;
    std::memcpy(push.calias, user.calias, sizeof push.calias);
    push.vyid = user.vyid;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyExpendTopUserChange(push, 0, ""); });
  }

  // The room's owner, from the channel's information; the agent then asks for the teams.
  void ownedBy(quint64 owner) {
    const size_t before = rig_.count("GetSupportTeams");
    const QByteArray document = QStringLiteral(R"({"userinitiator":"%1"})").arg(owner).toUtf8();
    answer("GetChannelInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelInfoResponse_s info{};
      info.channel_id = kRoom;
      info.channel_set_msg = document.constData();
      info.channel_set_msg_len = static_cast<uint32_t>(document.size());
      server.OnGetChannelInfo(info, cseq, 0, "200");
    });
    ASSERT_TRUE(rig_.waitForRequest("GetSupportTeams", before + 1));
  }
  static SupportingTeam_s teamMember(const Supporter& s) {
    SupportingTeam_s member{};
    member.user_id = s.id;
    put(member.calias, s.nick);
    member.vyid = s.id + 7;
    member.intimate_value = s.intimacy;
    return member;
  }
  void teamAnswer(quint64 anchor, const std::vector<Supporter>& supporters) {
    std::vector<SupportingTeam_s> members;
    for (const Supporter& s : supporters) members.push_back(teamMember(s));
    answer("GetSupportTeams", [&](IKorvoCallBackNotify& server, int cseq) {
      GetSupportTeamsResponse_s list{};
      list.ancher_uid = anchor;
      list.count = static_cast<int32_t>(members.size());
      list.supporting_team_list = members.data();
      server.OnGetSupportTeams(list, cseq, 0, "200");
    });
  }
  void teamPush(quint64 anchor, const Supporter& s) {
    const SupportingTeam_s member = teamMember(s);
    ChangeSupportingTeamNotify_s push{};
    push.group_id = kRoom;
    push.ancher_uid = anchor;
    push.user_id = member.user_id;
    std::memcpy(push.calias, member.calias, sizeof push.calias);
    push.vyid = member.vyid;
    push.intimate_value = member.intimate_value;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyChangeSupportingTeam(push, 0, ""); });
  }

  void vipAnswer(const std::vector<Noble>& nobles, quint64 room = kRoom) {
    std::vector<VipTopUser_s> users;
    for (const Noble& n : nobles) {
      VipTopUser_s user{};
      user.uid = n.id;
      user.channel_id = room;
      user.noble_level = n.level;
      put(user.calias, n.nick);
      user.vyid = n.number;
      users.push_back(user);
    }
    answer("GetVipUsers", [&](IKorvoCallBackNotify& server, int cseq) {
      GetVipUsersResponse_s list{};
      list.channel_id = room;
      list.count = static_cast<int32_t>(users.size());
      list.vip_user = users.data();
      server.OnGetVipUsers(list, cseq, 0, "200");
    });
  }
  void noblePush(const Noble& n) {
    SetNobleNotify_s push{};
    push.group_id = kRoom;
    push.uid = n.id;
    put(push.calias, n.nick);
    push.vyid = n.number;
    push.channel_id = kRoom;
    push.noble_level = static_cast<uint32_t>(n.level);
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetNoble(push, 0, ""); });
  }

 private:
  ViewRig& rig_;
  RoomAgent* const rooms_;
  QObject* viewProbe_ = nullptr;  // on the third view thread
};

}  // namespace room_lists
