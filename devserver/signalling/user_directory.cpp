/*
 * Looks up and changes the users that both servers share. DirectoryData's methods take no lock
 * themselves: they count on running inside With, as the UserDirectory methods here do. The push
 * function is the exception, read without the lock, so it must be set before the servers start.
 */
#include "signalling/user_directory.h"

namespace devserver {

UserEntry* DirectoryData::Find(uint64_t user_id) {
  const auto it = users.find(user_id);
  return it == users.end() ? nullptr : &it->second;
}

UserEntry* DirectoryData::FindByLogin(const std::string& login_name) {
  for (auto& [id, user] : users) {
    // 0 means no number; without this test the login name "0" would match such a user.
    const bool by_number = user.profile.vy_number != 0 && std::to_string(user.profile.vy_number) == login_name;
    if (user.profile.account == login_name || by_number) {
      return &user;
    }
  }
  return nullptr;
}

uint64_t DirectoryData::AddBranch(UserEntry& user, std::string name, uint32_t sort) {
  const uint64_t id = next_branch_id++;
  user.branches[id] = Branch{std::move(name), sort};
  ++user.friends_version;
  return id;
}

void DirectoryData::Befriend(uint64_t a, uint64_t b) {
  UserEntry* first = Find(a);
  UserEntry* second = Find(b);
  if (!first || !second || a == b || first->friends.count(b) != 0) return;
  first->friends[b] = FriendLink{first->default_branch, std::string()};
  second->friends[a] = FriendLink{second->default_branch, std::string()};
  ++first->friends_version;
  ++second->friends_version;
}

void DirectoryData::Unfriend(uint64_t a, uint64_t b) {
  UserEntry* first = Find(a);
  UserEntry* second = Find(b);
  // Each side is handled alone, and its version grows only if a link was really removed.
  if (first && first->friends.erase(b) != 0) ++first->friends_version;
  if (second && second->friends.erase(a) != 0) ++second->friends_version;
}

bool UserDirectory::AddUser(UserProfile profile, FriendSettings settings) {
  return With([&](DirectoryData& data) {
    // Going through FindByLogin also refuses a number that equals another user's account name,
    // since a login name must lead to one user.
    const bool number_taken = profile.vy_number != 0 && data.FindByLogin(std::to_string(profile.vy_number)) != nullptr;
    if (profile.user_id == 0 || data.Find(profile.user_id) || data.FindByLogin(profile.account) || number_taken) {
      return false;
    }
    UserEntry& user = data.users[profile.user_id];
    user.profile = std::move(profile);
    user.settings = std::move(settings);
    // AddBranch also counts as a change, so a new user's friends_version is 2.
    user.default_branch = data.AddBranch(user, "我的好友", 0);
    return true;
  });
}

void UserDirectory::MakeFriends(uint64_t a, uint64_t b) {
  With([&](DirectoryData& data) { data.Befriend(a, b); });
}

void UserDirectory::SetMessageTransferAddress(const std::string& host, uint32_t port) {
  With([&](DirectoryData& data) {
    data.mts_host = host;
    data.mts_port = port;
  });
}

uint32_t UserDirectory::PushOverMessageTransfer(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode) {
  // 0 without a push function, the same as for a user who is not connected.
  return push_over_mts_ ? push_over_mts_(user_id, cmd, body, mode) : 0;
}

void UserDirectory::SetMessageTransferPush(PushFunction push) { push_over_mts_ = std::move(push); }

}  // namespace devserver
