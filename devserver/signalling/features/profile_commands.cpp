// The user's own profile on the stand-in terminal access server: the data, the mood, the nick
// name and the avatar. Fields a request leaves out stay as they were.
#include <cstdint>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/signed_in_user.h"
#include "terminal_protocol.pb.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;

// Parses a profile request of the signed-in user, applies it and answers 200.
template <typename Request, typename Apply>
void UpdateProfile(Exchange& exchange, Apply apply) {
  // Request appears only in the body, so callers must name it; Apply is deduced from the lambda.
  Request request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  // The changes are made to the stored profile itself inside With, so the fields of one request
  // are applied together. The reference must not outlive this call.
  exchange.directory().With([&](DirectoryData& data) { apply(request, SignedInUser(data, exchange).profile); });
  // Also sent when the request carried no field to change, since apply then simply leaves the
  // profile as it was.
  exchange.AnswerStatus(kStatusOk);
}

// Presence decides, not the value: a nick name sent as an empty string overwrites the stored one,
// while an age that was not sent stays. Testing for empty or zero instead would make it impossible
// to clear a field.
void UpdateUserInfo(Exchange& exchange) {
  UpdateProfile<tp::UpdateUserInfoRequest>(exchange, [](const tp::UpdateUserInfoRequest& r, UserProfile& p) {
    if (r.has_nick_name()) p.nick_name = r.nick_name();
    if (r.has_sex()) p.sex = r.sex();
    if (r.has_mobile()) p.mobile = r.mobile();
    if (r.has_birthday()) p.birthday = r.birthday();
    if (r.has_email()) p.email = r.email();
    if (r.has_age()) p.age = r.age();
    if (r.has_constellation()) p.constellation = r.constellation();
    if (r.has_sign()) p.sign = r.sign();
    if (r.has_like()) p.like = r.like();
    if (r.has_city()) p.city = r.city();
    if (r.has_personal_desc()) p.personal_desc = r.personal_desc();
    if (r.has_real_name()) p.real_name = r.real_name();
  });
}

void UpdateUserMood(Exchange& exchange) {
  UpdateProfile<tp::UpdateUserMoodRequest>(exchange, [](const tp::UpdateUserMoodRequest& r, UserProfile& p) {
    if (r.has_mood()) p.mood = r.mood();
  });
}

// Writes the same nick_name that UpdateUserInfo can set, so whichever request is applied last
// wins.
void UpdateUserNickName(Exchange& exchange) {
  UpdateProfile<tp::UpdateUserNickNameRequest>(exchange, [](const tp::UpdateUserNickNameRequest& r, UserProfile& p) {
    if (r.has_nick_name()) p.nick_name = r.nick_name();
  });
}

// The id and the avatar are independent: a request with only avatar_id keeps the earlier avatar,
// so a client that wants both changed has to send both.
void UpdateAvatar(Exchange& exchange) {
  UpdateProfile<tp::UpdateAvatarRequest>(exchange, [](const tp::UpdateAvatarRequest& r, UserProfile& p) {
    if (r.has_avatar_id()) p.avatar_id = r.avatar_id();
    if (r.has_avatar()) p.avatar = r.avatar();
  });
}

void AddProfileCommands(CommandTable& table) {
  table.Add(vycmd::kUpdateUserInfo, &UpdateUserInfo);
  table.Add(vycmd::kUpdateUserMood, &UpdateUserMood);
  table.Add(vycmd::kUpdateUserNickName, &UpdateUserNickName);
  table.Add(vycmd::kUpdateAvatar, &UpdateAvatar);
}

// Initialising this constant is what hands the four handlers over for the terminal access server;
// nothing in this file calls AddProfileCommands directly.
const FeatureRegistration kProfile(Server::kTerminalAccess, &AddProfileCommands);

}  // namespace
}  // namespace devserver
