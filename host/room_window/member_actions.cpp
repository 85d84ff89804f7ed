/*
 * Ties a member's id to his menu and to the calls that carry out a pick. fill gathers the roles
 * afresh each time, lets audience_menu choose and draw the entries, and has the pick come back to
 * run with the same id. No roles are kept between calls, so each menu reflects the records and
 * limit lists at the time it is filled.
 */
#include "member_actions.h"

#include "poolrix/shared_view_fun.h"
#include "room_people.h"
#include "stagery/audience_menu_view.h"
#include "stagery/audiences_view.h"

#include <QMenu>

namespace {

// How long a kicked member stays out, in seconds.
constexpr int kKickSeconds = 30 * 60;
constexpr int kGiveRole = 1;

}  // namespace

MemberActions::MemberActions(AudiencesView* audience, QObject* parent)
    : QObject(parent), audience_(audience), menu_(new AudienceMenuView(this)) {}

MenuRoles MemberActions::rolesFor(quint64 userId) {
  const SHOW_USER_INFO me = ownRoomRecord();
  const quint64 anchor = roomAnchorId();
  SHOW_USER_INFO target;
  roomRecordOf(userId, target);
  QList<quint64> typeLimited, talkLimited;
  audience_->getLimitWordUsers(typeLimited);
  audience_->getLimitVoiceUsers(talkLimited);
  MenuRoles roles;
  roles.ownLevel = me.manageLevel;
  // An id of 0 stands for no anchor; without the first test, a record whose user id is 0 would get
  // the anchor's rank in a room that has none.
  roles.ownIsAnchor = anchor != 0 && me.userId == anchor;
  roles.targetLevel = target.manageLevel;
  roles.targetIsAnchor = anchor != 0 && userId == anchor;
  roles.self = userId == me.userId;
  roles.typeLimited = typeLimited.contains(userId);
  roles.talkLimited = talkLimited.contains(userId);
  roles.rejected = audience_->isRejectWord(userId);
  roles.friendAlready = !roles.self && menu_->existFriend(userId);
  return roles;
}

void MemberActions::fill(QMenu& menu, quint64 userId) {
  // The id is captured by value, so a pick acts on the member the menu was filled for even if the
  // lists change while it is open. This object must outlive the menu's actions, which call back
  // into it.
  buildAudienceMenu(menu, audienceMenuEntries(rolesFor(userId)),
                    [this, userId](MenuEntry entry) { run(entry, userId); });
}

void MemberActions::run(MenuEntry entry, quint64 userId) {
  switch (entry) {
    case MenuEntry::Card: emit sig_cardWanted(userId); return;
    case MenuEntry::PrivateChat: emit sig_whisperTo(userId); return;
    case MenuEntry::AddFriend: menu_->addFriend(userId); return;
    case MenuEntry::RejectText: menu_->rejectWordMsg(userId); return;
    case MenuEntry::AllowText: menu_->allowWordMsg(userId); return;
    case MenuEntry::ForbidType: menu_->forbidType(userId); return;
    case MenuEntry::AllowType: menu_->allowType(userId); return;
    case MenuEntry::ForbidTalk: menu_->forbidTalk(userId); return;
    case MenuEntry::AllowTalk: menu_->allowTalk(userId); return;
    case MenuEntry::InviteToMic: menu_->addToMicOrder(userId); return;
    case MenuEntry::Kick:
      SharedViewFun::instance()->setKickChannelUser(static_cast<qint64>(userId), kKickSeconds, QString());
      return;
    case MenuEntry::Ban: {
      // The black list call takes the nickname besides the id, so the record is looked up at the
      // time of the pick.
      SHOW_USER_INFO target;
      roomRecordOf(userId, target);
      SharedViewFun::instance()->addUserToBlackList(userId, target.nickName, QString());
      return;
    }
    // Only the five role entries get here, so levelOf gives a real level. A new entry that is not
    // a role needs its own case above, or it would be sent as level -1.
    default: menu_->setChannelManager(userId, levelOf(entry), kGiveRole); return;
  }
}
