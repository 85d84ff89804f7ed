/*
 * Builds a pop-up of three ranking tabs, the first on a model handed in and the other two on
 * models filled here. refresh() asks HotOrderView for both service lists; each answer comes back
 * by signal, is turned into MemberRow items, replaces its model's rows and notes the time.
 * showUpdated() then words the footer for the tab on show, and runs again on each change of tab.
 */
#include "rank_lists_window.h"

#include "dorvant/thread_check.h"
#include "empty_note.h"
#include "member_row.h"
#include "member_row_delegate.h"
#include "room_list_model.h"
#include "room_list_tabs.h"
#include "stagery/hot_order_view.h"

#include <QLabel>
#include <QListView>
#include <QStandardItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QListView* rankList(QAbstractItemModel* model, const char* name, const QString& emptyNote, QWidget* parent) {
  auto* list = new QListView(parent);
  list->setObjectName(QLatin1String(name));
  list->setModel(model);
  // A view doesn't take ownership of its delegate, so the list is made its parent and deletes it.
  list->setItemDelegate(new MemberRowDelegate(list));
  // Holds because MemberRowDelegate gives rows one fixed height; the view may then measure a
  // single item instead of each one.
  list->setUniformItemSizes(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  showWhenEmpty(list, emptyNote);
  return list;
}

}  // namespace

RankListsWindow::RankListsWindow(QAbstractItemModel* roomRanking, QWidget* parent)
    : RoomPopup(QStringLiteral("排行榜"), parent),
      ranks_(new HotOrderView(this)),
      tabs_(new QTabWidget(this)),
      updated_(new QLabel(this)),
      anchors_(new RoomListModel(kRankRole, RoomListModel::Order::Ascending, this)),
      rich_(new RoomListModel(kRankRole, RoomListModel::Order::Ascending, this)) {
  setObjectName(QStringLiteral("rankLists"));
  resize(320, 500);
  tabs_->setObjectName(QStringLiteral("rankTabs"));
  tabs_->setDocumentMode(true);
  tabs_->addTab(rankList(roomRanking, "list_roomRank", QString::fromUtf8(kNoContributionsNote), tabs_),
                QStringLiteral("本房贡献"));
  tabs_->addTab(rankList(anchors_, "list_anchorRank", QStringLiteral("榜单暂无数据"), tabs_), QStringLiteral("主播榜"));
  tabs_->addTab(rankList(rich_, "list_richRank", QStringLiteral("榜单暂无数据"), tabs_), QStringLiteral("富豪榜"));
  updated_->setObjectName(QStringLiteral("lbl_rankUpdated"));
  updated_->setTextFormat(Qt::PlainText);
  updated_->setStyleSheet(
      QStringLiteral("color:#7a8699;font-size:12px;padding:5px 10px;border-top:1px solid #e4e9f2;"));
  body()->addWidget(tabs_, 1);
  body()->addWidget(updated_);
  connect(tabs_, &QTabWidget::currentChanged, this, &RankListsWindow::showUpdated);
  // The first tab became current before the connect above, so the footer is filled once by hand.
  showUpdated();

  connect(ranks_, &HotOrderView::sig_onGetAnchorRank, this, [this](const QList<AnchorRank>& rows) {
    VY_ASSERT_THREAD(thread());
    QList<QStandardItem*> items;
    for (const AnchorRank& anchor : rows) {
      MemberRow row;
      row.userId = anchor.anchorId;
      row.name = nameOrNumber(anchor.nickName, anchor.vyNum);
      row.headPicture = anchor.headerPicId;
      row.value = QStringLiteral("收到 %1").arg(anchor.value);
      // The rank is the number the service sent, not the place in the answer; it goes under
      // kRankRole, the role the model was given and the delegate draws.
      items << ownRowItem(row, anchor.rank);
    }
    anchors_->replaceAll(items);
    // Set before showUpdated(), which reads it; an empty answer gets its time as well.
    anchorsAnswered_ = QTime::currentTime();
    showUpdated();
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
    richAnswered_ = QTime::currentTime();
    showUpdated();
  });
}

void RankListsWindow::refresh(const QWidget* column) {
  // Nothing is cleared first: the earlier rows and times stay until each answer comes.
  ranks_->getAnchorRank();
  ranks_->getRichRank();
  open(column);
}

void RankListsWindow::showUpdated() {
  // The indexes tested here follow the order of the addTab calls in the constructor, so the two
  // have to change together.
  if (tabs_->currentIndex() == 0) return updated_->setText(QStringLiteral("本房贡献随送礼即时更新"));
  const QTime answered = tabs_->currentIndex() == 1 ? anchorsAnswered_ : richAnswered_;
  updated_->setText(answered.isValid()
                        ? QStringLiteral("全站榜单 · 更新于 ") + answered.toString(QStringLiteral("HH:mm:ss"))
                        : QStringLiteral("全站榜单 · 打开时更新"));
}
