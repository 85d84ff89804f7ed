// The hall views' tests: the login view makes the facade's agents, as the client does, on the
// view rig (testing/views/view_rig.h), and the server's side is played as packed records of the
// signalling client through its callback object.
#pragma once

#include "korvo/im_group_records.h"
#include "korvo/im_records.h"
#include "paneva/login_view.h"
#include "qt_test_support.h"
#include "recordings.h"
#include "view_rig.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hall_test {

// Another user, beyond 2^32, and one sharing his low 32 bits.
constexpr quint64 kBob = (quint64(7) << 32) + 2002;
constexpr quint64 kBobTwin = (quint64(9) << 32) + 2002;
constexpr quint64 kGroupA = (quint64(5) << 32) + 70001;
constexpr quint64 kGroupTwin = (quint64(6) << 32) + 70001;

template <typename Record>
const char* bytes(const Record& record) {
  return reinterpret_cast<const char*>(&record);
}

// A record with trailing entries, as one block.
template <typename Block, typename Entry>
class Trailing {
 public:
  Trailing(const Block& head, const std::vector<Entry>& entries, size_t offset)
      : block_(sizeof(Block) + entries.size() * sizeof(Entry), '\0') {
    std::memcpy(block_.data(), &head, sizeof(Block));
    if (!entries.empty()) std::memcpy(block_.data() + offset, entries.data(), entries.size() * sizeof(Entry));
  }
  const char* data() const { return block_.data(); }

 private:
  std::vector<char> block_;
};

inline Result_t result(int code, const char* text = "") {
  Result_t answer{};
  answer.code = code;
  std::strncpy(answer.text, text, sizeof answer.text - 1);
  return answer;
}

// One branch of the friend list: its id, name, and friends with the user's remark for each.
struct Branch {
  quint64 id;
  QString name;
  std::vector<std::pair<quint64, QString>> friends;
};

struct Friend {
  quint64 id;
  QString nickname;
};

// A member of a chat group as the member lists carry him.
struct GroupMember {
  quint64 id;
  QString nickname;
  quint16 role;  // 0 owner, 1 manager, 2 member
};

// The hall views' fixture: the login view first, as in the client.
class HallViewTest : public ::testing::Test {
 protected:
  // Answers the last branch list request.
  void answerBranchList(const std::vector<Branch>& branches) {
    std::vector<BranchItem_s> items(branches.size());
    std::vector<std::vector<BranchUser_s>> users(branches.size());
    for (size_t i = 0; i < branches.size(); ++i) {
      items[i].branch_id = branches[i].id;
      put(items[i].branch_name, branches[i].name);
      for (const auto& member : branches[i].friends) {
        BranchUser_s user{};
        user.user_id = member.first;
        put(user.user_remark, member.second);
        users[i].push_back(user);
      }
      items[i].user_count = static_cast<uint32_t>(users[i].size());
      items[i].users = users[i].empty() ? nullptr : users[i].data();
    }
    BranchList_s list{};
    list.user_id = rig_.userId();
    list.branch_count = static_cast<uint32_t>(items.size());
    list.branches = items.empty() ? nullptr : items.data();
    const int cseq = rig_.lastCseq("GetBranchList");
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_GetBranchListResponse(bytes(list), cseq); });
  }

  // Answers the next base-information request (the count-th) with these friends.
  void answerBaseInfos(const std::vector<Friend>& friends, size_t count = 1) {
    ASSERT_TRUE(rig_.waitForRequest("GetFriendBasicInfo", count));
    std::vector<FriendBaseInfo_s> entries(friends.size());
    for (size_t i = 0; i < friends.size(); ++i) {
      entries[i] = FriendBaseInfo_s{};
      entries[i].user_id = friends[i].id;
      put(entries[i].nick_name, friends[i].nickname);
    }
    FriendBaseInfoList_s head{};
    head.user_id = rig_.userId();
    head.count = static_cast<uint32_t>(entries.size());
    const Trailing<FriendBaseInfoList_s, FriendBaseInfo_s> block(head, entries,
                                                                 offsetof(FriendBaseInfoList_s, friends));
    const int cseq = rig_.lastCseq("GetFriendBasicInfo");
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_GetFriendBaseInfoListResponse(block.data(), cseq); });
  }

  // Answers the next state request (the count-th): each friend online at this message server.
  void answerStates(const std::vector<quint64>& online, size_t count = 1, const char* mtsIp = "10.0.0.9",
                    uint32_t mtsPort = 7100) {
    ASSERT_TRUE(rig_.waitForRequest("GetUserOnlineState", count));
    std::vector<UserOnlineState_s> entries(online.size());
    for (size_t i = 0; i < online.size(); ++i) {
      entries[i] = UserOnlineState_s{};
      entries[i].user_id = online[i];
      entries[i].online_state = 0;
      std::strncpy(entries[i].mts_ip, mtsIp, sizeof entries[i].mts_ip - 1);
      entries[i].mts_port = mtsPort;
    }
    UserOnlineStateList_s head{};
    head.count = static_cast<uint32_t>(entries.size());
    const Trailing<UserOnlineStateList_s, UserOnlineState_s> block(head, entries,
                                                                   offsetof(UserOnlineStateList_s, users));
    const int cseq = rig_.lastCseq("GetUserOnlineState");
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_GetUserOnlineStateResponse(block.data(), cseq); });
  }

  // The whole load of the friend list, after a view asked for it: branches, details, states.
  void answerLoad(const std::vector<Branch>& branches, const std::vector<Friend>& friends, size_t loads = 1) {
    ASSERT_TRUE(rig_.waitForRequest("GetBranchList", loads));
    answerBranchList(branches);
    answerBaseInfos(friends, loads);
    std::vector<quint64> online;
    for (const Friend& f : friends) online.push_back(f.id);
    answerStates(online, loads);
  }

  // Answers the next member-list request of a members view: the ids, then, when the view asks for
  // them, the members' details for the group it asked about.
  void answerGroupMembers(const std::vector<GroupMember>& members) {
    std::vector<uint64_t> ids;
    std::vector<GroupUserBaseInfo_s> users;
    for (const GroupMember& member : members) {
      ids.push_back(member.id);
      GroupUserBaseInfo_s user{};
      user.user_id = member.id;
      put(user.nick_name, member.nickname);
      user.role = member.role;
      users.push_back(user);
    }
    GroupMemberIdList_s idHead{};
    idHead.count = static_cast<uint32_t>(ids.size());
    const Trailing<GroupMemberIdList_s, uint64_t> idBlock(idHead, ids, offsetof(GroupMemberIdList_s, user_id));
    answerNext("GetGroupUserList", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupMemberIDListResponse(idBlock.data(), cseq);
    });
    ASSERT_TRUE(rig_.waitForRequest("GetGroupUserInfo", answered_["GetGroupUserInfo"] + 1));
    GroupUserBaseInfoList_s head{};
    head.group_id = rig_.requests<GetGroupUserInfoRequest_s>("GetGroupUserInfo").back().group_id;
    head.count = static_cast<uint32_t>(users.size());
    const Trailing<GroupUserBaseInfoList_s, GroupUserBaseInfo_s> block(head, users,
                                                                       offsetof(GroupUserBaseInfoList_s, users));
    answerNext("GetGroupUserInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupUserBaseInfoResponse(block.data(), cseq);
    });
  }

  // The server's answer to the count-th request of `method`, once it was sent.
  template <typename Call>
  void answer(const std::string& method, size_t count, Call call) {
    ASSERT_TRUE(rig_.answer(method, count, call)) << method;
  }
  // The answer to the next request of `method`: one more than those answered with this.
  template <typename Call>
  void answerNext(const std::string& method, Call call) {
    answer(method, ++answered_[method], call);
  }

  std::map<std::string, size_t> answered_;
  std::unique_ptr<LoginView> login_;
  ViewRig rig_{
      ViewRigOptions{kViewRigUser, QStringLiteral("Alice"), [this] { login_ = std::make_unique<LoginView>(); }}};
};

}  // namespace hall_test
