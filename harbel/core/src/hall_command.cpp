/*
 * Sorts one line into a command kind and its argument: a whole match for "OpenHall", a prefix
 * match for the rest. A line that matches nothing gives a default-built HallCommand.
 */
#include "harbel/hall_command.h"

#include "hall_link/hall_link.h"

namespace harbel {

namespace {

struct PrefixCommand {
  const char* prefix;
  HallCommandKind kind;
};

// The colon keeps "rebackHall:" from matching a "rebackHallSetAnchor:" line, so the order of those
// two does not matter.
const PrefixCommand kPrefixCommands[] = {
    {"rebackHall:", HallCommandKind::RebackHall},      {"rebackHallSetAnchor:", HallCommandKind::RebackHallSetAnchor},
    {hall_link::kTokenPrefix, HallCommandKind::Token}, {"skinbgpath:", HallCommandKind::ChangeSkin},
    {"bgcolor:", HallCommandKind::ChangeSkinColor},
};

}  // namespace

HallCommand parseHallCommand(const QString& line) {
  if (line == QLatin1String("OpenHall")) return {HallCommandKind::OpenHall, QString()};
  for (const PrefixCommand& command : kPrefixCommands) {
    const QLatin1String prefix(command.prefix);
    // "bgcolor:red" gives "red"; the argument may be empty.
    if (line.startsWith(prefix)) return {command.kind, line.mid(prefix.size())};
  }
  return {};
}

}  // namespace harbel
