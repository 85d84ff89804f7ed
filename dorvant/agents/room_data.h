// The current room's data, kept by the room agent under its room-data lock.
#pragma once

#include "dorvant/agents/room_agent.h"
#include "dorvant/records/room_callback_records.h"
#include "dorvant/records/room_converted_records.h"
#include "room_rules.h"

#include <QMap>
#include <QPair>

struct RoomAgent::RoomData {
  CHANNEL_INFO channel;
  ANCHOR_INFO anchor;
  QList<qint64> noticeAnchors;
  QMap<int, QString> giftConfig;
  int blackListPage = 0;
  bool inRoom = false;
  room_rules::PermissionTable permissions;
  int writeLimit = 0;
  // A read of the write limit answers with the limit the server had when it took the read; a
  // change pushed or made here while the answer is on its way is newer and must not be undone.
  // So every change is counted, and each unanswered read keeps the count it was sent under.
  quint64 writeLimitChanges = 0;
  QMap<int, quint64> writeLimitReads;  // sequence number -> changes counted when it was sent
  bool heartPermit = true;
  int heartsGiven = 0;
  QMap<quint64, QPair<qint64, qint64>> limitChanges;  // user -> operator type, operator option
  // Pending settings whose answer does not name its user, each under the sequence number of
  // its request, so that every answer applies its own request and no other.
  QMap<int, QPair<quint64, int>> managerChanges;  // user, requested level
  // A user sent out of the room: the reason, and the name the audience list gave when asked
  // (the room's push may take the user off the list before the answer comes).
  struct Removal {
    quint64 userId = 0;
    QString reason;
    QString nickName;
  };
  QMap<int, Removal> banTargets;
  QMap<int, Removal> kickTargets;
  quint64 unionExit = 0;

  void changeWriteLimit(int limit) {
    writeLimit = limit;
    ++writeLimitChanges;
  }
  // Forgets the read answered under `cseq`; true when nothing changed the limit after it was sent,
  // so that its answer is still the room's limit.
  bool takeWriteLimitRead(int cseq) {
    const auto read = writeLimitReads.find(cseq);
    if (read == writeLimitReads.end()) return false;
    const bool current = read.value() == writeLimitChanges;
    writeLimitReads.erase(read);
    return current;
  }

  // Leaving: the room's own data goes, what belongs to the user stays.
  void leave() {
    channel = CHANNEL_INFO();
    anchor = ANCHOR_INFO();
    blackListPage = 0;
    inRoom = false;
    writeLimit = 0;
    writeLimitReads.clear();
    limitChanges.clear();
    managerChanges.clear();
    banTargets.clear();
    kickTargets.clear();
  }
};
