// The menu on a member of the room's lists, by the user's and the member's roles. Everyone may
// open a member's card, whisper to him, add him as a friend and reject (or allow again) his
// texts; for himself the user only has his card. A manager (CA and up) or the anchor acting on
// someone of a lower role (the anchor outranks everyone) also has the limits on typing and
// talking, the microphone queue, the kick and the black list; from chief manager (VP) up, and for
// the anchor, the roles below his own that the member does not hold already. UI thread.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;

struct MenuRoles {
  int ownLevel = 0;  // the user's manage level in the room
  bool ownIsAnchor = false;
  int targetLevel = 0;
  bool targetIsAnchor = false;
  bool self = false;           // the member is the user
  bool typeLimited = false;    // a manager forbade the member to type
  bool talkLimited = false;    // a manager forbade the member to talk
  bool rejected = false;       // the user rejected the member's texts
  bool friendAlready = false;  // the member is among the user's friends
};

enum class MenuEntry {
  Card,
  PrivateChat,
  AddFriend,
  RejectText,
  AllowText,
  ForbidType,
  AllowType,
  ForbidTalk,
  AllowTalk,
  InviteToMic,
  Kick,
  Ban,
  SetVisitor,
  SetGuest,
  SetMember,
  SetManager,
  SetChief,
};

QList<MenuEntry> audienceMenuEntries(const MenuRoles& roles);
QString captionOf(MenuEntry entry);
// The manage level a role entry gives, or -1 for another entry.
int levelOf(MenuEntry entry);

// Fills the menu with the entries (roles in a submenu); `chosen` runs with the entry picked.
void buildAudienceMenu(QMenu& menu, const QList<MenuEntry>& entries, const std::function<void(MenuEntry)>& chosen);
