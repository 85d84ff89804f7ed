// Draws a room list's row (member_row.h): the head picture in a circle, the name as plain text,
// the member's badges (VIP level, noble title, role in the room, a limit) and the row's value at
// its end. Head pictures: a picture of the user's own folders as it is, a head picture's bare
// name from the service's image server (drawn once it is there), else the name's first letter;
// an address a member gave is never fetched. UI thread.
#pragma once

#include <QStyledItemDelegate>

struct MemberRow;

class MemberRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 40;

  explicit MemberRowDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The badges of a row, in the order they are drawn.
  static QStringList badgesOf(const MemberRow& row);
  // The short title of a role in the room, empty for a visitor or a value out of range.
  static QString roleTitle(int manageLevel);
};
