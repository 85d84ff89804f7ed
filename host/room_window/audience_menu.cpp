/*
 * Works out which entries a member's menu holds, then draws them. audienceMenuEntries goes by the
 * two roles alone and returns a flat, ordered list; buildAudienceMenu walks that list once and
 * relies on its order for the separators and the roles submenu. levelOf links the two steps: the
 * level it gives a role entry filters the roles by rank in the first and marks them as submenu
 * entries in the second.
 */
#include "audience_menu.h"

#include "dorvant/records/manage_level.h"

#include <QMenu>

namespace {

// The anchor outranks every role.
constexpr int kAnchorRank = GeneralManagerLevel + 1;

// The anchor's own manage level is ignored, so an anchor whose level is 0 still ranks one above
// GeneralManagerLevel.
int rankOf(int level, bool anchor) { return anchor ? kAnchorRank : level; }

bool isRole(MenuEntry entry) { return levelOf(entry) >= 0; }

}  // namespace

int levelOf(MenuEntry entry) {
  switch (entry) {
    case MenuEntry::SetVisitor: return VisitorLevel;
    case MenuEntry::SetGuest: return GuestLevel;
    case MenuEntry::SetMember: return MemberLevel;
    case MenuEntry::SetManager: return ChannelManagerLevel;
    case MenuEntry::SetChief: return ChiefManagerLevel;
    default: return -1;
  }
}

QList<MenuEntry> audienceMenuEntries(const MenuRoles& roles) {
  QList<MenuEntry> entries{MenuEntry::Card};
  if (roles.self) return entries;
  entries << MenuEntry::PrivateChat;
  if (!roles.friendAlready) entries << MenuEntry::AddFriend;
  entries << (roles.rejected ? MenuEntry::AllowText : MenuEntry::RejectText);
  const int own = rankOf(roles.ownLevel, roles.ownIsAnchor);
  const int target = rankOf(roles.targetLevel, roles.targetIsAnchor);
  // A tie is not enough: a chief manager facing another chief manager gets only the entries
  // gathered so far.
  if (own < SubChannelManagerLevel || own <= target) return entries;
  entries << (roles.typeLimited ? MenuEntry::AllowType : MenuEntry::ForbidType)
          << (roles.talkLimited ? MenuEntry::AllowTalk : MenuEntry::ForbidTalk) << MenuEntry::InviteToMic
          << MenuEntry::Kick << MenuEntry::Ban;
  if (own < ChiefManagerLevel) return entries;
  // A role must lie strictly below the user's own, so a chief manager is not offered SetChief. The
  // role the member already holds is skipped too: a member at GuestLevel gets no SetGuest.
  for (const MenuEntry role :
       {MenuEntry::SetVisitor, MenuEntry::SetGuest, MenuEntry::SetMember, MenuEntry::SetManager, MenuEntry::SetChief})
    if (levelOf(role) < own && levelOf(role) != roles.targetLevel) entries << role;
  return entries;
}

QString captionOf(MenuEntry entry) {
  switch (entry) {
    case MenuEntry::Card: return QStringLiteral("查看资料");
    case MenuEntry::PrivateChat: return QStringLiteral("私聊");
    case MenuEntry::AddFriend: return QStringLiteral("加为好友");
    case MenuEntry::RejectText: return QStringLiteral("屏蔽发言");
    case MenuEntry::AllowText: return QStringLiteral("取消屏蔽发言");
    case MenuEntry::ForbidType: return QStringLiteral("禁止打字");
    case MenuEntry::AllowType: return QStringLiteral("允许打字");
    case MenuEntry::ForbidTalk: return QStringLiteral("禁止说话");
    case MenuEntry::AllowTalk: return QStringLiteral("允许说话");
    case MenuEntry::InviteToMic: return QStringLiteral("抱上麦序");
    case MenuEntry::Kick: return QStringLiteral("踢出房间");
    case MenuEntry::Ban: return QStringLiteral("加入黑名单");
    case MenuEntry::SetVisitor: return QStringLiteral("设为游客");
    case MenuEntry::SetGuest: return QStringLiteral("设为嘉宾(VIP)");
    case MenuEntry::SetMember: return QStringLiteral("设为会员(R)");
    case MenuEntry::SetManager: return QStringLiteral("设为管理员(MA)");
    case MenuEntry::SetChief: return QStringLiteral("设为总管(VP)");
  }
  // Reached only by a value outside the enum. With no default above, a compiler that checks enum
  // switches can point out a new entry without a caption.
  return QString();
}

void buildAudienceMenu(QMenu& menu, const QList<MenuEntry>& entries, const std::function<void(MenuEntry)>& chosen) {
  QMenu* roles = nullptr;
  bool managing = false;
  for (const MenuEntry entry : entries) {
    QMenu* into = &menu;
    if (isRole(entry)) {
      // The submenu is made at the first role entry, so a list without roles leaves no empty
      // submenu behind.
      if (roles == nullptr) {
        menu.addSeparator();
        roles = menu.addMenu(QStringLiteral("设置身份"));
      }
      into = roles;
    } else if (!managing && (entry == MenuEntry::ForbidType || entry == MenuEntry::AllowType)) {
      // The typing entry comes first among the managing ones in audienceMenuEntries, so it alone
      // opens their group; moving it there would move the separator as well.
      managing = true;
      menu.addSeparator();
    }
    // The callback and the entry are captured by value, because the action runs after this
    // function and its references are gone.
    into->addAction(captionOf(entry), &menu, [chosen, entry] { chosen(entry); });
  }
}
