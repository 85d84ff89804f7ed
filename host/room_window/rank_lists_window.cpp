#include "rank_lists_window.h"

#include "dorvant/thread_check.h"
#include "empty_note.h"
#include "member_row.h"
#include "member_row_delegate.h"
#include "room_list_model.h"
#include "stagery/hot_order_view.h"

#include <QListView>
#include <QStandardItem>

#include <tuple>

RankListsWindow::RankListsWindow(QWidget* parent)
    : QTabWidget(parent),
      ranks_(new HotOrderView(this)),
      anchors_(new RoomListModel(kRankRole, RoomListModel::Order::Ascending, this)),
      rich_(new RoomListModel(kRankRole, RoomListModel::Order::Ascending, this)) {
  setWindowFlag(Qt::Tool);
  setObjectName(QStringLiteral("rankLists"));
  setWindowTitle(QStringLiteral("排行榜"));
  resize(320, 460);
  for (auto [model, name, caption] :
       {std::make_tuple(anchors_, "list_anchorRank", "主播榜"), std::make_tuple(rich_, "list_richRank", "富豪榜")}) {
    auto* list = new QListView(this);
    list->setObjectName(QLatin1String(name));
    list->setModel(model);
    list->setItemDelegate(new MemberRowDelegate(list));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    showWhenEmpty(list, QStringLiteral("榜单暂无数据"));
    addTab(list, QString::fromUtf8(caption));
  }
  connect(ranks_, &HotOrderView::sig_onGetAnchorRank, this, [this](const QList<AnchorRank>& rows) {
    VY_ASSERT_THREAD(thread());
    QList<QStandardItem*> items;
    for (const AnchorRank& anchor : rows) {
      MemberRow row;
      row.userId = anchor.anchorId;
      row.name = nameOrNumber(anchor.nickName, anchor.vyNum);
      row.headPicture = anchor.headerPicId;
      row.value = QStringLiteral("收到 %1").arg(anchor.value);
      items << ownRowItem(row, anchor.rank);
    }
    anchors_->replaceAll(items);
  });
  connect(ranks_, &HotOrderView::sig_onGetRichRank, this, [this](const QList<RichRank>& rows) {
    VY_ASSERT_THREAD(thread());
    QList<QStandardItem*> items;
    for (const RichRank& user : rows) {
      MemberRow row;
      row.userId = user.userId;
      row.name = nameOrNumber(user.nickName, user.vyNum);
      row.headPicture = user.headerPicId;
      row.vipLevel = user.vipLevel;
      row.nobleLevel = user.nobleLevel;
      row.value = QStringLiteral("消费 %1").arg(user.value);
      items << ownRowItem(row, user.rank);
    }
    rich_->replaceAll(items);
  });
}

void RankListsWindow::refresh() {
  ranks_->getAnchorRank();
  ranks_->getRichRank();
  show();
  raise();
}
