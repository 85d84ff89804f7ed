// The friend and channel pages as a user sees them: the friend page with branches, state badges,
// grey heads and the hovering title, and with a friend's menu; the four one-line dialogs; a
// friend-request tip; the channel page folded, unfolded with a tile under the pointer, and with a
// channel's menu. The agents run without a sign-in; the pages' lists come from an HTTP stand-in
// on loopback that also serves the pictures.
#include "demo_channels.h"
#include "dorvant/vy_client.h"
#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/main_channel_tree.h"
#include "fronvel/pages/main_channel_widget.h"
#include "fronvel/pages/main_friend_tree.h"
#include "fronvel/pages/main_friend_widget.h"
#include "fronvel/pages/page_seams.h"
#include "fronvel/pages/recommend_list_view.h"
#include "gearbin/file_path_mgr.h"
#include "glimra/friend_tips.h"
#include "http_stand_in.h"
#include "paneva/friend_list_view.h"
#include "screenshot_main.h"
#include "webmule/webmule.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// The agents, the user's folders and the stand-in serving lists and pictures, made once.
devserver::HttpStandIn& service() {
  static QTemporaryDir home;
  static devserver::HttpStandIn http;
  static const bool started = [] {
    FilePathMgr::instance()->initFileSys(10002, home.path());
    http.start();
    const QString base = QString::fromStdString(http.baseUrl());
    Webmule::instance()->setServerBases({base + "/live", base + "/uploadapi", base + "/file", base + "/image/", base});
    devserver::PutDemoChannels(http, 0);  // the lists of a client signed in as nobody
    devserver::PutDrawnPictures(http);
    VyClient::instance()->initConnect();
    return true;
  }();
  Q_UNUSED(started);
  return http;
}

Vy_FriendBaseInfoData person(quint64 id, const char* nick, int state, int head, const char* sign,
                             const char* remark = "") {
  Vy_FriendBaseInfoData info;
  info.userId = id;
  info.nickName = QString::fromUtf8(nick);
  info.onlineState = state;
  // The demo world's three heads; none for a negative number: the default head.
  if (head >= 0) info.avatar = QStringLiteral("head_%1.png").arg(10001 + head % 3);
  info.sign = QString::fromUtf8(sign);
  info.remark = QString::fromUtf8(remark);
  return info;
}

// Lets the pictures come and be painted.
void settle(int ms = 400) { QTest::qWait(ms); }

// The row's context menu, popped up (not run) so that it is in the picture.
void popUpMenuOn(QTreeView* tree, const QString& row) {
  const QPoint at = tree->visualRect(pages::rowShowing(tree, row)).center();
  pages::setMenuRunner([tree, at](QMenu* menu) { menu->popup(tree->viewport()->mapToGlobal(at)); });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &event);
  pages::setMenuRunner(nullptr);
  settle(200);
}

MainFriendWidget* friendPage() {
  service();
  auto* page = new MainFriendWidget();
  page->setGeometry(40, 40, 300, 520);
  Vy_GetBranchListResponse list;
  list.branchIds = {1, 2, 9};
  list.branches.insert(
      1, {1,
          QStringLiteral("我的好友"),
          {person(10001, "Alice", 0, 0, "今晚八点开播，不见不散"), person(10003, "Carol", 2, 1, "出去走走"),
           person(10005, "Eve", 3, 2, "忙，勿扰"), person(10006, "Frank", 4, 3, "排位中", "老弗"),
           person(10007, "Grace", 5, 4, "下次见"), person(10008, "Heidi", 1, 5, "<b>不是粗体</b>")}});
  list.branches.insert(
      2, {2,
          QStringLiteral("同学"),
          {person(10011, "Ivan", 0, 3, "周末打球？"), person(10012, "Judy", 5, 1, "毕业快乐"),
           person(10013, "Ken", 0, 2, ""), person(10014, "Leo", 0, -1, "没有头像，在线"),
           person(10015, "Mia", 5, -1, "没有头像，离线"), person(10016, "Nina", 2, -1, "没有头像，离开")}});
  list.branches.insert(9, {9, QStringLiteral("黑名单"), {person(10020, "Mallory", 5, 4, "")}});
  FriendListView* view = page->view();
  emit view->sig_getBranchListResponse(list);
  emit view->sig_getFriendBaseInfoListResponse(list);
  emit view->sig_getBranchListAndDetailInfo(list);
  page->tree()->expandAll();
  page->show();
  settle();
  return page;
}

}  // namespace

VY_SCREENSHOT(friend_page) {
  MainFriendWidget* page = friendPage();
  // Scrolled down a little: the hovering title names the branch of the topmost friend.
  page->tree()->verticalScrollBar()->setValue(70);
  settle();
  return page;
}

VY_SCREENSHOT(friend_page_menu) {
  MainFriendWidget* page = friendPage();
  popUpMenuOn(page->tree(), QStringLiteral("Carol"));
  return page;
}

VY_SCREENSHOT(input_dialogs) {
  auto* backdrop = new QWidget();
  backdrop->setGeometry(20, 20, 560, 360);
  backdrop->setStyleSheet(QStringLiteral("background:#f4f6f8;"));
  backdrop->show();
  // Windows of their own over the backdrop, deleted with it.
  InputInfoWidget* dialogs[] = {new AddCrowNameWidget(), new RenameCrowNameWidget(), new RenameFriendNameWidget(),
                                new ModifyChannelRemarkWidget()};
  const char* texts[] = {"", "同学", "老弗", "Alice 的舞台"};
  for (int i = 0; i < 4; ++i) {
    dialogs[i]->setParent(backdrop, dialogs[i]->windowFlags());
    dialogs[i]->move(40 + (i % 2) * 280, 40 + (i / 2) * 175);
    dialogs[i]->setInputText(QString::fromUtf8(texts[i]));
    dialogs[i]->showNormal();
  }
  settle(200);
  return backdrop;
}

VY_SCREENSHOT(friend_tip) {
  auto* tip = new VeryfyReplyTipWidget();
  tip->setFriendInfo(person(10004, "Dave <script>", 0, 0, ""), QStringLiteral("我是 Dave，<b>加个好友</b>吧"));
  tip->setAttribute(Qt::WA_DeleteOnClose, false);
  tip->move(60, 60);
  tip->show();
  settle(200);
  return tip;
}

namespace {

MainChannelWidget* channelPage() {
  service();
  auto* page = new MainChannelWidget();
  page->setGeometry(40, 40, 300, 560);
  page->show();
  MainChannelTree* tree = page->tree();
  (void)QTest::qWaitFor(
      [tree] { return tree->itemModel()->item(2)->rowCount() == 2 && tree->itemModel()->item(0)->rowCount() == 1; },
      10000);
  tree->expandAll();
  settle();
  return page;
}

void pressExpander(MainChannelWidget* page) {
  QWidget* expander = page->findChild<QWidget*>(QStringLiteral("expandWidget"));
  QTest::mouseClick(expander, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
}

}  // namespace

VY_SCREENSHOT(channel_page_folded) {
  MainChannelWidget* page = channelPage();
  (void)QTest::qWaitFor([page] { return page->isUnfolded(); }, 10000);
  pressExpander(page);
  settle();
  return page;
}

VY_SCREENSHOT(channel_page_unfolded) {
  MainChannelWidget* page = channelPage();
  (void)QTest::qWaitFor(
      [page] {
        return page->findChild<RecommendListView*>(QStringLiteral("liveShowListView"))->model()->rowCount() == 2;
      },
      10000);
  settle();
  // The pointer over the first live tile: darkened, with its title.
  auto* live = page->findChild<RecommendListView*>(QStringLiteral("liveShowListView"));
  const QPoint tile = live->visualRect(live->model()->index(0, 0)).center();
  QCursor::setPos(live->viewport()->mapToGlobal(tile));
  QTest::mouseMove(live->viewport(), tile);
  settle();
  return page;
}

VY_SCREENSHOT(channel_page_menu) {
  MainChannelWidget* page = channelPage();
  popUpMenuOn(page->tree(), QStringLiteral("Alice's stage"));
  return page;
}
