// The client's messages to the hall program: one line each, told apart by the exact text or
// by a prefix at the line's start; the payload is the rest of the line.
#pragma once

#include <QString>

namespace harbel {

enum class HallCommandKind {
  Ignored,
  OpenHall,             // "OpenHall"
  RebackHall,           // "rebackHall:" + channel name
  RebackHallSetAnchor,  // "rebackHallSetAnchor:" + "1" or "0"
  Token,                // "/token:" + session token
  ChangeSkin,           // "skinbgpath:" + picture path
  ChangeSkinColor,      // "bgcolor:" + colour
};

struct HallCommand {
  HallCommandKind kind = HallCommandKind::Ignored;
  QString payload;
};

HallCommand parseHallCommand(const QString& line);

}  // namespace harbel
