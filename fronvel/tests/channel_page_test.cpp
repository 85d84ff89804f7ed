// The channel page and its tree over the facade's agents (the view rig) and the HTTP stand-in's
// channel store: the three sections and their menus, the page's 22 connections, the remark
// dialog's subject, favourites, recent visits and the recommendation panel.
#include "fronvel/pages/main_channel_widget.h"

#include "centred_on.h"
#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/live_picture.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/pages/main_channel_tree.h"
#include "fronvel/pages/recommend_list_view.h"
#include "glimra/channel_info_window.h"
#include "hall_view_test.h"
#include "page_test_support.h"
#include "paneva/channel_list_view.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <functional>

namespace {

using namespace hall_test;
using namespace page_test;

// The fixture puts kClub in both the own and the favourite section, and kStage and kHall in the
// recent visits alone. A check that one section changed and another did not needs a channel in two
// of them, which is kClub.
constexpr quint64 kStage = 80001;
constexpr quint64 kClub = 80002;
constexpr quint64 kHall = 80003;

// Hidden windows are passed over, so a dialog that exists but is closed does not count. The result
// is null when none is visible, so test it before use.
template <typename Window>
Window* shown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(top); window != nullptr && window->isVisible()) return window;
  return nullptr;
}

// The short number is the last three digits of the id, so kClub (80002) gets 2 here and not the
// 802 the store holds. The default vest of -1 stands for a row that carries no vest.
CHANLLISTCELLINFO row(quint64 id, const QString& name, int vest = -1, const QString& remark = QString()) {
  CHANLLISTCELLINFO info;
  info.channelId = id;
  info.shortId = int(id % 1000);
  info.channelName = name;
  info.vestLevel = vest;
  info.remark = remark;
  return info;
}

// The lines of the local channel index's entries holding the text.
QStringList indexed(const QString& text) {
  // A line is the channel name with its number in brackets, such as "Club renamed(55)", so
  // comparing lines checks the name and the number together.
  QList<SearchInfo> rows;
  LocalChannelList::instance()->search(text, rows);
  QStringList lines;
  for (const SearchInfo& info : rows) lines << info.text;
  return lines;
}

// The owner number 7 and int1 of 12 are marks to look for later: the "vest 2" case expects them
// back as the row's short number and online count.
CHANNEL_INFO channelRecord(quint64 id, const QString& name) {
  CHANNEL_INFO info;
  info.channelId = id;
  info.ownerNumber = 7;
  info.channelName = name;
  info.int1 = 12;
  return info;
}

// Fixture whose store is filled before any page exists, while the page itself waits for the first
// call of page(). A test can therefore still change the store in its first lines and have the page
// load the changed data.
class ChannelPageTest : public HallViewTest {
 protected:
  ChannelPageTest() {
    devserver::ChannelStore& store = rig_.http().channels();
    store.putChannel({kStage, 801, "Alice's stage", "", "Alice", 30, true});
    store.putChannel({kClub, 802, "Night club", "", "Bob", 4, false});
    store.putChannel({kHall, 0, "Hall", "", "Carol", 0, false});
    store.setOwnChannels(rig_.userId(), {kClub});
    store.setFavourites(rig_.userId(), {kClub});
    store.setRecent(rig_.userId(), {kStage, kHall});
    store.setRecommendations({{kStage, 10001, "Live now", "", 30}, {kClub, 10002, "Dance", "", 4}});
    store.setMovies(
        {{1, "First show", "", "http://video.vy.test/1"}, {2, "Second show", "", "https://video.vy.test/2"}});
    // The result is dropped on purpose: calls made during the set-up must not turn up among those
    // a test reads later.
    GlimraCalls::take();
  }

  // The page, made once the test set up the store, with its three lists in.
  MainChannelWidget& page() {
    // Later calls return the same page, so a test may use page() freely as an accessor. The wait
    // is for seven rows: three section rows, one own channel, one favourite and two recent visits.
    // It is an EXPECT because ASSERT cannot be used in a function that returns a value.
    if (!page_) {
      page_ = std::make_unique<MainChannelWidget>();
      page_->setGeometry(240, 0, 320, 600);  // a dialog is centred on it whole
      page_->show();
      EXPECT_TRUE(waitUntil([&] { return channelRows(tree()).size() == 7; })) << channelRows(tree()).join("|");
    }
    return *page_;
  }
  // This dereferences page_ without making it, so page() has to run first in each test that uses
  // the tree or the row helpers below.
  MainChannelTree& tree() { return *page_->tree(); }
  QModelIndex rowOf(const QString& text) { return pages::rowShowing(&tree(), text); }
  // The rows of one section, by name.
  QModelIndex rowIn(const QString& section, quint64 channelId) {
    // A name other than the first two falls through to the recent visits, so a misspelt section is
    // searched there without an error.
    QStandardItem* root = tree().itemModel()->item(section == "我的频道" ? 0 : section == "我的收藏" ? 1 : 2);
    for (int i = 0; i < root->rowCount(); ++i)
      if (root->child(i)->data(MainChannelTree::kRecordRole).value<CHANLLISTCELLINFO>().channelId == channelId) {
        // Finding a row also unfolds its section, because a row under a collapsed parent has no
        // place in the viewport for a menu or a click to land on. Tests that check folding must
        // allow for this side effect.
        tree().expand(root->index());
        return root->child(i)->index();
      }
    // An invalid index is the answer for a channel the section does not hold; tests use it to
    // prove a removal.
    return QModelIndex();
  }
  // Counts all requests seen for the path since the rig started, those of the page's own loading
  // included. Take a baseline first where the page may already have asked.
  size_t asked(const std::string& path) { return rig_.http().queries(path).size(); }
  bool waitAsked(const std::string& path, size_t count) {
    return waitUntil([&] { return asked(path) >= count; });
  }
  // An empty string comes back both when nothing was asked and when the last request lacks the
  // key, so wait with waitAsked before reading a value.
  QString lastAsked(const std::string& path, const char* key) {
    const auto all = rig_.http().queries(path);
    if (all.empty()) return QString();
    auto value = all.back().find(key);
    return value == all.back().end() ? QString() : QString::fromStdString(value->second);
  }

  // As a member of the derived fixture, the page is destroyed before the members of the base
  // classes.
  std::unique_ptr<MainChannelWidget> page_;
};

TEST_F(ChannelPageTest, ThreeSectionsHoldTheListsAndOfferTheirMenus) {
  page();
  EXPECT_EQ(channelRows(tree()), QStringList({"我的频道", "  80002 Night club", "我的收藏", "  80002 Night club",
                                              "最近访问", "  80001 Alice's stage", "  80003 Hall"}));
  QList<SearchInfo> indexed;
  // The page shows four channel rows, but kClub stands in two sections, so three different
  // channels are left for the index.
  LocalChannelList::instance()->search("#", indexed);
  EXPECT_EQ(indexed.size(), 3) << "each channel once in the index";

  const struct {
    const char* section;
    quint64 channel;  // 0: the section's own row
    QStringList entries;
  } cases[] = {
      {"我的频道", kClub, {"进入频道", "频道信息", "修改备注"}},
      {"我的收藏", kClub, {"进入频道", "频道信息", "修改备注", "取消收藏"}},
      {"最近访问", kStage, {"进入频道", "频道信息", "加入收藏", "从最近访问列表中移除"}},
      {"我的频道", 0, {"创建频道", "查找频道"}},
      {"我的收藏", 0, {"创建频道", "查找频道"}},
      {"最近访问", 0, {"创建频道", "查找频道", "清空最近访问频道"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf8(c.section) + " " + QString::number(c.channel));
    // Made without an entry to pick, so the menu's texts are recorded and nothing is triggered. A
    // new one for each case keeps the texts of the previous menu out of the comparison.
    MenuChoice menu;
    contextMenuOn(tree(),
                  c.channel ? rowIn(QString::fromUtf8(c.section), c.channel) : rowOf(QString::fromUtf8(c.section)));
    EXPECT_EQ(menu.offered(), c.entries);
  }
  MenuChoice none;
  // Five pixels above the bottom edge of the viewport lies under the last row, where no index
  // exists.
  contextMenuAt(tree(), QPoint(10, tree().viewport()->height() - 5));
  EXPECT_TRUE(none.offered().isEmpty()) << "no menu below the rows";

  MenuChoice find("查找频道");
  contextMenuOn(tree(), rowOf("我的频道"));
  EXPECT_EQ(glimraCalls("QSearchChanel"),
            QStringList({"QSearchChanel::instance http://127.0.0.1:8090/live/Indexroom/searchchannenl_info"}));
}

// The cases share one page and run in table order, and later ones build on earlier ones: "vest 0"
// takes kClub out of the own list and "vest 2" puts it back, and the last case removes the kNew
// row that the first one added. Moving or dropping a case can break others.
TEST_F(ChannelPageTest, TheTwentyTwoConnections) {
  page();
  ChannelListView* view = page().view();
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  QSignalSpy opened(hub, &SharedViewSigSender::sig_openChannel);
  // Loading the page has already used this path, so the clear and remove cases count from here, as
  // history + 1 and history + 2. The remark path has no earlier use and is counted from zero.
  const size_t history = asked("/live/channel/history");  // the recent visits' list
  struct Case {
    const char* signal;
    std::function<void()> emitIt;
    std::function<void()> check;
  };
  const quint64 kNew = 80010;
  const Case cases[] = {
      {"view: own list", [&] { emit view->sig_onGetMyChanlList({row(kNew, "Own new", 3)}); },
       [&] {
         EXPECT_TRUE(rowIn("我的频道", kNew).isValid());
         EXPECT_FALSE(indexed("Own new").isEmpty());
       }},
      {"view: favourites", [&] { emit view->sig_onGetFavsChnlList({row(kNew + 1, "Fav new")}); },
       [&] { EXPECT_TRUE(rowIn("我的收藏", kNew + 1).isValid()); }},
      {"view: recent", [&] { emit view->sig_onGetRecentChnlList({row(kNew + 2, "Recent new")}); },
       [&] { EXPECT_EQ(tree().itemModel()->item(2)->rowCount(), 3) << "appended"; }},
      {"view: shows", [&] { emit view->sig_onGetMovieDemand({}); },
       [&] { EXPECT_EQ(page().findChild<RecommendListView*>("movieListView")->itemModel()->rowCount(), 0); }},
      {"view: live",
       [&] {
         emit view->sig_onGetLiveRecommend({LiveRecommendInfo{kStage, 1, "x", "", 1}});
       },
       [&] { EXPECT_EQ(page().findChild<RecommendListView*>("liveShowListView")->itemModel()->rowCount(), 1); }},
      {"view: vest 0", [&] { emit view->sig_updateVest(channelRecord(kClub, "Night club"), 0); },
       [&] { EXPECT_FALSE(rowIn("我的频道", kClub).isValid()); }},
      {"view: vest 2", [&] { emit view->sig_updateVest(channelRecord(kClub, "Night club"), 2); },
       [&] {
         CHANLLISTCELLINFO info;
         bool found = false;
         tree().getMyChannelInfo(kClub, info, found);
         // The row that vest 0 removed is back, built from the record: short number 7 from
         // ownerNumber and online count 12 from int1.
         EXPECT_TRUE(found && info.vestLevel == 2 && info.shortId == 7 && info.onlineCount == 12);
       }},
      {"view: recent visit", [&] { emit view->sig_addRecentVisit(row(kHall, "Hall", 4)); },
       [&] {
         // Hall was the second recent visit, after Alice's stage; visiting it again moves it to
         // the top instead of adding another row.
         EXPECT_EQ(pages::rowText(tree().itemModel()->item(2)->child(0)->index()), "Hall");
         CHANLLISTCELLINFO info;
         bool found = false;
         tree().getRecentVisitInfo(kHall, info, found);
         // The signal carried vest 4, yet the row holds -1: a recent visit does not keep a vest.
         EXPECT_EQ(info.vestLevel, -1);
       }},
      {"view: favourite made elsewhere",
       [&] { emit view->sig_addCollectCurChannel(channelRecord(kStage, "Alice's stage")); },
       [&] { EXPECT_TRUE(rowIn("我的收藏", kStage).isValid()); }},
      {"view: favourite dropped elsewhere", [&] { emit view->sig_removeCollectCurChannel(kStage); },
       [&] { EXPECT_FALSE(rowIn("我的收藏", kStage).isValid()); }},
      {"view: channel information",
       [&] {
         ChannelInfoAndSet info;
         info.channelId = kClub;
         info.channelName = "Club renamed";
         // This value becomes the channel's number, which is why the index line below ends in
         // (55).
         info.spareInt = 55;
         emit view->sig_onGetChannelInfo(info);
       },
       [&] {
         EXPECT_EQ(pages::rowText(rowIn("我的收藏", kClub)), "Club renamed");
         EXPECT_EQ(indexed("Club renamed"), QStringList({"Club renamed(55)"}));
       }},
      {"view: created", [&] { emit view->sig_addMyChannel(row(kNew + 3, "Created")); },
       [&] {
         CHANLLISTCELLINFO info;
         bool found = false;
         tree().getMyChannelInfo(kNew + 3, info, found);
         // The row was sent with the default vest of -1, so the 6 is set on the way into the own
         // list: whoever creates a channel gets that level.
         EXPECT_TRUE(found && info.vestLevel == 6);
         EXPECT_FALSE(indexed("Created").isEmpty());
       }},
      {"tree: clear recent", [&] { emit tree().sig_clearRecentVisit(); },
       [&] {
         ASSERT_TRUE(waitAsked("/live/channel/history", history + 1));
         EXPECT_EQ(lastAsked("/live/channel/history", "op"), "clear");
       }},
      {"tree: enter", [&] { emit tree().sig_enterChannel(kStage); },
       [&] {
         // A failed ASSERT in one of these lambdas leaves the lambda and not the test, so it
         // protects the at(0) below while the remaining cases still run.
         ASSERT_EQ(opened.count(), 1);
         EXPECT_EQ(opened.at(0).at(0).toULongLong(), kStage);
       }},
      {"tree: information", [&] { emit tree().sig_searchChannelInfor(row(kClub, "Club renamed", 3)); },
       [&] { EXPECT_EQ(glimraCalls("WindowMgr"), QStringList({"WindowMgr::openChannelInfo 80002 3"})); }},
      {"tree: own remark", [&] { emit tree().sig_modifyMyChannelRemarkName(kClub, "mine"); },
       [&] {
         ASSERT_TRUE(waitAsked("/live/channel/modifyRemark", 1));
         EXPECT_EQ(lastAsked("/live/channel/modifyRemark", "remark"), "mine");
       }},
      {"tree: favourite remark", [&] { emit tree().sig_modifyCollectRemarkName(kClub, "fav"); },
       [&] {
         // The own remark made the first request on this path. Waiting for the second keeps
         // lastAsked from reading "mine" again.
         ASSERT_TRUE(waitAsked("/live/channel/modifyRemark", 2));
         EXPECT_EQ(lastAsked("/live/channel/modifyRemark", "remark"), "fav");
       }},
      {"tree: drop favourite", [&] { emit tree().sig_removeCollect(kClub); },
       [&] { ASSERT_TRUE(waitUntil([&] { return !rig_.http().channels().isFavourite(rig_.userId(), kClub); })); }},
      {"tree: add favourite", [&] { emit tree().sig_addCollect(kHall); },
       [&] { ASSERT_TRUE(waitUntil([&] { return rig_.http().channels().isFavourite(rig_.userId(), kHall); })); }},
      {"tree: drop recent", [&] { emit tree().sig_removeRecentVisit(kStage); },
       [&] {
         ASSERT_TRUE(waitAsked("/live/channel/history", history + 2));
         EXPECT_EQ(lastAsked("/live/channel/history", "op"), "remove");
       }},
      {"tree: created", [&] { emit tree().sig_addCreateChannel(kHall); },
       [&] {
         ASSERT_TRUE(waitUntil([&] { return rowIn("我的频道", kHall).isValid(); })) << "the row the answer brings";
       }},
      {"hub: entered", [&] { emit hub->sig_enterChannelSuccessed(channelRecord(kNew + 4, "Entered")); },
       [&] {
         EXPECT_EQ(pages::rowText(tree().itemModel()->item(2)->child(0)->index()), "Entered");
         EXPECT_TRUE(indexed("Entered").isEmpty()) << "the index is not told";
       }},
      {"hub: not mine any more", [&] { emit hub->sig_removeMyChannel(kNew); },
       [&] { EXPECT_FALSE(rowIn("我的频道", kNew).isValid()); }},
  };
  EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), 23u);  // 22 connections, the vest one twice
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    // Clears the record before each case, so that a check on the opened windows sees the calls of
    // its own signal alone.
    GlimraCalls::take();
    c.emitIt();
    c.check();
  }
}

TEST_F(ChannelPageTest, FavouritesRemarksAndRecentVisitsFromTheMenu) {
  page();
  MenuChoice menu("加入收藏");
  contextMenuOn(tree(), rowIn("最近访问", kStage));
  ASSERT_TRUE(waitUntil([&] { return rig_.http().channels().isFavourite(rig_.userId(), kStage); }));
  EXPECT_TRUE(rowIn("我的收藏", kStage).isValid());
  // The channel is now a favourite, so the same entry leads to the second prompt and to no
  // request.
  menu.choose("加入收藏");
  contextMenuOn(tree(), rowIn("最近访问", kStage));
  EXPECT_EQ(glimraCalls("PromptWidget::setPromptContent"),
            QStringList({"PromptWidget::setPromptContent 加入收藏成功！",
                         "PromptWidget::setPromptContent 您已收藏该频道，无需重复操作！"}));
  // Let pending traffic finish first; counting at once could miss a second request that was still
  // on its way.
  rig_.settle();
  EXPECT_EQ(asked("/live/channel/fav"), 1u) << "collected once";

  // The remark dialog opens with the remark, else the name ("" and "null" are none), and acts
  // on the channel and section it was opened for.
  menu.choose("修改备注");
  contextMenuOn(tree(), rowIn("我的收藏", kClub));  // no remark
  auto* remark = shown<ModifyChannelRemarkWidget>();
  ASSERT_NE(remark, nullptr);
  EXPECT_TRUE(centredOn(remark, page_.get()));
  EXPECT_EQ(remark->inputText(), "Night club");
  // A remark with the text "null" must be treated like an empty one, so the dialog falls back to
  // the channel name.
  tree().updateMyChannelRemark(kClub, "null");
  menu.choose("修改备注");
  contextMenuOn(tree(), rowIn("我的频道", kClub));
  // The pointer from the first opening is read again: the page refills one dialog and does not
  // make a new one.
  EXPECT_EQ(remark->inputText(), "Night club");
  menu.choose(QString());
  // Opens a menu on a different channel and section while the dialog is up. Had the dialog taken
  // its subject from the latest menu at confirm time, the remark would go to kStage and not to
  // 80002.
  contextMenuOn(tree(), rowIn("我的收藏", kStage));  // another row's menu meanwhile
  remark->setInputText("My club");
  remark->on_confirmButton_clicked();
  ASSERT_TRUE(waitAsked("/live/channel/modifyRemark", 1));
  EXPECT_EQ(lastAsked("/live/channel/modifyRemark", "channelid"), "80002");
  EXPECT_EQ(pages::rowText(rowIn("我的频道", kClub)), "My club");
  EXPECT_EQ(pages::rowText(rowIn("我的收藏", kClub)), "Night club") << "only its section";
  menu.choose("修改备注");
  contextMenuOn(tree(), rowIn("我的频道", kClub));
  // The channel name is still "Night club"; once a remark is set, it is what the row shows and
  // what the dialog starts with.
  EXPECT_EQ(remark->inputText(), "My club");

  menu.choose("清空最近访问频道");
  contextMenuOn(tree(), rowOf("最近访问"));
  // The section's children go but its own row stays, so channels can be added under it again.
  EXPECT_EQ(tree().itemModel()->item(2)->rowCount(), 0);
  EXPECT_TRUE(rowOf("最近访问").isValid());
  ASSERT_TRUE(waitUntil([&] { return rig_.http().channels().recent(rig_.userId()).empty(); }));
  tree().addRecentVisitItem(row(kStage, "Back"), false);
  EXPECT_EQ(tree().itemModel()->item(2)->rowCount(), 1) << "the keys are free again";
  QList<SearchInfo> still;
  LocalChannelList::instance()->search("Hall", still);
  EXPECT_EQ(still.size(), 1) << "the index keeps what the tree drops";
}

TEST_F(ChannelPageTest, NewChannelInformationReachesEverySectionAndTheIndex) {
  page();
  // Alice's stage starts in the recent visits alone. These two lines put it in the other sections
  // as well, so one answer has three rows to update.
  tree().addCollectItem(row(kStage, "Alice's stage"));
  tree().addMyChannelItem(row(kStage, "Alice's stage", 3));
  ChannelInfoAndSet info;
  info.channelId = kStage;
  info.channelName = "Alice's new stage";
  info.headerPicId = "stage.png";
  info.spareInt = 888;
  emit page().view()->sig_onGetChannelInfo(info);
  for (const char* section : {"我的频道", "我的收藏", "最近访问"}) {
    const auto channel = rowIn(section, kStage).data(MainChannelTree::kRecordRole).value<CHANLLISTCELLINFO>();
    EXPECT_EQ(channel.channelName, "Alice's new stage") << section;
    EXPECT_EQ(channel.headerPicId, "stage.png") << section;
    EXPECT_EQ(channel.shortId, 888) << section;
  }
  // Three rows changed, but the index holds one line for the channel, with the new name and
  // number.
  EXPECT_EQ(indexed("new stage"), QStringList({"Alice's new stage(888)"}));
  // The number is part of the search key. After 801 became 888 a search by the old number must
  // find nothing, or the channel would be listed twice.
  EXPECT_TRUE(indexed("#801#").isEmpty()) << "the entry under the old key is gone";
}

TEST_F(ChannelPageTest, ARowsAddedAgainStaysAndTheMouseFoldsSections) {
  page();
  // Hall is the second recent visit already. Adding it again changes its text and leaves it at
  // position 1.
  tree().addRecentVisitItem(row(kHall, "Hall again"), true);
  EXPECT_EQ(pages::rowText(tree().itemModel()->item(2)->child(1)->index()), "Hall again") << "kept its place";
  // A vest of 0 means no longer a member, so adding such a row removes the channel from the own
  // list.
  tree().addMyChannelItem(row(kClub, "Zero", 0));
  EXPECT_FALSE(rowIn("我的频道", kClub).isValid());

  QSignalSpy entered(&tree(), &MainChannelTree::sig_enterChannel);
  // Start from a known state, since rowIn may have unfolded sections. From here a press unfolds
  // the section, and the double click's first press folds it again.
  tree().collapseAll();
  QStandardItem* recent = tree().itemModel()->item(2);
  const QModelIndex section = recent->index();
  mouseOn(tree(), QEvent::MouseButtonPress, centreOf(tree(), section));
  EXPECT_TRUE(tree().isExpanded(section));
  // The item keeps its own copy of the state beside the view's, and the two have to agree.
  EXPECT_TRUE(recent->data(MainChannelTree::kExpandedRole).toBool());
  doubleClickOn(tree(), section);  // its first press folds it again; no channel entered
  EXPECT_FALSE(tree().isExpanded(section));
  EXPECT_EQ(entered.count(), 0);
  doubleClickOn(tree(), rowIn("最近访问", kStage));
  ASSERT_EQ(entered.count(), 1);
  EXPECT_EQ(entered.at(0).at(0).toULongLong(), kStage);
  // Remembered because a press on empty space would by default clear a tree's selection.
  const QModelIndexList before = tree().selectionModel()->selectedIndexes();
  const QPoint below(10, tree().viewport()->height() - 3);
  ASSERT_FALSE(tree().indexAt(below).isValid());
  // This is the full sequence Qt delivers for a double click, so neither the press nor the double
  // click may act on the empty area.
  for (const QEvent::Type type :
       {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
    mouseOn(tree(), type, below);
  EXPECT_EQ(entered.count(), 1);
  EXPECT_EQ(tree().selectionModel()->selectedIndexes(), before) << "the empty area changes nothing";
}

TEST_F(ChannelPageTest, TheExpanderFoldsAndUnfoldsAndAsksForTheStripsAgain) {
  page();
  ASSERT_TRUE(waitUntil([&] { return page().isUnfolded(); })) << "the strips' answers unfold it";
  auto* panel = page().findChild<QWidget*>("widget");
  auto* expander = page().findChild<QWidget*>("expandWidget");
  auto* arrow = page().findChild<QLabel*>("expandLabel");
  ASSERT_TRUE(waitUntil(
      [&] { return page().findChild<RecommendListView*>("liveShowListView")->itemModel()->rowCount() == 2; }));
  EXPECT_EQ(page().findChild<RecommendListView*>("movieListView")->itemModel()->rowCount(), 2);
  EXPECT_EQ(panel->height(), MainChannelWidget::kUnfoldedHeight);
  // Pixmaps have no equality operator, so the arrow is compared pixel by pixel as an image.
  const QImage arrowBefore = arrow->pixmap(Qt::ReturnByValue).toImage();
  // Baselines for the refresh below: unfolding must add a request to each path, folding none.
  const size_t shows = asked("/live/Demand/excellent");
  const size_t lives = asked("/live/Indexroom/index");
  EXPECT_EQ(shows, 1u);

  const auto pressExpander = [&] {
    // The press goes straight to the widget and no release follows, so the expander has to react
    // to the press itself.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(expander, &press);
  };
  pressExpander();
  EXPECT_FALSE(page().isUnfolded());
  // The maximum is what the fold sets and can be read at once, while the actual height may wait
  // for the next layout pass.
  EXPECT_EQ(panel->maximumHeight(), MainChannelWidget::kFoldedHeight);
  EXPECT_NE(arrow->pixmap(Qt::ReturnByValue).toImage(), arrowBefore);
  rig_.settle();
  EXPECT_EQ(asked("/live/Demand/excellent"), shows) << "folding asks nothing";
  pressExpander();
  EXPECT_TRUE(page().isUnfolded());
  EXPECT_EQ(panel->maximumHeight(), MainChannelWidget::kUnfoldedHeight);
  EXPECT_EQ(arrow->pixmap(Qt::ReturnByValue).toImage(), arrowBefore);
  EXPECT_TRUE(waitAsked("/live/Demand/excellent", shows + 1));
  EXPECT_TRUE(waitAsked("/live/Indexroom/index", lives + 1));
}

// The live picture animates only while it is seen: not while the page, its panel or a page
// above it in a stack hides it, nor while the pointer rests on it.
TEST_F(ChannelPageTest, TheLivePictureRunsOnlyWhileItIsSeen) {
  QWidget panel;
  // Declared after its parent, the stack is destroyed first and leaves the panel's children, so it
  // is not deleted twice. The two pages need no owner here: addWidget hands them to the stack.
  QStackedWidget pages(&panel);
  auto* channels = new MainChannelWidget;
  auto* other = new QWidget;
  // The first page added becomes the current one, so the channel page is on top when the panel is
  // shown.
  pages.addWidget(channels);
  pages.addWidget(other);
  auto* picture = channels->findChild<LivePicture*>("showLabel");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->frameCount(), 4);
  EXPECT_FALSE(picture->isRunning()) << "not yet shown";
  const auto running = [&] { return picture->isRunning(); };

  panel.show();
  EXPECT_TRUE(running());
  panel.hide();
  EXPECT_FALSE(running()) << "the whole panel hidden";
  panel.show();
  EXPECT_TRUE(running());
  pages.setCurrentWidget(other);
  EXPECT_FALSE(running()) << "another page on top";
  pages.setCurrentWidget(channels);
  EXPECT_TRUE(running());

  // The event is sent by hand, so the result does not depend on where the real pointer is.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(picture, &enter);
  EXPECT_FALSE(running()) << "the pointer on it";
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(picture, &leave);
  EXPECT_TRUE(running());
  panel.hide();
  // A leave normally starts the picture again, but here it comes after the hide. Without a check
  // of visibility it would animate unseen.
  QApplication::sendEvent(picture, &leave);
  EXPECT_FALSE(running()) << "the pointer leaving a hidden picture";
}

// The paint events each watched widget receives.
class PaintCount : public QObject {
 public:
  explicit PaintCount(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) widget->installEventFilter(this);
  }
  // A widget that never painted has no entry and reads as 0.
  int of(const QObject* widget) const { return counts_.value(widget); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts_[watched];
    // Returning false passes the event on, so counting does not stop the widget from painting.
    return false;
  }

 private:
  QHash<const QObject*, int> counts_;
};

// A frame change of the live picture repaints the picture alone: nothing it lies on (its row,
// the panel, the page, the window) paints again while it runs.
TEST_F(ChannelPageTest, TheLivePictureRepaintsItselfAlone) {
  MainChannelWidget& channels = page();
  ASSERT_TRUE(waitUntil([&] { return channels.isUnfolded(); }));
  // The condition is never true, so this is a plain half-second pause and its result does not
  // matter. Layout repaints that arrived later would be counted against the widgets beneath.
  waitUntil([] { return false; }, 500);  // the strips' answers laid out
  auto* picture = channels.findChild<QWidget*>("showLabel");
  QList<QWidget*> beneath;
  // Walks from the direct parent up to the window, which has no parent, and so collects every
  // widget the picture lies on.
  for (QWidget* w = picture->parentWidget(); w != nullptr; w = w->parentWidget()) beneath << w;
  PaintCount paints(beneath + QList<QWidget*>{picture});

  // The picture has to repaint several times first; otherwise the zero counts below would also
  // hold for a picture that stands still.
  ASSERT_TRUE(waitUntil([&] { return paints.of(picture) >= 3; }, 8000)) << "three frame changes";
  for (QWidget* w : beneath) EXPECT_EQ(paints.of(w), 0) << w->objectName().toStdString();
}

// What the channel tree's painter draws for a row holding the record, 300 x 60 on white.
QImage paintedChannel(MainChannelTree& tree, const CHANLLISTCELLINFO& channel) {
  // A model of its own keeps the sections and the selection out of the drawing. The row starts at
  // 0,0, so the rectangles the tests use are offsets within a row.
  QStandardItemModel model;
  auto* item = new QStandardItem();
  item->setData(QVariant::fromValue(channel), MainChannelTree::kRecordRole);
  model.appendRow(item);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 300, 60);
  QImage image(300, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  tree.itemDelegateForColumn(0)->paint(&painter, option, item->index());
  return image;
}

// Whether anything but white is painted in the rectangle.
bool inked(const QImage& image, const QRect& box) {
  // The bottom and right of a QRect are its last pixels, hence the <= in both loops. The lightness
  // limit of 230 out of 255 lets faint edge shading pass as white.
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (image.pixelColor(x, y).lightness() < 230) return true;
  return false;
}

TEST_F(ChannelPageTest, ARowShowsItsVestAndItsNumberOnlyWhenItHasThem) {
  page();
  const QRect vest(65, 5, 16, 16);    // after the picture, at the name's line
  const QRect number(87, 27, 8, 18);  // after the room-id mark, before where the online mark goes
  // Vest levels 0 and -1 both draw nothing. The number depends on the channel id and not on the
  // short one: a short number of 0 with a real id still draws, while 801 without an id does not.
  const struct {
    int vestLevel;
    quint64 channelId;
    int shortId;
    bool vestShown;
    bool numberShown;
  } cases[] = {
      {6, kStage, 801, true, true},
      {0, kStage, 801, false, true},
      {-1, kStage, 0, false, true},
      {2, 0, 801, true, false},  // no channel id: no number, even with a short one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("vest %1 id %2").arg(c.vestLevel).arg(c.channelId).toStdString());
    // The name is left empty because its text starts on the same line as the vest and could put
    // ink in that rectangle.
    CHANLLISTCELLINFO channel = row(c.channelId, QString(), c.vestLevel);
    // Replaces the number row() derives from the id, which would be 1 for kStage.
    channel.shortId = c.shortId;
    const QImage image = paintedChannel(tree(), channel);
    EXPECT_EQ(inked(image, vest), c.vestShown);
    EXPECT_EQ(inked(image, number), c.numberShown);
    EXPECT_TRUE(inked(image, QRect(10, 5, 50, 50))) << "the built-in picture of icon 0";
  }
}

}  // namespace
