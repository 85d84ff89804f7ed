// The IM requests of friends, branches, online states, the user's profile and sign-in: one row per
// request slot (command, how the transport takes it as the command table says, builder), and the
// one step that sends a row.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "commands/command_table.h"
#include "common/frame_sender.h"
#include "common/request_send.h"
#include "im/im_request_builders.h"

namespace talvik {

template <typename Record, typename Message>
struct ImRequest {
  uint16_t cmd_id;
  FrameRoute route;
  Message (*build)(const Record&);
};

// The route the command table gives a command that the client sends through a request row; a
// command the table sends otherwise, or not at all, does not compile.
template <uint16_t cmd_id>
constexpr FrameRoute RouteOf() {
  constexpr vycmd::Sent sent = vycmd::RowOf<cmd_id>().sent;
  static_assert(sent == vycmd::Sent::kRequest || sent == vycmd::Sent::kLogin || sent == vycmd::Sent::kLogout,
                "the command table does not send this command through a request row");
  if (sent == vycmd::Sent::kLogin) return FrameRoute::kLogin;
  if (sent == vycmd::Sent::kLogout) return FrameRoute::kLogout;
  return FrameRoute::kRequest;
}

template <uint16_t cmd_id, typename Record, typename Message>
constexpr ImRequest<Record, Message> Request(Message (*build)(const Record&)) {
  return {cmd_id, RouteOf<cmd_id>(), build};
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Sends nothing and returns 0 for a null record, or for a record its builder refuses (a builder
// that can refuse returns an optional message); otherwise builds, sends and returns the
// sequence number.
template <typename Record, typename Message>
int32_t SendImRequest(FrameSender& sender, const ImRequest<Record, Message>& request,
                      const std::common_type_t<Record>* record) {
  if (record == nullptr) return 0;
  const Message message = request.build(*record);
  if constexpr (IsOptional<Message>::value) {
    if (!message) return 0;
    return SendRequestMessage(sender, request.route, request.cmd_id, *message);
  } else {
    return SendRequestMessage(sender, request.route, request.cmd_id, message);
  }
}

namespace im_requests {

// The terminal access agent keeps the sign-in data and signs in by itself; a sign-out closes both
// connections without writing anything (the command table routes both so).
inline constexpr auto kLogin = Request<vycmd::kLogin>(&BuildLoginRequest);
inline constexpr auto kLogout = Request<vycmd::kLogout>(&BuildLogoutRequest);
inline constexpr auto kGetFriendList = Request<vycmd::kGetFriendList>(&BuildGetFriendListRequest);
inline constexpr auto kGetFriendBasicInfo = Request<vycmd::kGetFriendBasicInfo>(&BuildGetFriendBasicInfoRequest);
inline constexpr auto kGetGroupList = Request<vycmd::kGetGroupList>(&BuildGetGroupListRequest);
inline constexpr auto kAddFriend = Request<vycmd::kAddFriend>(&BuildAddFriendRequest);
inline constexpr auto kAddFriendVerify = Request<vycmd::kAddFriendVerify>(&BuildAddFriendVerifyRequest);
inline constexpr auto kDeleteFriend = Request<vycmd::kDeleteFriend>(&BuildDeleteFriendRequest);
inline constexpr auto kAddFriendConfirm = Request<vycmd::kAddFriendConfirm>(&BuildAddFriendConfirmRequest);
inline constexpr auto kUpdateFriendBranch = Request<vycmd::kUpdateFriendBranch>(&BuildUpdateFriendBranchRequest);
inline constexpr auto kGetUserInfo = Request<vycmd::kGetUserInfo>(&BuildGetUserInfoRequest);
inline constexpr auto kUpdateFriendRemark = Request<vycmd::kUpdateFriendRemark>(&BuildUpdateFriendRemarkRequest);
inline constexpr auto kSetFriendOption = Request<vycmd::kSetFriendOption>(&BuildSetFriendOptionRequest);
inline constexpr auto kGetFriendVerifyInfo = Request<vycmd::kGetFriendVerifyInfo>(&BuildGetFriendVerifyInfoRequest);
inline constexpr auto kGetUserOnlineState = Request<vycmd::kGetUserOnlineState>(&BuildGetUserOnlineStateRequest);
inline constexpr auto kAddBranch = Request<vycmd::kAddBranch>(&BuildAddBranchRequest);
inline constexpr auto kDeleteBranch = Request<vycmd::kDeleteBranch>(&BuildDeleteBranchRequest);
inline constexpr auto kUpdateBranchName = Request<vycmd::kUpdateBranchName>(&BuildUpdateBranchNameRequest);
inline constexpr auto kGetBranchList = Request<vycmd::kGetBranchList>(&BuildGetBranchListRequest);
inline constexpr auto kChangeOnlineState = Request<vycmd::kChangeOnlineState>(&BuildChangeOnlineStateRequest);
inline constexpr auto kUpdateUserInfo = Request<vycmd::kUpdateUserInfo>(&BuildUpdateUserInfoRequest);
inline constexpr auto kUpdateUserMood = Request<vycmd::kUpdateUserMood>(&BuildUpdateUserMoodRequest);
inline constexpr auto kUpdateUserNickName = Request<vycmd::kUpdateUserNickName>(&BuildUpdateUserNickNameRequest);
inline constexpr auto kUpdateAvatar = Request<vycmd::kUpdateAvatar>(&BuildUpdateAvatarRequest);

}  // namespace im_requests

}  // namespace talvik
