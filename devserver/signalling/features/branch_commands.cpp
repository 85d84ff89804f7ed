// Branches (the user's named groups of friends) on the stand-in terminal access server: the
// list with each branch's friends and remarks, adding, renaming and deleting. The branch new
// friends go to cannot be deleted; the friends of a deleted branch move there.
#include <cstdint>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/signed_in_user.h"
#include "terminal_protocol.pb.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;

// Groups the friends by scanning the whole friend list once for each branch. A friend shows up
// only under a branch that exists, so every link must name one of the user's branches.
void GetBranchList(Exchange& exchange) {
  tp::GetBranchListRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetBranchListResponse response;
  response.set_user_id(request.user_id());
  exchange.directory().With([&](DirectoryData& data) {
    const UserEntry& me = SignedInUser(data, exchange);
    // Read under the same lock as the branches and friends, so the version matches the list sent
    // with it.
    response.set_version_id(me.friends_version);
    for (const auto& [branch_id, branch] : me.branches) {
      tp::BranchListItem* item = response.add_list_item();
      item->set_branch_id(branch_id);
      item->set_branch_name(branch.name);
      item->set_branch_sort(branch.sort);
      for (const auto& [friend_id, link] : me.friends) {
        if (link.branch_id != branch_id) continue;
        tp::UserIdRemarkItem* user = item->add_users();
        user->set_user_id(friend_id);
        user->set_user_remark(link.remark);
      }
    }
  });
  exchange.Answer(response);
}

// The new id comes from the directory while the lock is held. The answer repeats the name and sort
// value from the request, and goes out after the lock is released.
void AddBranch(Exchange& exchange) {
  tp::AddBranchRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::AddBranchResponse response;
  response.set_user_id(request.user_id());
  response.set_branch_name(request.branch_name());
  response.set_branch_sort(request.branch_sort());
  exchange.directory().With([&](DirectoryData& data) {
    response.set_branch_id(data.AddBranch(SignedInUser(data, exchange), request.branch_name(), request.branch_sort()));
  });
  exchange.Answer(response);
}

void DeleteBranch(Exchange& exchange) {
  tp::DeleteBranchRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const uint16_t status = exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    if (me.branches.count(request.branch_id()) == 0) return kStatusNotFound;
    // The default branch has to stay, because the loop below moves friends into it.
    if (request.branch_id() == me.default_branch) return kStatusForbidden;
    me.branches.erase(request.branch_id());
    // With default branch 1, deleting branch 3 changes each link from 3 to 1. Without this step
    // those friends would still be friends but would drop out of the answer of GetBranchList.
    for (auto& [friend_id, link] : me.friends) {
      if (link.branch_id == request.branch_id()) link.branch_id = me.default_branch;
    }
    ++me.friends_version;
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
}

// Name and sort value change independently: a field absent from the request keeps its old value. A
// request with neither field still raises the version and is answered as a success, provided the
// branch exists.
void UpdateBranchName(Exchange& exchange) {
  tp::UpdateBranchNameRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const bool renamed = exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    const auto branch = me.branches.find(request.branch_id());
    if (branch == me.branches.end()) return false;
    if (request.has_branch_name()) branch->second.name = request.branch_name();
    if (request.has_branch_sort()) branch->second.sort = request.branch_sort();
    ++me.friends_version;
    return true;
  });
  exchange.AnswerStatus(renamed ? kStatusOk : kStatusNotFound);
}

void AddBranchCommands(CommandTable& table) {
  table.Add(vycmd::kGetBranchList, &GetBranchList);
  table.Add(vycmd::kAddBranch, &AddBranch);
  table.Add(vycmd::kDeleteBranch, &DeleteBranch);
  table.Add(vycmd::kUpdateBranchName, &UpdateBranchName);
}

// Constructing this object is what makes the commands available: its constructor runs at static
// initialisation and records AddBranchCommands, which InstallFeatures later calls for a terminal
// access server's table.
const FeatureRegistration kBranches(Server::kTerminalAccess, &AddBranchCommands);

}  // namespace
}  // namespace devserver
