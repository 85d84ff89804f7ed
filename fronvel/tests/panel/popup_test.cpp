// The channel search popup over the local channel index, and the live-start popups.
#include "dorvant/vy_client.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/panel/search_result_widget.h"
#include "fronvel/panel/vy_live_notify.h"
#include "gearbin/download_handlers.h"
#include "paneva/live_notify_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "widget_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// The name is read as UTF-8, so the Chinese or accented captions a test may need arrive whole
// whatever the system's locale.
CHANLLISTCELLINFO channel(quint64 id, int shortId, const char* name) {
  CHANLLISTCELLINFO c;
  c.channelId = id;
  c.shortId = shortId;
  c.channelName = QString::fromUtf8(name);
  return c;
}

// Each test adds the same four channels to the process-wide index, which outlives the fixture. The
// row counts below therefore rely on a channel that is added again still showing as one row. Three
// names hold "Alice", one of them across a line feed, and the fourth has neither that name nor a
// matching number.
class SearchPopupTest : public testing::Test {
 protected:
  SearchPopupTest() {
    LocalChannelList::instance()->addChannel(channel(80001, 801, "Alice's stage"));
    LocalChannelList::instance()->addChannel(channel(80002, 802, "Alice's party"));
    LocalChannelList::instance()->addChannel(channel(80003, 803, "Alice's\nloft"));
    LocalChannelList::instance()->addChannel(channel(90001, 901, "Bob's room"));
    popup_.setFixedWidth(284);
  }
  // Reads the captions from the model, top row first, so a test checks both the hits and their
  // order without drawing anything. The whole SearchInfo of a row lies under Qt::UserRole + 1.
  QStringList rows() {
    QStringList texts;
    auto* model = popup_.listView()->model();
    for (int i = 0; i < model->rowCount(); ++i)
      texts << model->index(i, 0).data(Qt::UserRole + 1).value<SearchInfo>().text;
    return texts;
  }
  SearchResultWidget popup_;
};

TEST_F(SearchPopupTest, MatchesListInKeyOrderOrShowTheHint) {
  popup_.showSearchInfoList("Alice");
  EXPECT_TRUE(popup_.isVisible());
  EXPECT_EQ(rows().size(), 3);
  // Three rows of 30 pixels and 10 pixels below them make 100. The single hit further down gives
  // 30 + 10 = 40, the same height as the hint alone.
  EXPECT_EQ(popup_.listView()->height(), 100);
  EXPECT_EQ(popup_.height(), 100);
  EXPECT_FALSE(popup_.findChild<QWidget*>("hintWidget")->isVisible());

  popup_.showSearchInfoList("alice");  // case-sensitive: no match
  EXPECT_FALSE(popup_.listView()->isVisible());
  EXPECT_TRUE(popup_.findChild<QWidget*>("hintWidget")->isVisible());
  EXPECT_EQ(popup_.findChild<QPushButton*>("noResultButton")->text(), "没有搜到本地结果，按回车搜索频道");
  EXPECT_FALSE(popup_.findChild<QPushButton*>("aboutButton")->isVisible());
  EXPECT_EQ(popup_.height(), 40);

  // The digits are found in the short id: 901 is not a run of digits inside the channel id 90001.
  // The caption puts the short id in brackets after the name.
  popup_.showSearchInfoList("901");
  EXPECT_EQ(rows(), QStringList({"Bob's room(901)"}));
  EXPECT_EQ(popup_.height(), 40);
}

// The first field of SearchInfo is the key that decides between a new row and an update. The third
// call brings "k1" again, so row 0 takes the text "uno" and the id 11, and the count stays at 2.
TEST_F(SearchPopupTest, AKnownKeyUpdatesItsRowInPlace) {
  SearchResultListView* list = popup_.listView();
  SearchInfo first{"k1", QPixmap(), "one", e_searchChannel, 1};
  SearchInfo second{"k2", QPixmap(), "two", e_searchChannel, 2};
  list->addSearchInfo(first);
  list->addSearchInfo(second);
  first.text = "uno";
  first.id = 11;
  list->addSearchInfo(first);
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->model()->index(0, 0).data(Qt::UserRole + 1).value<SearchInfo>().text, "uno");
  EXPECT_EQ(list->model()->index(0, 0).data(Qt::UserRole + 1).value<SearchInfo>().id, 11u);
}

// A caption's line feeds are dropped: the row looks as the caption without them; a row without a
// picture puts its caption where one with a picture does.
TEST_F(SearchPopupTest, CaptionsAreDrawnOnOneLine) {
  // The keys differ, "a" and "b", because an equal key would update the first row and leave
  // nothing to compare.
  SearchResultListView* list = popup_.listView();
  list->addSearchInfo({"a", QPixmap(), "ab\ncd", e_searchChannel, 1});
  list->addSearchInfo({"b", QPixmap(), "abcd", e_searchChannel, 2});
  // The rows went straight into the list, not through showSearchInfoList, so the height is set
  // here. Both rows must lie inside the grabbed viewport for the two copies to match.
  list->adjustHeight();
  popup_.show();
  const QImage shot = list->viewport()->grab().toImage();
  // Row 0 covers y 0 to 29 and row 1 covers y 30 to 59, at the width of 284 the fixture fixed.
  // Comparing whole images also catches a caption that is shifted or cut, not just a wrong letter.
  EXPECT_EQ(shot.copy(0, 0, 284, 30), shot.copy(0, 30, 284, 30));
}

TEST_F(SearchPopupTest, AClickOnARowHandsItBackAndBelowTheRowsNothing) {
  popup_.showSearchInfoList("Alice");
  QSignalSpy clicked(&popup_, &SearchResultWidget::sigClickedItem);
  QWidget* viewport = popup_.listView()->viewport();
  // The rows end at y 89, so y 95 hits the popup but no row. A release alone is sent, without a
  // press, since the release is what picks the row.
  widgettest::mouse(viewport, QEvent::MouseButtonRelease, QPoint(40, 95));  // the 10 pixels below the rows
  EXPECT_EQ(clicked.count(), 0);
  // With 30-pixel rows, y 45 falls in the second one, which is channel 80002.
  widgettest::mouse(viewport, QEvent::MouseButtonRelease, QPoint(40, 45));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.takeFirst().at(0).value<SearchInfo>().id, 80002u);
}

class LiveNoticeTest : public testing::Test {
 protected:
  // The live-notice view reaches the room agent.
  LiveNoticeTest() { VyClient::instance()->initConnect(); }
  // The anchor comes first here, while sig_cancelLiveNotifyMe hands over the channel first:
  // info(5, 9) is expected back as "cancel 9 5".
  static LiveNotifyPopup::LIVENOTIFY_INFO info(quint64 anchor, quint64 channel, const char* text) {
    LiveNotifyPopup::LIVENOTIFY_INFO i;
    i.anchorId = anchor;
    i.channelId = channel;
    i.content = QString::fromUtf8(text);
    return i;
  }
};

// Cancel tells the view first and asks to close after; enter asks to close first, then opens.
TEST_F(LiveNoticeTest, CancelAndEnterSignalInOrderForBothPopups) {
  VyLiveNotify plain;
  VyLiveNotifyEx gold;
  const struct {
    LiveNotifyPopup* popup;
    const char* cancel;
    const char* enter;
  } popups[] = {{&plain, "pBtn_cancelSubscribe", "pBtn_enterLive"}, {&gold, "cancleButton", "confirmButton"}};
  for (const auto& p : popups) {
    p.popup->SetLiveNotifyInfo(info(5, 9, "Ann"));
    EXPECT_TRUE(p.popup->isVisible());
    QStringList order;
    // The probe is the context of the three connections below and is declared after the list they
    // write to. It is destroyed first at the end of each round, which cuts the connections;
    // otherwise the second popup's signals would still reach the first round's dead list. All run
    // in one thread, so the lambdas are called during the emit and the list keeps the true order.
    QObject probe;
    QObject::connect(
        LiveNotifyView::instance(), &LiveNotifyView::sig_cancelLiveNotifyMe, &probe,
        [&](quint64 channel, quint64 anchor) { order << QStringLiteral("cancel %1 %2").arg(channel).arg(anchor); });
    QObject::connect(p.popup, &LiveNotifyPopup::sigCloseLiveNotify, &probe,
                     [&](qint64 anchor) { order << QStringLiteral("close %1").arg(anchor); });
    QObject::connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel, &probe,
                     [&](quint64 channel) { order << QStringLiteral("open %1").arg(channel); });
    p.popup->findChild<QPushButton*>(p.cancel)->click();
    p.popup->findChild<QPushButton*>(p.enter)->click();
    // Cancel gives the first two entries and enter the last two. Both buttons can be pressed on
    // one popup because asking to close does not hide it.
    EXPECT_EQ(order, QStringList({"cancel 9 5", "close 5", "close 5", "open 9"})) << p.cancel;
    EXPECT_TRUE(p.popup->isVisible());  // the host closes it
  }
}

TEST_F(LiveNoticeTest, PicturesOfOtherAnchorsAreIgnoredAndOneDownloaderServesTheAnchor) {
  VyLiveNotifyEx popup;
  // The text carries markup on purpose: it has to appear letter by letter, as the service sent it,
  // and not be rendered as bold.
  popup.SetLiveNotifyInfo(info(5, 9, "<b>x</b>"));
  auto* content = popup.findChild<QLabel*>("notifyContentLabel");
  EXPECT_EQ(content->text(), "<b>x</b>");
  EXPECT_EQ(content->textFormat(), Qt::PlainText);
  EXPECT_EQ(popup.findChild<QLabel*>("label")->text(), "Vy提醒您：");
  // The view's signal reaches every popup, so each must compare the anchor with its own. This
  // popup shows anchor 5, and a picture for 6 must not even create a downloader.
  emit LiveNotifyView::instance()->sig_onGetAnchorPic(6, "/nowhere/6.png");
  EXPECT_TRUE(popup.findChildren<HttpDownLoadPictureInterface*>().isEmpty());
  emit LiveNotifyView::instance()->sig_onGetAnchorPic(5, "/nowhere/5.png");
  // A second picture for the same anchor reuses the downloader child; one more per signal would
  // pile up for as long as the popup lives.
  emit LiveNotifyView::instance()->sig_onGetAnchorPic(5, "/nowhere/5b.png");
  EXPECT_EQ(popup.findChildren<HttpDownLoadPictureInterface*>().size(), 1);
  // A file that is no picture shows the default head.
  EXPECT_FALSE(popup.findChild<QLabel*>("achorPicLabel")->pixmap(Qt::ReturnByValue).isNull());
}

// The popups sit at the right edge of the primary screen's free area, 35 pixels above its bottom:
// on a bare 1920 x 1080 desktop, and with the primary screen right of another one and a taskbar
// along its bottom.
TEST_F(LiveNoticeTest, PopupsSitAboveTheBottomRightOfThePrimaryScreen) {
  // x is the area's left plus its width less the popup's width, and y its top plus its height less
  // 35 less the popup's height: 1920 - 301 = 1619 and 1080 - 35 - 204 = 841. QRect::right() and
  // bottom() are one less than these sums, so using them would miss by a pixel. The last case has
  // a primary area that starts at a negative x, where -1280 + 1280 - 309 = -309.
  const struct {
    QRect free;
    QSize size;
    QPoint at;
  } cases[] = {{{0, 0, 1920, 1080}, {301, 204}, {1619, 841}},
               {{0, 0, 1920, 1080}, {309, 211}, {1611, 834}},
               {{1920, 0, 1920, 1040}, {301, 204}, {3539, 801}},
               {{-1280, 0, 1280, 1024}, {309, 211}, {-309, 778}}};
  for (const auto& c : cases) EXPECT_EQ(LiveNotifyPopup::placement(c.size, c.free), c.at) << c.free.x();
  VyLiveNotifyEx gold;
  gold.SetLiveNotifyInfo(info(5, 9, "Ann"));
  // The cases above check only the arithmetic; this checks that showing a notice really moves the
  // popup there, with its own size and the real screen.
  EXPECT_EQ(gold.pos(), LiveNotifyPopup::placement(gold.size(), QGuiApplication::primaryScreen()->availableGeometry()));
}

}  // namespace
