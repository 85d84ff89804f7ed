// One-to-one and group messages on the stand-in message transfer server: a message is stored
// and pushed to the connections of its receivers. Only the signed-in user sends as himself; a
// chat group's messages come from its members (only its managers while they alone may talk),
// another group's from users who subscribed it. Members who keep messages only are not pushed.
#include <cstdint>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/group_delivery.h"
#include "signalling/features/message_store.h"
#include "signalling/features/signed_in_user.h"

namespace devserver {
namespace {

void SendMessage(Exchange& exchange) {
  vy_mts::UplinkMessageRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.from_user_id())) return;
  vy_mts::DownlinkMessageRequest delivered;
  const bool known = exchange.directory().With([&](DirectoryData& data) {
    if (data.Find(request.to_user_id()) == nullptr) return false;
    delivered = data.Extension<MessageStore>().AddMessage(request.from_user_id(), request.to_user_id(),
                                                          request.message_type(), request.message());
    return true;
  });
  if (!known) {
    exchange.AnswerStatus(kStatusNotFound);
    return;
  }
  exchange.AnswerStatus(kStatusOk);
  exchange.Push(request.to_user_id(), vycmd::kDownlinkMessage, delivered, kModeOneWay);
}

void SendGroupMessage(Exchange& exchange) {
  vy_mts::UplinkGroupMessageRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.from_user_id())) return;
  const uint64_t sender = request.from_user_id();
  const uint64_t number = request.group_id().number();
  const uint32_t type = static_cast<uint32_t>(request.group_id().type());
  vy_mts::DownlinkGroupMessageRequest message =
      GroupMessage(number, type, sender, request.message_type(), request.message());
  message.set_message_priority(request.message_priority());
  std::vector<GroupRecipient> recipients;
  const uint16_t status = exchange.directory().With([&](DirectoryData& data) -> uint16_t {
    const ChatGroup* group = data.Extension<ChatGroupStore>().Find(number);
    if (type == kChatGroupType && group != nullptr) {
      if (!group->IsMember(sender)) return kStatusForbidden;
      if (group->talk_mode == kManagersTalk && !group->IsManager(sender)) return kStatusForbidden;
    } else if (SignedInUser(data, exchange).groups.count(number) == 0) {
      return kStatusForbidden;
    }
    data.Extension<MessageStore>().AddGroupMessage(message);
    for (const GroupRecipient& recipient : GroupRecipients(data, number)) {
      const bool keeps_only = group != nullptr && group->IsMember(recipient.user_id) &&
                              group->members.at(recipient.user_id).msg_mode == kKeepMessagesOnly;
      if (recipient.user_id != sender && !keeps_only) recipients.push_back(recipient);
    }
    return kStatusOk;
  });
  exchange.AnswerStatus(status);
  if (status == kStatusOk) DeliverGroupMessage(exchange.directory(), recipients, message);
}

void AddMessageRelay(CommandTable& table) {
  table.Add(vycmd::kUplinkMessage, &SendMessage);
  table.Add(vycmd::kUplinkGroupMessage, &SendGroupMessage);
}

const FeatureRegistration kMessageRelay(Server::kMessageTransfer, &AddMessageRelay);

}  // namespace
}  // namespace devserver
