/*
 * Turns typed console lines into pushes to connected users. The console loop reads a line and
 * hands it either to the answer switches or to the push command, which parses the numbers, builds
 * the content and calls one of the inject functions. Words it does not know go on to the audience
 * commands before usage is shown. Content is either literal text or a protobuf message written in
 * text form and encoded to its wire bytes. Each command yields a result string, and only the loop
 * writes to the output.
 */
#include "signalling/features/push_injection.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "commands/command_table.h"
#include "signalling/answer_switches.h"
#include "signalling/features/group_delivery.h"
#include "signalling/features/room_audience.h"
#include "terminal_protocol.pb.h"

namespace devserver {
namespace {

constexpr char kUsage[] =
    "usage: push <group number> <message type> <from user> <content>\n"
    "       push-to <user id> <group number> <group type> <message type> <from user> <content>\n"
    "       notice-to <user id> <text...>\n"
    "content: text <bytes...> | <message full name> <text form...>";

// The console's commands: the pushes, and the rooms' audience set-up.
std::string Usage() { return std::string(kUsage) + "\n" + kAudienceUsage; }

// The rest of the line after what the stream has read, without its leading blanks.
std::string RestOf(std::istringstream& words) {
  std::string rest;
  std::getline(words >> std::ws, rest);
  return rest;
}

// The word "text" takes the rest of the line as it stands, possibly empty; another first word is
// taken as a message's full name. Nothing is returned when the word is missing or the encoding
// fails.
std::optional<std::string> ContentOf(std::istringstream& words) {
  std::string kind;
  if (!(words >> kind)) return std::nullopt;
  if (kind == "text") return RestOf(words);
  return EncodeWireMessage(kind, RestOf(words));
}

}  // namespace

size_t InjectGroupMessage(UserDirectory& directory, const InjectedGroupMessage& message) {
  // Recipients are collected inside With and delivery starts after it returns. Unlike
  // SendGroupMessage, this neither stores the message itself nor drops the sender and the members
  // who keep messages only.
  const std::vector<GroupRecipient> recipients =
      directory.With([&](DirectoryData& data) { return GroupRecipients(data, message.group_number); });
  return DeliverGroupMessage(directory, recipients,
                             GroupMessage(message.group_number, message.group_type, message.from_user_id,
                                          message.message_type, message.message));
}

// Skips the group lookup: the one recipient is made up from the arguments, so the user need not
// belong to the group, nor the group exist.
size_t InjectGroupMessageTo(UserDirectory& directory, uint64_t user_id, const InjectedGroupMessage& message) {
  return DeliverGroupMessage(directory, {GroupRecipient{user_id, message.group_type}},
                             GroupMessage(message.group_number, message.group_type, message.from_user_id,
                                          message.message_type, message.message));
}

bool InjectPersonalNotice(TerminalAccessServer& tas, uint64_t user_id, const std::string& text) {
  TerminalProtocol::PushNotify notice;
  notice.set_user_id(user_id);
  notice.set_content(text);
  return tas.Push(user_id, vycmd::kPushNotify, notice.SerializeAsString()) != 0;
}

std::optional<std::string> EncodeWireMessage(const std::string& full_name, const std::string& text) {
  // Finds only message types whose generated code is linked into this program, by full name
  // including the package.
  const google::protobuf::Descriptor* type =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(full_name);
  if (type == nullptr) return std::nullopt;
  // New returns an object the caller owns, hence the unique_ptr; the prototype stays with the
  // factory.
  std::unique_ptr<google::protobuf::Message> message(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  google::protobuf::TextFormat::Parser parser;
  // Lets a message be injected with required fields missing. The partial serialization below
  // belongs with it, as the ordinary one expects a complete message.
  parser.AllowPartialMessage(true);
  if (!parser.ParseFromString(text, message.get())) return std::nullopt;
  return message->SerializePartialAsString();
}

std::string RunPushCommand(SignallingStandIn& service, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  // A blank line gives an empty result, which the console loop does not print.
  if (!(words >> command)) return "";
  InjectedGroupMessage message;
  uint64_t user_id = 0;
  if (command == "notice-to") {
    if (!(words >> user_id)) return Usage();
    return InjectPersonalNotice(service.tas(), user_id, RestOf(words)) ? "pushed to 1 user(s)" : "pushed to 0 user(s)";
  }
  if (command == "push") {
    // No group type is read here, so message keeps its default one. A number that fails to parse
    // leaves the stream failed and the later reads do nothing, so the single check after the
    // branches covers them all.
    words >> message.group_number >> message.message_type >> message.from_user_id;
  } else if (command == "push-to") {
    words >> user_id >> message.group_number >> message.group_type >> message.message_type >> message.from_user_id;
  } else {
    // Gets the whole line, not the rest of words, because the command word has already been taken
    // from the stream. An empty result falls back to the usage text.
    const std::string audience = RunAudienceCommand(service.directory(), line);
    return audience.empty() ? Usage() : audience;
  }
  if (!words) return Usage();
  // The range is tested before the cast because GroupType_IsValid takes an int: 3000000000 is
  // above 2147483647 and is refused without being converted.
  if (command == "push-to" &&
      (message.group_type > INT32_MAX || !vy_im_group::GroupType_IsValid(static_cast<int>(message.group_type)))) {
    return "no such group type: " + std::to_string(message.group_type);
  }
  // Must come after the numbers, since it consumes the rest of the line.
  const std::optional<std::string> content = ContentOf(words);
  if (!content) return "unknown message or text that does not parse\n" + std::string(kUsage);
  message.message = *content;
  UserDirectory& directory = service.directory();
  const size_t reached =
      command == "push" ? InjectGroupMessage(directory, message) : InjectGroupMessageTo(directory, user_id, message);
  return "pushed to " + std::to_string(reached) + " user(s)";
}

void RunPushConsole(SignallingStandIn& service, std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    std::string result;
    if (line == "help") {
      // Both command sets describe themselves, so help joins the two texts.
      result = RunPushCommand(service, line) + "\n" + RunAnswerCommand(service, line);
    } else if (line.compare(0, 7, "answer ") == 0) {
      // The seven characters compared include the blank, so "answer" alone goes to RunPushCommand
      // instead. Lines shorter than that simply compare unequal.
      result = RunAnswerCommand(service, line);
    } else {
      result = RunPushCommand(service, line);
    }
    // endl flushes, so a result is visible before the loop waits for the next line.
    if (!result.empty()) out << result << std::endl;
  }
}

}  // namespace devserver
