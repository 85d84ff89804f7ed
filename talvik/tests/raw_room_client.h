// What a raw signalling client (a user speaking the frames herself) does in a room of the stand-in
// service, for the end-to-end tests of the room road, of the room views and of the room window.
#pragma once

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "raw_signalling_client.h"
#include "roomserver.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace room_road {

using vytest::RawSignallingClient;

// A raw client's request, which the service takes (status 200).
inline void taken(RawSignallingClient& client, RawSignallingClient::Server server, uint16_t cmd,
                  const google::protobuf::MessageLite& body) {
  const auto answer = client.Request(server, cmd, body);
  ASSERT_TRUE(answer && answer->status == 200) << "command " << cmd;
}

// A raw client asks to enter a room; the answer's status, 0 when none came.
inline uint16_t enters(RawSignallingClient& client, uint64_t user, uint64_t room) {
  roomserver::enter_info enter;
  enter.set__uid(user);
  enter.set__channel_id(room);
  enter.set__cmd(roomserver::platform_pc);
  const auto answer = client.Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kEnterChannel, enter);
  return answer ? answer->status : 0;
}

// A raw client signed in as `account` with the password's digest, in the room and subscribed to
// its group.
inline std::unique_ptr<RawSignallingClient> joinsSignedIn(int tasPort, int mtsPort, uint64_t user,
                                                          const std::string& account, const std::string& digest,
                                                          uint64_t room) {
  auto client = std::make_unique<RawSignallingClient>(tasPort, mtsPort);
  EXPECT_TRUE(client->SignIn(account, digest));
  vy_mts::RegisterInterestGroupIdRequest subscribe;
  subscribe.set_user_id(user);
  vy_im_group::GroupId* group = subscribe.add_groupid_list();
  group->set_number(room);
  group->set_type(vy_im_group::COMPERE_GROUP_TYPE);
  taken(*client, RawSignallingClient::Server::kMessageTransfer, vycmd::kRegisterInterestGroupId, subscribe);
  EXPECT_EQ(enters(*client, user, room), 200);
  return client;
}

// A manager (`operatorId`, signed in on `client`) sets a user's management level in the room.
inline void setsLevel(RawSignallingClient& client, uint64_t operatorId, const char* operatorNick, uint64_t room,
                      uint64_t user, uint32_t level, const char* nick) {
  roomserver::channel_manage_user_info change;
  change.set__uid(user);
  change.set__channel_id(room);
  change.set__channel_manage_level(level);
  change.set__set_opt(1);
  change.set__calias(nick);
  change.set__operator_uid(operatorId);
  change.set__operator_calias(operatorNick);
  taken(client, RawSignallingClient::Server::kTerminalAccess, vycmd::kSetChannelManageUserInfo, change);
}

}  // namespace room_road
