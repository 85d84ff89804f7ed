// What the room window does with a member of its lists: the menu by both roles (audience_menu.h)
// and each entry carried out, through AudienceMenuView (limits, roles, the microphone queue,
// rejects, friends) or SharedViewFun (kick, black list). The card and the whisper are the
// window's: they come out as signals. UI thread; made after the agents.
#pragma once

#include "audience_menu.h"
#include "service_records/user_info_datas_def.h"

#include <QObject>

class AudienceMenuView;
class AudiencesView;
class QMenu;

class MemberActions : public QObject {
  Q_OBJECT
 public:
  // The audience list gives the limit and reject lists.
  MemberActions(AudiencesView* audience, QObject* parent = nullptr);

  // The roles the menu on this member goes by.
  MenuRoles rolesFor(quint64 userId);
  // Fills the menu for the member.
  void fill(QMenu& menu, quint64 userId);
  void run(MenuEntry entry, quint64 userId);

 signals:
  void sig_cardWanted(quint64 userId);
  void sig_whisperTo(quint64 userId);

 private:
  AudiencesView* const audience_;
  AudienceMenuView* const menu_;
};
