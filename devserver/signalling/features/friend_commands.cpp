// Friends on the stand-in terminal access server: the list and the friends' basic data, user
// profiles, adding (at once, after the other user's confirmation, or with the answer to a
// question), removing, moving between branches, remarks and the verification settings. The
// other user hears of a change through a push.
#include <cstdint>
#include <string>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/signed_in_user.h"
#include "signalling/terminal_result.h"
#include "terminal_protocol.pb.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;

// The notice to `notified` that `other` decided on a friendship between them.
tp::AddFriendNotify FriendDecided(uint64_t notified, uint64_t other, uint32_t type, uint32_t code = kFriendAccepted,
                                  const std::string& text = "ok") {
  // user_id is the receiver of the notice and friend_id the other side, the reverse of the request
  // that led to it. When 10001 adds 10003, the notice to 10003 carries user_id 10003 and friend_id
  // 10001.
  tp::AddFriendNotify notify;
  SetResult(notify.mutable_result(), code, text);
  notify.set_user_id(notified);
  notify.set_friend_id(other);
  notify.set_type(type);
  return notify;
}

// Sends ids only; GetFriendBasicInfo supplies names and pictures. The version is read under the
// same lock as the ids, so the two belong together.
void GetFriendList(Exchange& exchange) {
  tp::GetFriendListRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetFriendListResponse response;
  response.set_user_id(request.user_id());
  exchange.directory().With([&](DirectoryData& data) {
    const UserEntry& me = SignedInUser(data, exchange);
    response.set_version_id(me.friends_version);
    for (const auto& [id, link] : me.friends) response.add_friend_id(id);
  });
  exchange.Answer(response);
}

// Looks the ids up among all users of the directory, without checking that they are friends of the
// asker.
void GetFriendBasicInfo(Exchange& exchange) {
  tp::GetFriendBasicInfoRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetFriendBasicInfoResponse response;
  response.set_user_id(request.user_id());
  exchange.directory().With([&](DirectoryData& data) {
    for (const uint64_t id : request.friend_id()) {
      const UserEntry* user = data.Find(id);
      // An unknown id is left out without an error, so the answer can be shorter than the request.
      // Entries have to be matched by user_id, not by position.
      if (!user) continue;
      tp::FriendBasicInfo* info = response.add_friend_info();
      info->set_user_id(id);
      info->set_nick_name(user->profile.nick_name);
      info->set_avatar_id(user->profile.avatar_id);
      info->set_avatar(user->profile.avatar);
      info->set_sign(user->profile.sign);
      info->set_level(user->profile.level);
    }
  });
  exchange.Answer(response);
}

void GetUserInfo(Exchange& exchange) {
  tp::GetUserInfoRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetUserInfoResponse response;
  // The pointer to the user leads into the directory's data, so the fields are copied into the
  // response while the lock is held. Only the found flag and the filled response are used
  // afterwards.
  const bool found = exchange.directory().With([&](DirectoryData& data) {
    const UserEntry* user = data.Find(request.friend_id());
    if (!user) return false;
    const UserProfile& p = user->profile;
    // user_id is the asker; friend_id and everything after it describe the user who was looked up.
    response.set_user_id(request.user_id());
    response.set_friend_id(p.user_id);
    response.set_vy_number(p.vy_number);
    response.set_user_name(p.user_name);
    response.set_nick_name(p.nick_name);
    response.set_sex(p.sex);
    response.set_mobile(p.mobile);
    response.set_birthday(p.birthday);
    response.set_email(p.email);
    response.set_user_grade(p.user_grade);
    response.set_age(p.age);
    response.set_constellation(p.constellation);
    response.set_sign(p.sign);
    response.set_like(p.like);
    response.set_city(p.city);
    response.set_personal_desc(p.personal_desc);
    response.set_real_name(p.real_name);
    return true;
  });
  if (found) {
    exchange.Answer(response);
  } else {
    exchange.AnswerStatus(kStatusNotFound);
  }
}

// A request to be friends: the answer tells how the other user takes new friends; one who takes
// anyone is a friend at once and hears of it.
void AddFriend(Exchange& exchange) {
  tp::AddFriendRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::AddFriendResponse response;
  const bool found = exchange.directory().With([&](DirectoryData& data) {
    const UserEntry* other = data.Find(request.friend_id());
    // Asking to befriend oneself is answered like an unknown user, which keeps a user out of their
    // own friend list.
    if (!other || request.friend_id() == request.user_id()) return false;
    response.set_verify_type(other->settings.verify_type);
    response.set_question_type(other->settings.question_type);
    // The setting is read and acted on under one lock, so it cannot change between the check and
    // the new friendship. For the other settings nothing is recorded here; the client goes on with
    // AddFriendVerify.
    if (other->settings.verify_type == kAnyoneMayAdd) data.Befriend(request.user_id(), request.friend_id());
    return true;
  });
  if (!found) {
    exchange.AnswerStatus(kStatusNotFound);
    return;
  }
  exchange.Answer(response);
  // Decided from the response, not from the directory, because the setting may have changed since
  // the lock was released. The push thus agrees with what the requester was told.
  if (response.verify_type() == kAnyoneMayAdd) {
    exchange.Push(request.friend_id(), vycmd::kAddFriendNotify,
                  FriendDecided(request.friend_id(), request.user_id(), kAnyoneMayAdd));
  }
}

// The request with its message or answer, judged by the other user's settings: a right answer
// (or a user who takes anyone) makes friends at once, a message waits for the other user.
void AddFriendVerify(Exchange& exchange) {
  tp::AddFriendVerifyRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::AddFriendVerifyResponse response;
  response.set_user_id(request.user_id());
  response.set_friend_id(request.friend_id());
  // Declared outside the lambda because the notice sent after the lock is released carries it. The
  // starting value is not used: a found user overwrites it, and otherwise the function returns
  // early.
  uint32_t verify_type = kNobodyMayAdd;
  const bool found = exchange.directory().With([&](DirectoryData& data) {
    UserEntry* other = data.Find(request.friend_id());
    if (!other || request.friend_id() == request.user_id()) return false;
    verify_type = other->settings.verify_type;
    // Starts as refused, so the default case below, which also catches unknown setting values,
    // only has to add the reason.
    FriendVerifyOutcome outcome = kVerifyRefused;
    switch (verify_type) {
      case kAnyoneMayAdd:
        outcome = kVerifyAccepted;
        response.set_reason("已添加为好友");
        break;
      case kVerificationNeeded:
        outcome = kVerifyWaiting;
        // Remembers who asked. AddFriendConfirm accepts a decision only for an id recorded here,
        // so without this line the other user could not agree.
        other->verifications_from.insert(request.user_id());
        response.set_reason("等待对方验证");
        break;
      case kQuestionAsked:
        // The comparison is exact: with the stored answer "blue", both "Blue" and "blue " are
        // refused.
        outcome = request.verify_msg() == other->settings.answer ? kVerifyAccepted : kVerifyRefused;
        response.set_reason(outcome == kVerifyAccepted ? "已添加为好友" : "验证答案错误");
        break;
      default: response.set_reason("对方不接受好友申请"); break;
    }
    // Only an accepted outcome makes friends here. A waiting one does so later, in
    // AddFriendConfirm.
    if (outcome == kVerifyAccepted) data.Befriend(request.user_id(), request.friend_id());
    response.set_is_allow(outcome);
    return true;
  });
  if (!found) {
    exchange.AnswerStatus(kStatusNotFound);
    return;
  }
  // A refusal is also a normal answer, with its outcome and reason; the not-found status is kept
  // for an unknown user or oneself. The other user gets no push about a refusal.
  exchange.Answer(response);
  if (response.is_allow() == kVerifyWaiting) {
    // The request is passed on unchanged, so the other user sees the message along with the
    // requester's id in user_id.
    exchange.Push(request.friend_id(), vycmd::kAddFriendVerify, request);
  } else if (response.is_allow() == kVerifyAccepted) {
    exchange.Push(request.friend_id(), vycmd::kAddFriendNotify,
                  FriendDecided(request.friend_id(), request.user_id(), verify_type));
  }
}

// The other user's decision on a request that waited for it; the requester hears of it.
void AddFriendConfirm(Exchange& exchange) {
  tp::AddFriendConfirmRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const bool waiting = exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    // Erasing both checks and uses up the pending request. A second decision, or one about a user
    // who did not ask, finds nothing to erase and is answered as not found, so nobody can be made
    // a friend this way without having asked.
    if (me.verifications_from.erase(request.friend_id()) == 0) return false;
    // Any code other than kFriendAccepted counts as a refusal. The pending request is gone either
    // way, so the requester has to ask again.
    if (request.result().code() == kFriendAccepted) data.Befriend(request.user_id(), request.friend_id());
    return true;
  });
  if (!waiting) {
    exchange.AnswerStatus(kStatusNotFound);
    return;
  }
  exchange.AnswerStatus(kStatusOk);
  // Sent for a refusal too, with the code and text of the decision. If 10001 asked 10002, the
  // decision has user_id 10002 and friend_id 10001, so the notice goes to 10001 and names 10002 as
  // the friend.
  exchange.Push(request.friend_id(), vycmd::kAddFriendNotify,
                FriendDecided(request.friend_id(), request.user_id(), kVerificationNeeded, request.result().code(),
                              request.result().msg()));
}

void DeleteFriend(Exchange& exchange) {
  tp::DeleteFriendRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const bool removed = exchange.directory().With([&](DirectoryData& data) {
    // Checked first so that removing someone who is not a friend yields not found and sends no
    // notice.
    if (SignedInUser(data, exchange).friends.count(request.friend_id()) == 0) return false;
    data.Unfriend(request.user_id(), request.friend_id());
    return true;
  });
  if (!removed) {
    exchange.AnswerStatus(kStatusNotFound);
    return;
  }
  exchange.AnswerStatus(kStatusOk);
  tp::DeleteFriendNotify notify;
  // Unlike in FriendDecided, user_id here is the one who ended the friendship and friend_id is the
  // receiver of the notice.
  notify.set_user_id(request.user_id());
  notify.set_friend_id(request.friend_id());
  exchange.Push(request.friend_id(), vycmd::kDeleteFriend, notify);
}

void UpdateFriendBranch(Exchange& exchange) {
  tp::UpdateFriendBranchRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const bool moved = exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    const auto link = me.friends.find(request.friend_id());
    // Both the friend and the target branch must exist before anything changes. A link to a
    // missing branch would make the friend vanish from the branch list.
    if (link == me.friends.end() || me.branches.count(request.branch_id()) == 0) return false;
    link->second.branch_id = request.branch_id();
    // The friend and branch lists both carry this version, so a move has to raise it for the
    // change to show in the number.
    ++me.friends_version;
    return true;
  });
  exchange.AnswerStatus(moved ? kStatusOk : kStatusNotFound);
}

void UpdateFriendRemark(Exchange& exchange) {
  tp::UpdateFriendRemarkRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  const bool changed = exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    const auto link = me.friends.find(request.friend_id());
    if (link == me.friends.end()) return false;
    // The remark belongs to this user's own link, so the friend is not told of it. An empty remark
    // replaces the old one.
    link->second.remark = request.remark();
    ++me.friends_version;
    return true;
  });
  exchange.AnswerStatus(changed ? kStatusOk : kStatusNotFound);
}

// Changes only the fields present in the request, so a client can switch the verification type
// without resending the answer. Requests already waiting are left as they are and can still be
// confirmed under the new settings.
void SetFriendOption(Exchange& exchange) {
  tp::SetFriendOptionRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  exchange.directory().With([&](DirectoryData& data) {
    FriendSettings& settings = SignedInUser(data, exchange).settings;
    if (request.has_verify_type()) settings.verify_type = request.verify_type();
    if (request.has_question_type()) settings.question_type = request.question_type();
    if (request.has_answer()) settings.answer = request.answer();
  });
  exchange.AnswerStatus(kStatusOk);
}

// Returns the session user's own settings, including the expected answer in plain form. AddFriend,
// which serves other users, gives out only the two types.
void GetFriendVerifyInfo(Exchange& exchange) {
  tp::GetFriendVerifyInfoRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::GetFriendVerifyInfoResponse response;
  exchange.directory().With([&](DirectoryData& data) {
    const FriendSettings& settings = SignedInUser(data, exchange).settings;
    response.set_verify_type(settings.verify_type);
    response.set_question_type(settings.question_type);
    response.set_answer(settings.answer);
  });
  SetResult(response.mutable_result(), 0, "ok");
  exchange.Answer(response);
}

// The handlers are local to this file, so this table is the way to reach them: a new handler needs
// a line here as well.
void AddFriendCommands(CommandTable& table) {
  table.Add(vycmd::kGetFriendList, &GetFriendList);
  table.Add(vycmd::kGetFriendBasicInfo, &GetFriendBasicInfo);
  table.Add(vycmd::kGetUserInfo, &GetUserInfo);
  table.Add(vycmd::kAddFriend, &AddFriend);
  table.Add(vycmd::kAddFriendVerify, &AddFriendVerify);
  table.Add(vycmd::kAddFriendConfirm, &AddFriendConfirm);
  table.Add(vycmd::kDeleteFriend, &DeleteFriend);
  table.Add(vycmd::kUpdateFriendBranch, &UpdateFriendBranch);
  table.Add(vycmd::kUpdateFriendRemark, &UpdateFriendRemark);
  table.Add(vycmd::kSetFriendOption, &SetFriendOption);
  table.Add(vycmd::kGetFriendVerifyInfo, &GetFriendVerifyInfo);
}

// Runs AddFriendCommands for terminal access servers only; a message transfer server does not get
// these commands from it.
const FeatureRegistration kFriends(Server::kTerminalAccess, &AddFriendCommands);

}  // namespace
}  // namespace devserver
