// The stand-in service's memory: users with their profiles, friend settings, branches (named
// groups of friends), friendships, presence and session tokens, and the address of the message
// transfer server that a sign-in hands the client on to. Both servers share one directory.
//
// Threads: every member may be called from any thread; the data is reached only under the
// directory's lock (With). Features keep data of their own beside it (Extension).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>

namespace devserver {

struct UserProfile {
  uint64_t user_id = 0;
  uint64_t vy_number = 0;       // the number a user may also sign in with
  std::string account;          // the sign-in name
  std::string password_digest;  // lower-case hexadecimal MD5 of the password
  std::string nick_name;
  std::string user_name;
  std::string avatar;
  uint32_t avatar_id = 0;
  std::string sign;
  std::string mood;
  uint32_t level = 0;
  uint32_t user_grade = 0;
  uint32_t sex = 0;
  uint32_t age = 0;
  uint32_t constellation = 0;
  std::string email;
  std::string mobile;
  std::string birthday;
  std::string city;
  std::string personal_desc;
  std::string like;
  std::string real_name;
};

// Who may add this user as a friend, as the add-friend answer tells it.
enum FriendVerify : uint32_t {
  kVerificationNeeded = 1,  // the user confirms each request
  kNobodyMayAdd = 2,
  kAnyoneMayAdd = 3,
  kQuestionAsked = 4,  // the request must carry the answer
};

// The outcome of a request that carries a message or an answer.
enum FriendVerifyOutcome : uint32_t {
  kVerifyRefused = 0,  // a wrong answer, or a user who takes no new friends
  kVerifyAccepted = 1,
  kVerifyWaiting = 2,  // the other user decides later
};

// The result code of a confirmation and of the notice that tells the requester of it; any other
// code refuses.
constexpr uint32_t kFriendAccepted = 1;

struct FriendSettings {
  uint32_t verify_type = kAnyoneMayAdd;
  uint32_t question_type = 0;
  std::string answer;
};

struct Branch {
  std::string name;
  uint32_t sort = 0;
};

struct FriendLink {
  uint64_t branch_id = 0;
  std::string remark;
};

// The state the service reports for a user who is not signed in: the client shows it as offline.
constexpr uint32_t kOfflineState = 5;

struct Presence {
  bool signed_in = false;
  // While signed in, the state chosen: 0 online, 1 invisible, 2 away, 3 busy, 4 in game.
  uint32_t online_state = kOfflineState;
  uint32_t terminal_type = 0;
};

struct UserEntry {
  UserProfile profile;
  FriendSettings settings;
  std::map<uint64_t, Branch> branches;     // by branch id
  uint64_t default_branch = 0;             // where new friends go; cannot be deleted
  std::map<uint64_t, FriendLink> friends;  // by friend's user id
  uint64_t friends_version = 1;            // grows with every change of friends or branches
  std::set<uint64_t> verifications_from;   // users waiting for this user's confirmation
  Presence presence;
  std::string token;  // issued at sign-in; empty when none is valid
  // Groups subscribed on the message transfer server: number -> type. Emptied when the user's
  // last connection there closes.
  std::map<uint64_t, uint32_t> groups;
};

struct DirectoryData {
  std::map<uint64_t, UserEntry> users;
  std::string mts_host = "127.0.0.1";
  uint32_t mts_port = 0;
  uint64_t next_branch_id = 1;

  UserEntry* Find(uint64_t user_id);
  // By account name, or by the number in decimal.
  UserEntry* FindByLogin(const std::string& login_name);
  uint64_t AddBranch(UserEntry& user, std::string name, uint32_t sort);
  // Both ways, each into the other's default branch; nothing when they are friends already.
  void Befriend(uint64_t a, uint64_t b);
  void Unfriend(uint64_t a, uint64_t b);

  // Data a feature keeps beside the users, created on first use.
  template <typename T>
  T& Extension() {
    std::shared_ptr<void>& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

class UserDirectory {
 public:
  // A user with one branch, "我的好友" (the name the client puts new friends under). False when
  // the id, the number or the account is taken.
  bool AddUser(UserProfile profile, FriendSettings settings = FriendSettings());
  void MakeFriends(uint64_t a, uint64_t b);
  void SetMessageTransferAddress(const std::string& host, uint32_t port);

  // A request of the service to every connection of user on the message transfer server (group
  // pushes are sent there whichever server a request came to). The sequence number, or 0 when the
  // user has no connection there or no such server runs. Never call it under With.
  uint32_t PushOverMessageTransfer(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode = 1);
  using PushFunction = std::function<uint32_t(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode)>;
  // Set by whoever starts the message transfer server, before it starts.
  void SetMessageTransferPush(PushFunction push);

  // Runs f with the data under the directory's lock and returns its result. f must not call
  // back into the directory.
  template <typename F>
  auto With(F&& f) {
    std::lock_guard<std::mutex> lock(lock_);
    return f(data_);
  }

 private:
  std::mutex lock_;
  DirectoryData data_;
  PushFunction push_over_mts_;  // set before the servers start, read-only afterwards
};

}  // namespace devserver
