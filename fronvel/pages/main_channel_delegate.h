// Paints the channel tree's rows: a section as its arrow and name, a channel as its picture,
// the user's vest badge in it (in the edition for her gender), its remark or name, its short
// number (else its id) and its online count, all as text. Hover and selection colours follow
// the skin. UI thread.
#pragma once

#include "fronvel/pages/row_pictures.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QVariant>

struct CHANLLISTCELLINFO;
class CurrentUserInfoView;

class MainChannelDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit MainChannelDelegate(QObject* parent = nullptr);
  ~MainChannelDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QColor selectedColor() const { return selected_; }
  QColor hoverColor() const { return hover_; }

 public slots:
  void slot_skinChanged(QVariant vskindata);

 private:
  void paintRoot(QPainter* painter, const QRect& rect, const QString& name, bool expanded) const;
  void paintChannel(QPainter* painter, const QRect& rect, const CHANLLISTCELLINFO& channel) const;

  QColor selected_{QStringLiteral("#E8D2DD")};
  QColor hover_{QStringLiteral("#E8D2DD")};
  int leftMargin_ = 10;
  CurrentUserInfoView* user_;
  mutable RowPictures pictures_;
};
