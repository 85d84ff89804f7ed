/*
 * Builds the channel page, a foldable panel with two recommendation strips above the channel tree,
 * and passes data between the tree and view_. The constructor lays out the widgets, asks view_ for
 * the lists and connects the signals; answers then arrive in slots that fill the tree, the strips
 * and, for channel records, LocalChannelList. What the user does in the tree comes back as its
 * signals and is handed on to view_, the window manager or the shared signal hub. Applying an
 * answer to the tree does not echo back as a request, because its add and remove methods emit none
 * of the signals connected here.
 */
#include "fronvel/pages/main_channel_widget.h"

#include "fronvel/pages/live_picture.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/pages/main_channel_tree.h"
#include "fronvel/pages/recommend_list_view.h"
#include "glimra/channel_info_window.h"
#include "glimra/window_mgr.h"
#include "paneva/channel_list_view.h"
#include "poolrix/shared_view_fun.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// The 12 px margins at both ends leave room for the 10 px line buttons, and the 4 px radius is
// half the 8 px bar, which rounds the handle's ends. Change these numbers together.
const char* const kTreeStyle =
    "QTreeView{\n\tborder:none;\n}"
    "QScrollBar:vertical{width:8px;margin:12px 0 12px 0;background:transparent;}"
    "QScrollBar:vertical:hover{background:rgb(209, 209, 209);border-radius:4px;}"
    "QScrollBar::handle:vertical{background:rgb(192,195,199);border-radius:4px;min-height:40px;}"
    "QScrollBar::handle:vertical:hover{background:rgb(107,109,111);}"
    "QScrollBar::add-line:vertical{height:10px;background:transparent;subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical{height:10px;background:transparent;subcontrol-position:top;}"
    "QScrollBar::up-arrow:vertical{width:10px;height:5px;"
    "image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_up.png);}"
    "QScrollBar::down-arrow:vertical{width:10px;height:5px;"
    "image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_down.png);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar:horizontal{height:8px;margin:0 12px 0 12px;background:transparent;}"
    "QScrollBar:horizontal:hover{background:rgb(209, 209, 209);border-radius:4px;}"
    "QScrollBar::handle:horizontal{background:rgb(192,195,199);border-radius:4px;min-width:40px;}"
    "QScrollBar::handle:horizontal:hover{background:rgb(107,109,111);}"
    "QScrollBar::add-line:horizontal{width:10px;background:transparent;subcontrol-position:right;}"
    "QScrollBar::sub-line:horizontal{width:10px;background:transparent;subcontrol-position:left;}"
    "QScrollBar::left-arrow:horizontal{width:5px;height:10px;"
    "image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_left.png);}"
    "QScrollBar::right-arrow:horizontal{width:5px;height:10px;"
    "image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_right.png);}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}";

QLabel* stripTitle(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setStyleSheet(QStringLiteral("color:#454545; font: 12px \"微软雅黑\";"));
  return label;
}

// Makes one recommendation list. Its fixed 70 px counts towards the 170 px of showWidget: two
// lists take 140 and leave 30 for the two titles.
RecommendListView* strip(const char* name, QWidget* parent) {
  auto* view = new RecommendListView(parent);
  view->setObjectName(QLatin1String(name));
  view->setFixedHeight(70);
  view->setStyleSheet(QStringLiteral("QListView{\n\tborder:none;\n}"));
  view->setLineWidth(0);
  return view;
}

}  // namespace

MainChannelWidget::MainChannelWidget(QWidget* parent) : QWidget(parent) {
  // The order matters: init uses the widgets made by setupUi and sends its requests through view_.
  setupUi();
  view_ = new ChannelListView();
  init();
  // init has hidden the strips, and the first answers show them through unfold(), which leaves the
  // arrow alone. Turned once here, the arrow is back at its original picture after the press that
  // folds the panel again.
  turnExpander();
  // setupUi gave the panel its unfolded height; with the strips hidden it has to shrink as well.
  widget->setFixedHeight(kFoldedHeight);
}

// view_ is created without a parent, so it has to be released here. deleteLater leaves the
// deletion to the event loop, after any call still running in it.
MainChannelWidget::~MainChannelWidget() { view_->deleteLater(); }

void MainChannelWidget::setupUi() {
  setObjectName(QStringLiteral("MainChannelWidget"));
  setWindowTitle(QStringLiteral("MainChannelWidget"));
  resize(374, 343);
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);

  widget = new QWidget(this);
  widget->setObjectName(QStringLiteral("widget"));
  // The three parts stack without spacing or margins: 40 + 170 + 9 = 219 px unfolded, and 40 + 9 =
  // 49 px with showWidget hidden. After changing a part's height, check both height constants
  // against these sums.
  widget->setFixedHeight(kUnfoldedHeight);
  auto* panel = new QVBoxLayout(widget);
  panel->setSpacing(0);
  panel->setContentsMargins(0, 0, 0, 0);

  auto* widget_2 = new QWidget(widget);
  widget_2->setObjectName(QStringLiteral("widget_2"));
  widget_2->setFixedHeight(40);
  auto* liveRow = new QHBoxLayout(widget_2);
  liveRow->setSpacing(0);
  liveRow->setContentsMargins(0, 0, 0, 0);
  showLabel = new LivePicture(QStringLiteral(":/mainbody/Resources/mainbody/ChanelLive.gif"), widget_2);
  showLabel->setObjectName(QStringLiteral("showLabel"));
  showLabel->setFixedHeight(40);
  // The expanding spacers on both sides keep the picture in the middle of the row.
  liveRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  liveRow->addWidget(showLabel);
  liveRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  showWidget = new QWidget(widget);
  showWidget->setObjectName(QStringLiteral("showWidget"));
  showWidget->setFixedHeight(170);
  showWidget->setAttribute(Qt::WA_StyledBackground);
  // Without a selector the colour also applies to the child widgets, so titles and lists share the
  // background.
  showWidget->setStyleSheet(QStringLiteral("background-color:#FFF9FC;"));
  auto* strips = new QVBoxLayout(showWidget);
  strips->setSpacing(0);
  strips->setContentsMargins(0, 0, 0, 0);
  movieListView = strip("movieListView", showWidget);
  liveShowListView = strip("liveShowListView", showWidget);
  strips->addWidget(stripTitle(QStringLiteral("   Vy视频"), "label", showWidget));
  strips->addWidget(movieListView);
  strips->addWidget(stripTitle(QStringLiteral("   Dude"), "label_2", showWidget));
  strips->addWidget(liveShowListView);

  expandWidget = new QWidget(widget);
  expandWidget->setObjectName(QStringLiteral("expandWidget"));
  expandWidget->setFixedHeight(9);
  expandWidget->setAttribute(Qt::WA_StyledBackground);
  // The selector limits the image to this widget; without it the arrow label inside would get the
  // border image too.
  expandWidget->setStyleSheet(
      QStringLiteral("QWidget#expandWidget{border-image:url(:/mainbody/Resources/mainbody/expandBackground.png);}"));
  auto* expandRow = new QHBoxLayout(expandWidget);
  expandRow->setSpacing(0);
  expandRow->setContentsMargins(0, 0, 0, 0);
  expandLabel = new QLabel(expandWidget);
  expandLabel->setObjectName(QStringLiteral("expandLabel"));
  expandLabel->setFixedSize(7, 7);
  expandLabel->setPixmap(QPixmap(QStringLiteral(":/mainbody/Resources/mainbody/expandDown.png")));
  expandRow->addWidget(expandLabel);

  panel->addWidget(widget_2);
  panel->addWidget(showWidget);
  panel->addWidget(expandWidget);

  channelTreeView = new MainChannelTree(this);
  channelTreeView->setObjectName(QStringLiteral("channelTreeView"));
  channelTreeView->setStyleSheet(QLatin1String(kTreeStyle));
  // The panel's height is fixed, so the tree takes whatever is left and grows or shrinks as the
  // panel folds.
  verticalLayout->addWidget(widget);
  verticalLayout->addWidget(channelTreeView);
}

// Sends the first requests and then connects. An answer is heard only if it is emitted after
// initConnect has run, that is, once these request calls have returned.
void MainChannelWidget::init() {
  // The picture and the bar have no click signal connected here; their presses are caught in
  // eventFilter instead.
  showLabel->installEventFilter(this);
  expandWidget->installEventFilter(this);
  addMyChannelList();
  addMycollctionList();
  addRecentVisitList();
  // Hidden until an answer for one of the strips calls unfold().
  showWidget->hide();
  getMovieDemand();
  getLiveRecommend();
  initConnect();
}

// Wires three sources: answers from view_, the user's actions from the tree, and events from the
// shared hub. It is meant to run once, as these are plain connections and a second run would call
// each slot twice per signal.
void MainChannelWidget::initConnect() {
  ChannelListView* v = view_;
  connect(v, &ChannelListView::sig_onGetMyChanlList, this, &MainChannelWidget::slot_onGetMyChanlList);
  connect(v, &ChannelListView::sig_onGetFavsChnlList, this, &MainChannelWidget::slot_onGetFavsChnlList);
  connect(v, &ChannelListView::sig_onGetRecentChnlList, this, &MainChannelWidget::slot_onGetRecentChnlList);
  connect(v, &ChannelListView::sig_onGetMovieDemand, this, &MainChannelWidget::slot_onGetMovieDemand);
  connect(v, &ChannelListView::sig_onGetLiveRecommend, this, &MainChannelWidget::slot_onGetLiveRecommend);
  connect(v, &ChannelListView::sig_updateVest, this, &MainChannelWidget::slot_updateVest);
  connect(v, &ChannelListView::sig_addRecentVisit, this, &MainChannelWidget::slot_addRecentVisit);
  connect(v, &ChannelListView::sig_addCollectCurChannel, this, &MainChannelWidget::slot_addCollectCurChannel);
  connect(v, &ChannelListView::sig_removeCollectCurChannel, this, &MainChannelWidget::slot_removeCollectCurChannel);
  connect(v, &ChannelListView::sig_onGetChannelInfo, this, &MainChannelWidget::slot_onGetChannelInfo);
  connect(v, &ChannelListView::sig_addMyChannel, this, &MainChannelWidget::slot_addMyChannel);
  MainChannelTree* t = channelTreeView;
  connect(t, &MainChannelTree::sig_clearRecentVisit, this, &MainChannelWidget::slot_clearRecentVisit);
  connect(t, &MainChannelTree::sig_enterChannel, this, &MainChannelWidget::slot_enterChannel);
  connect(t, &MainChannelTree::sig_searchChannelInfor, this, &MainChannelWidget::slot_searchChannelInfor);
  connect(t, &MainChannelTree::sig_modifyMyChannelRemarkName, this, &MainChannelWidget::slot_modifyMyChannelRemarkName);
  connect(t, &MainChannelTree::sig_modifyCollectRemarkName, this, &MainChannelWidget::slot_modifyCollectRemarkName);
  connect(t, &MainChannelTree::sig_removeCollect, this, &MainChannelWidget::slot_removeCollect);
  connect(t, &MainChannelTree::sig_addCollect, this, &MainChannelWidget::slot_addCollect);
  connect(t, &MainChannelTree::sig_removeRecentVisit, this, &MainChannelWidget::slot_removeRecentVisit);
  connect(t, &MainChannelTree::sig_addCreateChannel, this, &MainChannelWidget::slot_addCreateChannel);
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::sig_enterChannelSuccessed, this, &MainChannelWidget::slot_enterChannelSuccessed);
  connect(hub, &SharedViewSigSender::sig_removeMyChannel, this, &MainChannelWidget::slot_removeMyChannel);
}

void MainChannelWidget::addMyChannelList() {
  if (view_ != nullptr) view_->getMyChannelList();
}

void MainChannelWidget::addMycollctionList() {
  if (view_ != nullptr) view_->getCollectList();
}

void MainChannelWidget::addRecentVisitList() {
  if (view_ != nullptr) view_->getRecentVistList();
}

void MainChannelWidget::getMovieDemand() {
  if (view_ != nullptr) view_->getMovieDemand();
}

void MainChannelWidget::getLiveRecommend() {
  if (view_ != nullptr) view_->getLiveRecommend();
}

// Asks for the explicit hidden flag rather than isVisible(), which is also false while the page
// itself is not on screen.
bool MainChannelWidget::isUnfolded() const { return !showWidget->isHidden(); }

// Turns a room's record into a tree row, matching its generically named fields to the row's own.
// The vest level comes from the caller; it matters for the user's own channels, where 0 makes the
// tree remove the row.
CHANLLISTCELLINFO MainChannelWidget::rowOf(const CHANNEL_INFO& channel, int vestLevel) {
  CHANLLISTCELLINFO row;
  row.vestLevel = vestLevel;
  row.channelId = channel.channelId;
  row.shortId = int(channel.ownerNumber);  // the room agent keeps the short number there
  row.channelName = channel.channelName;
  row.headerPicId = channel.headerPicId;
  row.iconId = channel.int2;
  row.onlineCount = channel.int1;
  row.remark = channel.text5;
  row.isFavourite = channel.flag1;
  return row;
}

// --- The panel --------------------------------------------------------------------------------------

void MainChannelWidget::turnExpander() {
  const QPixmap turned =
      expandLabel->pixmap(Qt::ReturnByValue).transformed(QTransform().rotate(180), Qt::SmoothTransformation);
  expandLabel->setPixmap(turned);
}

// Undoes both halves of folding, the hidden strips and the reduced height. Calling it on an
// unfolded panel changes nothing, so both strips' answers may do so.
void MainChannelWidget::unfold() {
  showWidget->show();
  widget->setFixedHeight(kUnfoldedHeight);
}

bool MainChannelWidget::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, because only a mouse event may be read as QMouseEvent.
  const bool leftPress =
      event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (watched == showLabel) {
    if (leftPress) SharedViewFun::instance()->openHall();
  } else if (watched == expandWidget && leftPress) {
    turnExpander();
    // Still the state before this press, since turnExpander touches only the arrow.
    if (isUnfolded()) {
      showWidget->hide();
      widget->setFixedHeight(kFoldedHeight);
    } else {
      unfold();
      // Each unfolding asks for both strips again. The old entries stay on show until the answers
      // replace them.
      getMovieDemand();
      getLiveRecommend();
    }
  }
  // The press is not swallowed here; the base class decides, and the watched widget normally still
  // gets it.
  return QWidget::eventFilter(watched, event);
}

// --- Answers -----------------------------------------------------------------------------------------

void MainChannelWidget::slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList) {
  for (const CHANLLISTCELLINFO& channel : channelList) channelTreeView->addMyChannelItem(channel);
  LocalChannelList::instance()->addChannelList(channelList);
}

void MainChannelWidget::slot_onGetFavsChnlList(QList<CHANLLISTCELLINFO> channelList) {
  for (const CHANLLISTCELLINFO& channel : channelList) channelTreeView->addCollectItem(channel);
  LocalChannelList::instance()->addChannelList(channelList);
}

// Passing false appends new rows in the order of the answer; with true each would be put on top
// and the list would end up reversed.
void MainChannelWidget::slot_onGetRecentChnlList(QList<CHANLLISTCELLINFO> channelList) {
  for (const CHANLLISTCELLINFO& channel : channelList) channelTreeView->addRecentVisitItem(channel, false);
  LocalChannelList::instance()->addChannelList(channelList);
}

void MainChannelWidget::slot_onGetMovieDemand(QList<MovieDemandInfo> movies) {
  // Cleared first because each unfolding brings a new answer, and its entries would otherwise pile
  // up behind the old ones.
  movieListView->clearList();
  for (const MovieDemandInfo& movie : movies) movieListView->addMovieDemand(movie);
  unfold();
}

void MainChannelWidget::slot_onGetLiveRecommend(QList<LiveRecommendInfo> lives) {
  liveShowListView->clearList();
  for (const LiveRecommendInfo& live : lives) liveShowListView->addLiveRecommend(live);
  unfold();
}

// A vest of 0 takes the channel out of the user's own section; another value adds the row or
// updates it in place.
void MainChannelWidget::slot_updateVest(CHANNEL_INFO channelInfo, int vest) {
  channelTreeView->addMyChannelItem(rowOf(channelInfo, vest));
}

// Removed first because adding a known channel would leave its row where it is. With rows A, B, C
// a visit to C leaves A, B and then gives C, A, B.
void MainChannelWidget::visitedFirst(const CHANLLISTCELLINFO& channel) {
  channelTreeView->removeRecentVisitItem(channel.channelId);
  channelTreeView->addRecentVisitItem(channel, true);
}

void MainChannelWidget::slot_addRecentVisit(CHANLLISTCELLINFO channelInfo) {
  channelInfo.vestLevel = -1;
  visitedFirst(channelInfo);
  LocalChannelList::instance()->addChannel(channelInfo);
}

void MainChannelWidget::slot_addCollectCurChannel(CHANNEL_INFO channelInfo) {
  channelTreeView->addCollectItem(rowOf(channelInfo, -1));
}

// Changes the tree only. The user's own removal takes the other way, from the tree's menu through
// slot_removeCollect to view_.
void MainChannelWidget::slot_removeCollectCurChannel(quint64 channelId) {
  channelTreeView->removeCollectItem(channelId);
}

// Only rows that already exist are updated, in whichever sections list the channel; spareInt is
// passed on as the short number.
void MainChannelWidget::slot_onGetChannelInfo(ChannelInfoAndSet channelInfoAndSet) {
  channelTreeView->updateChannelInfo(channelInfoAndSet.channelName, channelInfoAndSet.headerPicId,
                                     channelInfoAndSet.channelId, channelInfoAndSet.spareInt);
}

void MainChannelWidget::slot_addMyChannel(CHANLLISTCELLINFO channelInfo) {
  // Must not be 0, or addMyChannelItem would remove the channel instead of adding it.
  channelInfo.vestLevel = 6;
  channelTreeView->addMyChannelItem(channelInfo);
  LocalChannelList::instance()->addChannel(channelInfo);
}

void MainChannelWidget::slot_updateChannelName(QString channelName, QString picName, quint64 channelId,
                                               int shortChannelId) {
  channelTreeView->updateChannelInfo(channelName, picName, channelId, shortChannelId);
}

// Closes the round trip that slot_enterChannel starts: the recent visits change when the hub
// reports success, not at the double click.
void MainChannelWidget::slot_enterChannelSuccessed(CHANNEL_INFO channelInfo) { visitedFirst(rowOf(channelInfo, -1)); }

void MainChannelWidget::slot_removeMyChannel(quint64 channelId) { channelTreeView->removeMyChannelItem(channelId); }

// --- The tree's asks ------------------------------------------------------------------------------------

void MainChannelWidget::slot_clearRecentVisit() { view_->removeAllRecentChannel(); }

// Only passes the wish on through the shared hub; this page does not open the channel itself.
void MainChannelWidget::slot_enterChannel(quint64 channelId) {
  emit SharedViewSigSender::instance()->sig_openChannel(channelId);
}

void MainChannelWidget::slot_searchChannelInfor(CHANLLISTCELLINFO channelInfo) {
  ChannelInfoWindow* window = WindowMgr::instance()->openChannelInfo(channelInfo.channelId, channelInfo.vestLevel);
  // Without a window there is nothing to connect to, and the request ends here.
  if (window == nullptr) return;
  // The manager may hand back a window that is already connected. The unique connection then keeps
  // one rename from being applied several times.
  connect(window, &ChannelInfoWindow::sig_updateChannelName, this, &MainChannelWidget::slot_updateChannelName,
          Qt::UniqueConnection);
}

void MainChannelWidget::slot_modifyMyChannelRemarkName(quint64 channelId, QString remark) {
  view_->modifyMyChannelRemark(channelId, remark);
}

void MainChannelWidget::slot_modifyCollectRemarkName(quint64 channelId, QString remark) {
  view_->modifyMyCollectRemark(channelId, remark);
}

// The tree has already dropped its row when this arrives, so only the request is left to send; the
// slots for adding a favourite and removing a recent visit work the same way.
void MainChannelWidget::slot_removeCollect(quint64 channelId) { view_->removeCollectChannel(channelId); }

void MainChannelWidget::slot_addCollect(quint64 channelId) { view_->addCollectChannel(channelId); }

void MainChannelWidget::slot_removeRecentVisit(quint64 channelId) { view_->removeRecentChannel(channelId); }

void MainChannelWidget::slot_addCreateChannel(quint64 channelId) { view_->addCreateChannel(channelId); }

CreateChannel::CreateChannel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CreateChannel"));
  setWindowTitle(QStringLiteral("CreateChannel"));
  resize(400, 300);
  // Closing the window deletes it, so it must be created with new, and a plain pointer to it must
  // not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
}
