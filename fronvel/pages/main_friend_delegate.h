// Paints the friend tree's rows: a branch as its arrow and "name(online/total)", a friend as
// his head, the default one while he has none at hand (grey when not online, with a badge when away, busy or in game),
// his name (the remark first) and his signature, all as text. Hover and selection colours follow the skin. UI thread.
#pragma once

#include "fronvel/pages/row_pictures.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QVariant>

struct FriendRootInfo;
struct FriendSelfInfo;

class MainFriendDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit MainFriendDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QColor selectedColor() const { return selected_; }
  QColor friendHoverColor() const { return friendHover_; }
  QColor crowHoverColor() const { return crowHover_; }

 public slots:
  void slot_skinChanged(QVariant vskindata);

 private:
  void paintCrow(QPainter* painter, const QRect& rect, const FriendRootInfo& crow, bool expanded) const;
  void paintFriend(QPainter* painter, const QRect& rect, const FriendSelfInfo& info) const;

  QColor selected_{QStringLiteral("#E8D2DD")};
  QColor friendHover_{QStringLiteral("#E8D2DD")};
  QColor crowHover_{QStringLiteral("#D4A3BE")};
  mutable RowPictures pictures_;
};
