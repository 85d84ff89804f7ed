// The chat groups of the stand-in service: members with their roles, cards and message modes,
// the group's settings, the users waiting for a manager's consent and the users invited. Kept
// beside the users in the directory (an extension), reached only under its lock.
//
// A chat group's id is also its number on the message transfer server (group type 0), where its
// events (types 1001 to 1010) and its chat reach the members.
#pragma once

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "signalling/command_table.h"
#include "signalling/user_directory.h"

namespace devserver {

constexpr uint32_t kChatGroupType = 0;

// Roles of members, as the member lists carry them and the client reads them.
constexpr uint32_t kGroupOwner = 0;
constexpr uint32_t kGroupManager = 1;
constexpr uint32_t kMember = 2;

// Who may join a group, as groups are created with and join answers carry it.
constexpr uint32_t kJoinFreely = 1;
constexpr uint32_t kJoinWithConsent = 2;  // a manager confirms each request
constexpr uint32_t kJoinClosed = 3;

// A manager's decision on a request to join, as the decision and the requester's notice carry it.
constexpr uint32_t kJoinAgreed = 1;  // 2 refuses, with the reason as the text

// The answer's code to a request to join with a verification text.
constexpr uint32_t kJoinRefused = 0;  // with the reason as the answer's text
constexpr uint32_t kJoinWaitsForManager = 1;

// Talk modes of a group, as the client sends and reads them.
constexpr uint32_t kEveryoneTalks = 1;
constexpr uint32_t kManagersTalk = 2;

// Message modes of a member, as the client sends and reads them.
constexpr int32_t kPopUpMessages = 1;
constexpr int32_t kReceiveMessages = 2;   // received and shown: every new member's
constexpr int32_t kKeepMessagesOnly = 3;  // only their count: stored, not pushed

struct GroupCard {
  std::string nickname;
  std::string tel;
  std::string email;
  std::string remark;
};

struct GroupMember {
  uint32_t role = kMember;
  std::string remark;  // set by a manager or the member
  GroupCard card;
  int32_t msg_mode = kReceiveMessages;
};

struct ChatGroup {
  uint64_t group_id = 0;
  uint32_t group_number = 0;  // the number users search by
  uint64_t owner = 0;
  std::string name;
  std::string remark;
  std::string icon;
  std::string intro;
  std::string notice;
  std::string avatar;
  uint32_t avatar_id = 0;
  uint32_t type = 0;
  uint32_t sub_type = 0;
  uint32_t verify_type = kJoinFreely;
  uint32_t talk_mode = kEveryoneTalks;
  uint64_t channel_id = 0;
  std::map<uint64_t, GroupMember> members;
  std::set<uint64_t> waiting;  // asked to join, waiting for a manager
  std::set<uint64_t> invited;

  bool IsMember(uint64_t user_id) const { return members.count(user_id) != 0; }
  // The owner and the managers.
  bool IsManager(uint64_t user_id) const;
  std::vector<uint64_t> Managers() const;
  std::vector<uint64_t> MemberIds() const;
};

struct ChatGroupStore {
  std::map<uint64_t, ChatGroup> groups;
  uint64_t next_group_id = 70001;
  uint32_t next_group_number = 500001;
  // A test's switches, by command (a request to join with a text, to leave, to dissolve): every
  // such request is answered with this result code, and nothing else happens.
  std::map<uint16_t, uint32_t> answer_codes;

  ChatGroup* Find(uint64_t group_id);
  ChatGroup& Create(uint64_t owner);
};

// The ready-made group pictures the image host keeps (names the client sends as a group's
// avatar without uploading a picture).
inline std::vector<std::string> DemoGroupAvatars() {
  std::vector<std::string> names;
  for (int i = 1; i <= 8; ++i) names.push_back("grp" + std::to_string(i) + ".png");
  return names;
}

// Set-up for programs and tests, from any thread: a group owned by owner with these members.
uint64_t AddChatGroup(UserDirectory& directory, uint64_t owner, const std::string& name,
                      const std::vector<uint64_t>& members, uint32_t verify_type = kJoinFreely);

// The commands a test may have answered with a result code of its choice.
bool TakesAnswerCode(uint16_t cmd);
// Set-up, from any thread: the member becomes a manager of the group.
void MakeGroupManager(UserDirectory& directory, uint64_t group_id, uint64_t user_id);
// The group's picture, a name on the image host (DemoGroupAvatars).
void SetGroupAvatar(UserDirectory& directory, uint64_t group_id, const std::string& avatar);

// From any thread: requests of cmd (one TakesAnswerCode accepts) are answered with code from now
// on, whatever the group; none lets the groups decide again.
void AnswerWithCode(UserDirectory& directory, uint16_t cmd, std::optional<uint32_t> code);
// Under the directory's lock: the code a switch set for cmd, if any.
std::optional<uint32_t> SwitchedCode(DirectoryData& data, uint16_t cmd);

// Runs f(data, group) under the directory's lock for the group of group_id and returns the status
// f returns; 404 without calling f when there is no such group.
template <typename F>
uint16_t WithGroup(Exchange& exchange, uint64_t group_id, F&& f) {
  return exchange.directory().With([&](DirectoryData& data) -> uint16_t {
    ChatGroup* group = data.Extension<ChatGroupStore>().Find(group_id);
    if (group == nullptr) return kStatusNotFound;
    return f(data, *group);
  });
}

// A group event (types 1001 to 1010) to the users given, as a group message from from_user_id.
// Outside the directory's lock.
void PublishGroupEvent(UserDirectory& directory, uint64_t group_id, const std::vector<uint64_t>& users,
                       uint64_t from_user_id, uint32_t event_type, const std::string& payload = std::string());

// A request of the terminal access server to user about a group; kept as a stored notice of
// notice_type when the user is not connected. Outside the directory's lock.
void PushOrStore(Exchange& exchange, uint64_t user_id, uint16_t cmd, const google::protobuf::MessageLite& body,
                 uint64_t from_user_id, uint32_t notice_type);

}  // namespace devserver
