// A strip of picture tiles on the channel page: shows on demand or recommended live channels,
// one tile per video id and per live channel id (adding one again replaces its record in
// place). Each tile shows its title on one line on a band at its foot, and the whole title, as
// text, in its tip; hovering a tile darkens it; releasing the left button
// on a video opens its link in the browser when it is an http or https address (anything else
// is logged and dropped), on a live tile enters the channel (SharedViewSigSender::
// sig_openChannel). No scroll bars. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/pages/row_pictures.h"
#include "service_records/room_datas_def.h"

#include <QListView>
#include <QMap>
#include <QStyledItemDelegate>

class QStandardItem;
class QStandardItemModel;

class FRONVEL_EXPORT RecommendListView : public QListView {
  Q_OBJECT
 public:
  static constexpr int kMovieRole = Qt::UserRole + 1;  // MovieDemandInfo
  static constexpr int kLiveRole = Qt::UserRole + 2;   // LiveRecommendInfo

  explicit RecommendListView(QWidget* parent = nullptr);

  void initView();
  void addMovieDemand(const MovieDemandInfo& info);
  void addLiveRecommend(const LiveRecommendInfo& info);
  void clearList();
  QStandardItemModel* itemModel() const { return model_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStandardItem* itemFor(QStandardItem* known);

  QStandardItemModel* model_ = nullptr;
  QMap<int, QStandardItem*> movies_;
  QMap<quint64, QStandardItem*> lives_;
};

class FRONVEL_EXPORT RecommendListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit RecommendListDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The tiles' titles are drawn in this font, as wide as this at most.
  static QFont captionFont(QFont base);
  static int captionWidth();

 private:
  mutable RowPictures pictures_;
};
