#include "signalling/answer_switches.h"

#include <cstdint>
#include <sstream>

#include "commands/command_table.h"
#include "signalling/features/chat_groups.h"

namespace devserver {
namespace {

constexpr char kUsage[] =
    "usage: answer <command> fail <status> | answer <command> never | answer <command> now\n"
    "       answer JoinGroupVerify|ExitGroup|DeleteGroup code <code>";

const vycmd::Command* CommandNamed(const std::string& name) {
  for (const vycmd::Command& command : vycmd::kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

std::string RunAnswerCommand(SignallingStandIn& service, const std::string& line) {
  std::istringstream words(line);
  std::string verb, name, mode;
  if (!(words >> verb >> name >> mode) || verb != "answer") return kUsage;
  const vycmd::Command* command = CommandNamed(name);
  if (command == nullptr) return "no such command: " + name;
  SignallingServer& server =
      command->server == vycmd::Server::kTas ? static_cast<SignallingServer&>(service.tas()) : service.mts();
  const bool takes_code = TakesAnswerCode(command->id);
  uint32_t value = 0;
  if (mode == "fail") {
    // Zero is refused because "now" passes it to FailWith to lift a failure. The upper bound keeps
    // the cast from wrapping: 70000 would become 4464.
    if (!(words >> value) || value == 0 || value == kStatusOk || value > UINT16_MAX) {
      return "a failure status is a number from 1 to 65535 other than 200";
    }
    server.FailWith(command->id, static_cast<uint16_t>(value));
    return name + " fails with " + std::to_string(value);
  }
  if (mode == "never") {
    server.Swallow(command->id, true);
    return name + " is never answered";
  }
  if (mode == "now") {
    // Undoes each of the other modes, since any of them may have been set earlier.
    server.FailWith(command->id, 0);
    server.Swallow(command->id, false);
    if (takes_code) AnswerWithCode(service.directory(), command->id, std::nullopt);
    return name + " is answered at once";
  }
  if (mode == "code" && takes_code) {
    // Unlike a frame status, a code may be 0 or exceed 65535.
    if (!(words >> value)) return kUsage;
    AnswerWithCode(service.directory(), command->id, value);
    return name + " is answered with code " + std::to_string(value);
  }
  return kUsage;
}

}  // namespace devserver
