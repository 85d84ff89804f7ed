/*
 * Turns the forms a list item can carry into the one MemberRow a row is drawn from, trying a
 * stored MemberRow, then a SHOW_USER_INFO, then the supporters' roles, and packs rows into items
 * for the window's own lists.
 */
#include "member_row.h"

#include <QStandardItem>

MemberRow memberRowOf(const SHOW_USER_INFO& user) {
  MemberRow row;
  row.userId = user.userId;
  row.name = nameOrNumber(user.nickName, user.vyNum);
  row.headPicture = user.headerPicId;
  row.vipLevel = user.vipLevel;
  row.nobleLevel = user.nobleLevel;
  row.manageLevel = user.manageLevel;
  row.limited = user.extInt4 == kLampLimited;
  return row;
}

QString nameOrNumber(const QString& nickname, quint64 number) {
  // Trimming serves only the test: a nickname of blanks gives the number, while " Ann " keeps its
  // spaces.
  return nickname.trimmed().isEmpty() ? QString::number(number) : nickname;
}

QStandardItem* ownRowItem(const MemberRow& row, int rank) {
  auto* item = new QStandardItem;
  item->setData(QVariant::fromValue(row), kMemberRowRole);
  item->setData(rank, kRankRole);
  return item;
}

MemberRow memberRowOf(const QStandardItem& item) {
  const QVariant own = item.data(kMemberRowRole);
  // The types are compared exactly, since value<MemberRow>() on an item without one would give an
  // empty row instead of letting the next form be tried.
  if (own.userType() == qMetaTypeId<MemberRow>()) return own.value<MemberRow>();
  const QVariant record = item.data(kRecordRole);
  if (record.userType() == qMetaTypeId<SHOW_USER_INFO>()) return memberRowOf(record.value<SHOW_USER_INFO>());
  // A supporter.
  MemberRow row;
  row.userId = item.data(kKeyRole).toULongLong();
  row.name = item.data(kNicknameRole).toString();
  row.value = QStringLiteral("亲密度 %1").arg(record.toUInt());
  return row;
}
