// History on the stand-in message transfer server: a user reads what was sent to him (and, with
// a sender, the whole conversation), the counts per sender, and the history of a group he belongs
// to or subscribed.
#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/message_store.h"
#include "signalling/features/signed_in_user.h"

namespace devserver {
namespace {

void GetHistoryFromUser(Exchange& exchange) {
  vy_mts::HistoryMessageFromUserRequest request;
  // The period and the kinds are the client's to choose, but to_user_id has to be the session's
  // own user. The parse comes first because the id is read from the parsed request.
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.to_user_id())) return;
  // The answer is built as a value inside With, so no reference into the store is used once the
  // directory is let go.
  exchange.Answer(exchange.directory().With(
      [&](DirectoryData& data) { return HistoryFromUser(data.Extension<MessageStore>(), request); }));
}

void GetMessageCounts(Exchange& exchange) {
  vy_mts::HistoryMessageCountInfoRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.to_user_id())) return;
  exchange.Answer(exchange.directory().With(
      [&](DirectoryData& data) { return MessageCounts(data.Extension<MessageStore>(), request); }));
}

void GetGroupHistory(Exchange& exchange) {
  vy_mts::HistoryGroupMessageRequest request;
  if (!exchange.Parse(request)) return;
  vy_mts::HistoryGroupMessageResponse answer;
  const bool allowed = exchange.directory().With([&](DirectoryData& data) {
    const uint64_t number = request.group_id().number();
    const ChatGroup* group = data.Extension<ChatGroupStore>().Find(number);
    const uint64_t me = exchange.session().user_id;
    // Either ground is enough: membership of a chat group with this number, or the number among
    // the signed-in user's own groups. A number without a chat group is therefore not refused
    // outright; the second test decides it.
    if (!(group != nullptr && group->IsMember(me)) && SignedInUser(data, exchange).groups.count(number) == 0) {
      return false;
    }
    // Copied into the outer answer while the directory is still held; the group pointer above is
    // used only inside this lambda too.
    answer = GroupHistory(data.Extension<MessageStore>(), request);
    return true;
  });
  if (allowed) {
    exchange.Answer(answer);
  } else {
    exchange.AnswerStatus(kStatusForbidden);
  }
}

void AddHistoryCommands(CommandTable& table) {
  table.Add(vycmd::kHistoryGroupMessage, &GetGroupHistory);
  table.Add(vycmd::kHistoryMessageCountInfo, &GetMessageCounts);
  table.Add(vycmd::kHistoryMessageFromUser, &GetHistoryFromUser);
}

const FeatureRegistration kHistory(Server::kMessageTransfer, &AddHistoryCommands);

}  // namespace
}  // namespace devserver
