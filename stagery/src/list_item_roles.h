// The data roles and sizes of the room lists' items.
#pragma once

#include <QSize>
#include <Qt>

// The sort key (audience, managers) or the user id (supporters).
constexpr int kSortKeyRole = Qt::UserRole + 1;
constexpr int kUserIdRole = Qt::UserRole + 1;
// The member's SHOW_USER_INFO (audience, managers) or the intimacy value (supporters).
constexpr int kRecordRole = Qt::UserRole + 2;
constexpr int kIntimacyRole = Qt::UserRole + 2;
constexpr int kNicknameRole = Qt::UserRole + 3;

const QSize kAudienceItemSize(423, 22);
const QSize kSupporterItemSize(423, 25);
