// What a row of a room list shows of a member, read from the list item the way its list carries
// it: the audience's and the managers' items hold the member's SHOW_USER_INFO (role 258), the
// supporters' the user id, the intimacy and the nickname (roles 257 to 259), the window's own
// items (rankings, car park, VIP box) a MemberRow itself. Every text is the member's own and is
// drawn as plain text. Any thread.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QMetaType>
#include <QString>
#include <Qt>

class QStandardItem;

// The roles of the room views' list items.
constexpr int kKeyRole = Qt::UserRole + 1;       // the sort key (audience, managers); the user id (supporters)
constexpr int kRecordRole = Qt::UserRole + 2;    // the SHOW_USER_INFO; the intimacy (supporters)
constexpr int kNicknameRole = Qt::UserRole + 3;  // the nickname (supporters)
// The window's own: a MemberRow, and the order of the window's own items.
constexpr int kMemberRowRole = Qt::UserRole + 10;
constexpr int kRankRole = Qt::UserRole + 11;

// The status lamp of a member limited from typing (by a manager, or rejected by the user).
constexpr int kLampLimited = 4;

struct MemberRow {
  quint64 userId = 0;
  QString name;          // the nickname, or the user number when it has none
  QString headPicture;   // its name on the image server, or empty
  QString localPicture;  // a picture of the user's own folders (a car), or empty
  int vipLevel = 0;
  int nobleLevel = 0;
  int manageLevel = 0;
  bool limited = false;  // status lamp 4
  QString value;         // shown at the row's end: a sum, an intimacy, a car
};
Q_DECLARE_METATYPE(MemberRow)

MemberRow memberRowOf(const SHOW_USER_INFO& user);
MemberRow memberRowOf(const QStandardItem& item);
// A name as a row shows it: the nickname, or the user number when it has none.
QString nameOrNumber(const QString& nickname, quint64 number);
// An item of the window's own: the row, numbered `rank` (kRankRole).
QStandardItem* ownRowItem(const MemberRow& row, int rank);
