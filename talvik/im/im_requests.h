// The IM requests of friends, branches, online states, the user's profile and sign-in: one row per
// request slot (command, how the transport takes it, builder), and the one step that sends a row.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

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

template <typename Record, typename Message>
constexpr ImRequest<Record, Message> Request(uint16_t cmd_id, Message (*build)(const Record&),
                                             FrameRoute route = FrameRoute::kRequest) {
  return {cmd_id, route, build};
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
// connections without writing anything.
inline constexpr auto kLogin = Request(0x4101, &BuildLoginRequest, FrameRoute::kLogin);
inline constexpr auto kLogout = Request(0x4103, &BuildLogoutRequest, FrameRoute::kLogout);
inline constexpr auto kGetFriendList = Request(0x4105, &BuildGetFriendListRequest);
inline constexpr auto kGetFriendBasicInfo = Request(0x410C, &BuildGetFriendBasicInfoRequest);
inline constexpr auto kGetGroupList = Request(0x4106, &BuildGetGroupListRequest);
inline constexpr auto kAddFriend = Request(0x4107, &BuildAddFriendRequest);
inline constexpr auto kAddFriendVerify = Request(0x410F, &BuildAddFriendVerifyRequest);
inline constexpr auto kDeleteFriend = Request(0x4108, &BuildDeleteFriendRequest);
inline constexpr auto kAddFriendConfirm = Request(0x4143, &BuildAddFriendConfirmRequest);
inline constexpr auto kUpdateFriendBranch = Request(0x4109, &BuildUpdateFriendBranchRequest);
inline constexpr auto kGetUserInfo = Request(0x410A, &BuildGetUserInfoRequest);
inline constexpr auto kUpdateFriendRemark = Request(0x410B, &BuildUpdateFriendRemarkRequest);
inline constexpr auto kSetFriendOption = Request(0x4146, &BuildSetFriendOptionRequest);
inline constexpr auto kGetFriendVerifyInfo = Request(0x4147, &BuildGetFriendVerifyInfoRequest);
inline constexpr auto kGetUserOnlineState = Request(0x4149, &BuildGetUserOnlineStateRequest);
inline constexpr auto kAddBranch = Request(0x4111, &BuildAddBranchRequest);
inline constexpr auto kDeleteBranch = Request(0x4112, &BuildDeleteBranchRequest);
inline constexpr auto kUpdateBranchName = Request(0x4113, &BuildUpdateBranchNameRequest);
inline constexpr auto kGetBranchList = Request(0x411B, &BuildGetBranchListRequest);
inline constexpr auto kChangeOnlineState = Request(0x4114, &BuildChangeOnlineStateRequest);
inline constexpr auto kUpdateUserInfo = Request(0x4117, &BuildUpdateUserInfoRequest);
inline constexpr auto kUpdateUserMood = Request(0x4118, &BuildUpdateUserMoodRequest);
inline constexpr auto kUpdateUserNickName = Request(0x4119, &BuildUpdateUserNickNameRequest);
inline constexpr auto kUpdateAvatar = Request(0x411A, &BuildUpdateAvatarRequest);

}  // namespace im_requests

}  // namespace talvik
