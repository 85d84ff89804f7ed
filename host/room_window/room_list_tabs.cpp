/*
 * Builds the six tabs, each a list view over its own model, and keeps their titles current. The
 * constructor first fills models_ and lists_ through addList, then lets the feeds connect the room
 * views to the models, and last connects the signals that change titles or call for a repaint.
 * From then on rows change only in the models, and the tabs react to the models' signals and to
 * two counts from the shared hub.
 */
#include "room_list_tabs.h"

#include "dorvant/thread_check.h"
#include "empty_note.h"
#include "gearbin/pixmap_notifier.h"
#include "member_row.h"
#include "member_row_delegate.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_list_feeds.h"
#include "room_list_model.h"
#include "stagery/admin_list_view.h"
#include "stagery/audiences_view.h"
#include "stagery/car_park_list_view.h"
#include "stagery/contribution_list_view.h"
#include "stagery/support_team_list_view.h"
#include "stagery/vip_box_list_view.h"

#include <QContextMenuEvent>
#include <QListView>

RoomListTabs::RoomListTabs(QWidget* parent)
    : QTabWidget(parent),
      audience_(new AudiencesView(this)),
      managers_(new AdminListView(this)),
      carPark_(new CarParkListView(this)),
      contributions_(new ContributionListView(this)),
      supporters_(new SupportTeamListView(this)),
      vipBox_(new VipBoxListView(this)) {
  setObjectName(QStringLiteral("roomListTabs"));
  setDocumentMode(true);
  setUsesScrollButtons(false);
  setStyleSheet(
      QStringLiteral("QTabBar::tab{padding:5px 7px;color:#51607a;font-size:12px;}"
                     "QTabBar::tab:selected{color:#1f2d3d;font-weight:bold;border-bottom:2px solid #2e6db4;}"
                     "QListView{background:#ffffff;border:none;}"));
  using Order = RoomListModel::Order;
  // The addList calls must follow the order of the Tab enum: addTab numbers the pages as they
  // come, while showTitles uses the enum values as page numbers. The role given here is the one
  // each feed must have set on an item before inserting it.
  addList(Audience, "list_audience", new RoomListModel(kKeyRole, Order::Ascending, this),
          QStringLiteral("房间里还没有观众"));
  addList(CarPark, "list_carPark", new RoomListModel(kKeyRole, Order::Ascending, this),
          QStringLiteral("还没有座驾停进来"));
  addList(Managers, "list_managers", new RoomListModel(kKeyRole, Order::Ascending, this),
          QStringLiteral("本房间暂无管理员"));
  addList(Contributions, "list_contribution", new RoomListModel(kRankRole, Order::Ascending, this),
          QString::fromUtf8(kNoContributionsNote));
  // The only descending list: the highest record value stands first.
  addList(Supporters, "list_supportTeam", new RoomListModel(kRecordRole, Order::Descending, this),
          QStringLiteral("主播还没有守护"));
  addList(VipBox, "list_vipBox", new RoomListModel(kRankRole, Order::Ascending, this), QStringLiteral("贵宾席还空着"));
  // The feeds take their models from models_, whose entries are null until addList has run.
  feedAudience(audience_, models_[Audience]);
  feedCarPark(carPark_, models_[CarPark]);
  feedManagers(managers_, models_[Managers]);
  feedContributions(contributions_, models_[Contributions]);
  feedSupporters(supporters_, models_[Supporters]);
  feedVipBox(vipBox_, models_[VipBox]);

  SharedViewSigSender* hub = SharedViewSigSender::instance();
  // The audience and car titles show these reported counts, not the rows held, so a title may
  // differ from the length of its list.
  connect(hub, &SharedViewSigSender::sig_updateAudienceCount, this, [this](int count) {
    VY_ASSERT_THREAD(thread());
    audienceCount_ = count;
    showTitles();
  });
  connect(hub, &SharedViewSigSender::updateCarCount, this, [this](int count) {
    VY_ASSERT_THREAD(thread());
    carCount_ = count;
    showTitles();
  });
  for (RoomListModel* model : models_) {
    // Of the titles, only the managers' one depends on rows; a reset is announced by modelReset
    // alone, without row signals, so it needs its own connection.
    connect(model, &QAbstractItemModel::rowsInserted, this, &RoomListTabs::showTitles);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RoomListTabs::showTitles);
    connect(model, &QAbstractItemModel::modelReset, this, &RoomListTabs::showTitles);
  }
  // A head picture fetched since a row was drawn.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, [this] {
    VY_ASSERT_THREAD(thread());
    for (QListView* list : lists_) list->viewport()->update();
  });
  // addList leaves the titles empty; this sets the first ones, with counts of 0.
  showTitles();
}

// deleteLater has each of these views destroyed by the event loop of its own thread; a plain
// delete here could destroy it while that thread is handling one of its events.
RoomListTabs::~RoomListTabs() {
  // The views on the third view thread go there; the others are children and go with the tabs.
  audience_->deleteLater();
  contributions_->deleteLater();
  supporters_->deleteLater();
  vipBox_->deleteLater();
}

void RoomListTabs::addList(Tab tab, const char* objectName, RoomListModel* model, const QString& emptyNote) {
  auto* list = new QListView(this);
  list->setObjectName(QLatin1String(objectName));
  list->setModel(model);
  // A view does not own its delegate or its model: the delegate is made a child of the list, and
  // the model came in as a child of the tabs.
  list->setItemDelegate(new MemberRowDelegate(list));
  // Lets the list measure one row for all, so the delegate must give every row the same height.
  list->setUniformItemSizes(true);
  list->setMouseTracking(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  showWhenEmpty(list, emptyNote);
  if (tab == Audience || tab == Managers) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates, which is what indexAt expects and why the viewport,
    // not the list, maps it to the screen.
    connect(list, &QListView::customContextMenuRequested, this, [this, list, model](const QPoint& at) {
      VY_ASSERT_THREAD(thread());
      const QModelIndex index = list->indexAt(at);
      // A click below the last row asks for no menu.
      if (!index.isValid()) return;
      list->setCurrentIndex(index);
      // The user's number is passed rather than the item, which may be freed while a menu is open.
      emit sig_memberMenu(memberRowOf(*model->item(index.row())).userId, list->viewport()->mapToGlobal(at));
    });
  }
  models_[tab] = model;
  lists_[tab] = list;
  addTab(list, QString());
}

// Sets all six titles whatever changed, so any of the connected signals can call it.
void RoomListTabs::showTitles() {
  setTabText(Audience, QStringLiteral("观众(%1)").arg(audienceCount_));
  setTabText(CarPark, QStringLiteral("座驾(%1)").arg(carCount_));
  setTabText(Managers, QStringLiteral("管理(%1)").arg(models_[Managers]->rowCount()));
  setTabText(Contributions, QStringLiteral("贡献"));
  setTabText(Supporters, QStringLiteral("守护"));
  setTabText(VipBox, QStringLiteral("贵宾"));
}
