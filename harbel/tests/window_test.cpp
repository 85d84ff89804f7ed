// The hall window, headless: its size and frame rules, showing on the client's request,
// the window buttons and the skin, navigation and pages (against the HTTP stand-in), link
// clicks, search, the recent button and the current-show bar (against a scripted client).
#include "harbel/hall_pages.h"
#include "harbel/harbel_window.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"
#include "harbel/recent_widget.h"
#include "harbel/vy_push_button_ex.h"

#include "scripted_client.h"

#include <http_stand_in.h>
#include <widget_test_support.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkRequest>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

#include <gtest/gtest.h>

#include <memory>

namespace harbel {
namespace {

// --- Rules without a window ----------------------------------------------------------------------

TEST(HallRules, WindowSizeAndPlaceOnTheScreen) {
  // The window is centred on the screen, and width and height are picked independently of each
  // other: 1250 wide up to a screen width of 1600 and 1450 above it, 720 high up to a screen
  // height of 800 and 760 above it.
  struct Case {
    QSize screen;
    QRect geometry;
  };
  // The first two rows stand on either side of both limits. For 1600x800 the left edge is (1600 -
  // 1250) / 2 = 175 and the top is (800 - 720) / 2 = 40; for 1601x801 they are (1601 - 1450) / 2 =
  // 75, rounded down, and (801 - 760) / 2 = 20. The last two rows cross only one limit each.
  const Case cases[] = {
      {QSize(1600, 800), QRect(175, 40, 1250, 720)},
      {QSize(1601, 801), QRect(75, 20, 1450, 760)},
      {QSize(1920, 800), QRect(235, 40, 1450, 720)},
      {QSize(1280, 1024), QRect(15, 132, 1250, 760)},
  };
  for (const Case& c : cases) EXPECT_EQ(hallWindowGeometry(c.screen), c.geometry) << c.screen;
}

TEST(HallRules, FrameEdgesWithinThreePixels) {
  const QSize window(1250, 720);
  struct Case {
    QPoint at;
    Qt::Edges edges;
  };
  // The band covers offsets 0 to 2 from an edge, so (3, 3) is already inside the window. On the
  // right of a 1250 wide window it is x = 1247 to 1249, which is why 1248 counts. In a corner both
  // flags are set together.
  const Case cases[] = {
      {QPoint(0, 0), Qt::LeftEdge | Qt::TopEdge},
      {QPoint(1248, 1), Qt::RightEdge | Qt::TopEdge},
      {QPoint(2, 30), Qt::LeftEdge},
      {QPoint(1248, 30), Qt::RightEdge},
      {QPoint(600, 2), Qt::TopEdge},
      {QPoint(3, 3), Qt::Edges()},
      {QPoint(600, 30), Qt::Edges()},
  };
  for (const Case& c : cases) EXPECT_EQ(frameEdges(c.at, window), c.edges) << c.at;
}

TEST(HallRules, LinkActions) {
  struct Case {
    const char* link;
    LinkAction::Kind kind;
    const char* channel;
  };
  // The last part of the path is a channel when it is all digits and its value lies between 1 and
  // 4294967295, the largest unsigned 32-bit number. The digits are passed on as written, so "0123"
  // keeps its zero. A sign, a query or an empty last part makes the link an ordinary web page, and
  // a scheme other than http or https is dropped.
  const Case cases[] = {
      {"http://h/room/123", LinkAction::OpenChannel, "123"},
      {"http://h/room/0123", LinkAction::OpenChannel, "0123"},
      {"https://h/4294967295", LinkAction::OpenChannel, "4294967295"},
      {"http://h/room/0", LinkAction::OpenBrowser, ""},
      {"http://h/room/", LinkAction::OpenBrowser, ""},
      {"http://h/room/123?a=1", LinkAction::OpenBrowser, ""},
      {"http://h/room/4294967296", LinkAction::OpenBrowser, ""},
      {"http://h/room/+5", LinkAction::OpenBrowser, ""},
      {"file:///etc/passwd", LinkAction::Drop, ""},
      {"javascript:alert(1)", LinkAction::Drop, ""},
      {"vyapp://open/now", LinkAction::Drop, ""},
  };
  for (const Case& c : cases) {
    const LinkAction action = linkAction(QUrl(QString::fromLatin1(c.link)));
    EXPECT_EQ(action.kind, c.kind) << c.link;
    EXPECT_EQ(action.channel, QString::fromLatin1(c.channel)) << c.link;
  }
}

// --- The window -------------------------------------------------------------------------------------

// The pages' network, remembering every address the web view asks for.
class RecordingPages : public HallPageNetwork {
 public:
  QStringList asked;

 protected:
  // Each request is noted before it is passed to the base class, so an address is listed even when
  // no server answers it, and the base class still decides what may be loaded.
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) override {
    // Full encoding keeps escapes such as %26 in the list, so a test can compare the exact
    // address, token included.
    asked << request.url().toString(QUrl::FullyEncoded);
    return HallPageNetwork::createRequest(operation, request, body);
  }
};

// Catches what would go to the system's browser.
class BrowserCatcher : public QObject {
  Q_OBJECT

 public:
  // The handlers make QDesktopServices::openUrl call the slot by its name instead of starting a
  // program. The file and vyapp schemes are caught as well, so that an empty list proves such a
  // link was dropped.
  BrowserCatcher() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("vyapp"), this, "open");
  }
  // URL handlers belong to the whole process, so they have to be removed before this object is
  // gone, or a later openUrl would be sent to a dead receiver.
  ~BrowserCatcher() override {
    for (const char* scheme : {"http", "https", "file", "vyapp"})
      QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
  }
  QStringList opened;

 public slots:
  void open(const QUrl& url) { opened << url.toString(); }
};

PROGRAM_CLASS_INFO category(const QString& name, const QString& url, const QString& icon = QString()) {
  PROGRAM_CLASS_INFO info;
  info.name = name;
  info.url = url;
  info.norPicPath = icon;
  info.selPicPath = icon;
  return info;
}

// The captions stand in the order of the buttons in the form. A category's page is tied to its
// button through this caption, so the index of a caption here is also the place of its button.
const QStringList kCaptions{QStringLiteral("娱乐表演"), QStringLiteral("动听电台"), QStringLiteral("官方活动"),
                            QStringLiteral("Vy会员"),   QStringLiteral("我的Vy"),   QStringLiteral("排行榜")};

class HallWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(stand_.start(), 0);
    settings_ = HallSettings::defaults();
    settings_.roomPageBase = QString::fromStdString(stand_.baseUrl());
    settings_.liveApiBase = QString::fromStdString(stand_.baseUrl() + "/live");
    settings_.imageBase = QString::fromStdString(stand_.baseUrl() + "/image");
    ASSERT_TRUE(place_.valid());
    place_.exportVariables();
    ASSERT_TRUE(client_.listen(place_.socketPath()));
    ASSERT_EQ(link_.start({QStringLiteral("/tokenuserid:7")}), 0);
    // This is the handshake: the link sends the key, the client answers with the token, and only
    // then does the link become Linked. The token holds an "&" on purpose, so that later tests can
    // see it escaped as t%26k.
    ASSERT_TRUE(client_.waitForReceived("k3y-one-time\n"));
    client_.send("/token:t&k\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return link_.state() == LocalSocketMgr::State::Linked; }, 10000));
    http_ = std::make_unique<HttpMgr>(
        settings_, [this] { return link_.credentials(); }, FilePathMgr::instance());
    // browser_ is looked at on each call, not when the window is built, so a test can set it after
    // SetUp has run.
    window_ = std::make_unique<Harbel>(&link_, http_.get(), settings_, &pages_, [this](const QUrl& url) {
      return browser_ ? browser_(url) : QDesktopServices::openUrl(url);
    });
  }

  void TearDown() override {
    window_.reset();
    stand_.stop();
  }

  template <typename T = VyPushButtonEx>
  T* child(const char* name) {
    // A child is looked up by its object name and type. A wrong name is reported as a failure with
    // that name, and null is returned.
    T* found = window_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // What the client has received (less the key and "getskin") until `last`, sent now, arrives.
  QByteArray sentUntil(const QByteArray& last) {
    // The marker travels the same way as the window's own messages and after them, so once it has
    // arrived, whatever was sent before it has arrived too. This lets a test prove that nothing
    // was sent, without a fixed wait.
    link_.sendMsg(QString::fromUtf8(last));
    EXPECT_TRUE(client_.waitForReceived(last + "\n"));
    QByteArray got = client_.received();
    // The key and "getskin" belong to the link's start and would disturb an exact comparison.
    got.replace(QByteArray(LinkPlace::kKey) + "\n", "");
    got.replace("getskin\n", "");
    // The marker and its newline are cut off: "openchannelid:123\nmark\n" loses 5 bytes and leaves
    // "openchannelid:123\n".
    got.chop(last.size() + 1);
    return got;
  }

  // Addresses asked for earlier count as well, so a test that expects a fresh load has to clear
  // the list first.
  bool waitAsked(const QString& address) {
    return QTest::qWaitFor([&] { return pages_.asked.contains(address); }, 10000);
  }

  devserver::HttpStandIn stand_;
  HallSettings settings_;
  LinkPlace place_;
  ScriptedClient client_;
  LocalSocketMgr link_;
  std::unique_ptr<HttpMgr> http_;
  RecordingPages pages_;
  std::unique_ptr<Harbel> window_;
  Harbel::BrowserOpener browser_;  // the desktop's, when unset
};

TEST_F(HallWindow, BuiltHiddenWithTheHotPageShownByOpenHallAlsoFromMinimised) {
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Rozu"));
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  // The hot page is asked for as soon as the window is built, while it is still hidden.
  EXPECT_TRUE(waitAsked(settings_.roomPageBase + QStringLiteral("/index/roomlist")));
  // The signal is emitted directly, in place of a message from the client, so the window's
  // reaction is tested without socket traffic.
  emit link_.sig_openHall();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  window_->showMinimized();
  emit link_.sig_openHall();
  // A minimised window still counts as visible in Qt, so the state flag has to be checked here,
  // not isVisible().
  EXPECT_FALSE(window_->windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

TEST_F(HallWindow, MaximiseRestoreAndMinimiseFollowTheButtonPictures) {
  // The picture tells which state the window believes it is in: but_max_hot when a click would
  // maximise, but_recovery_hot when a click would restore.
  const auto showsPicture = [this](const char* picture) {
    return child("m_maxBtn")->norPic() == QStringLiteral(":/Harbel/Resources/") + QLatin1String(picture);
  };
  window_->show();
  EXPECT_TRUE(showsPicture("but_max_hot"));
  widgettest::click(child("m_maxBtn"), QPoint(3, 3));
  EXPECT_TRUE(window_->isMaxByButton());
  EXPECT_TRUE(window_->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(showsPicture("but_recovery_hot"));
  widgettest::click(child("m_maxBtn"), QPoint(3, 3));
  EXPECT_FALSE(window_->isMaxByButton());
  EXPECT_TRUE(showsPicture("but_max_hot"));
  // Minimising from the maximised state also resets the button's flag and picture, so the next
  // click on it maximises again.
  widgettest::click(child("m_maxBtn"), QPoint(3, 3));
  widgettest::click(child("m_minBtn"), QPoint(3, 3));
  EXPECT_TRUE(window_->windowState() & Qt::WindowMinimized);
  EXPECT_FALSE(window_->isMaxByButton());
  EXPECT_TRUE(showsPicture("but_max_hot"));
  widgettest::click(child("m_closeBtn"), QPoint(3, 3));
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(HallWindow, DraggingTheCaptionMovesTheWindowAndADoubleClickMaximises) {
  window_->show();
  QWidget* title = child<QWidget>("title");
  QWidget* webView = window_->webView();
  const QPoint start = window_->pos();
  const QPoint grip = title->mapToGlobal(QPoint(300, 25));
  // The positions are global because the window moves under the pointer during the drag; local
  // ones would shift along with it. In the move event no button changes, but the left one is held
  // down.
  widgettest::mouseAtGlobal(title, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
  widgettest::mouseAtGlobal(title, QEvent::MouseMove, grip + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
  widgettest::mouseAtGlobal(title, QEvent::MouseButtonRelease, grip + QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(window_->pos(), start + QPoint(40, 30));  // offscreen has no system move: moved by hand

  // A double-click on the web view leaves the size alone; on the caption it maximises.
  QMouseEvent onPage(QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(webView, &onPage);
  QMouseEvent onCaption(QEvent::MouseButtonDblClick, QPoint(300, 25), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(title, &onCaption);
  // Maximising does not happen inside the double-click event but once the event loop runs, so the
  // flag is still false here and is waited for on the next line.
  EXPECT_FALSE(window_->isMaxByButton());
  EXPECT_TRUE(QTest::qWaitFor([this] { return window_->isMaxByButton(); }, 5000));
}

TEST_F(HallWindow, SkinColourFillsTheTitleAndThePictureIsMirroredAtItsRight) {
  QTemporaryDir dir;
  // The picture is red in its left 20 columns and green in its right 20, so the pixels show
  // whether it was mirrored.
  QImage skin(40, 50, QImage::Format_ARGB32);
  skin.fill(QColor(0, 255, 0));
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 20; ++x) skin.setPixelColor(x, y, QColor(255, 0, 0));
  }
  const QString path = dir.filePath(QStringLiteral("skin.png"));
  ASSERT_TRUE(skin.save(path));
  window_->show();
  QWidget* title = child<QWidget>("title");
  const QColor plain = title->grab().toImage().pixelColor(title->width() - 3, 3);
  EXPECT_EQ(plain, QColor(241, 245, 246));

  emit link_.sig_changeSkinColor(QStringLiteral("#102030"));
  QImage painted = title->grab().toImage();
  EXPECT_EQ(painted.pixelColor(title->width() - 3, 3), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(painted.pixelColor(300, 3), QColor(0x10, 0x20, 0x30));

  emit link_.sig_changeSkin(path);
  painted = title->grab().toImage();
  // The 40 pixel wide picture ends at the title's right edge. Mirrored, the pixel at width - 3
  // comes from column 2, which is red, and the one at width - 38 from column 37, which is green.
  // The one at width - 45 lies left of the picture and shows the skin colour.
  EXPECT_EQ(painted.pixelColor(title->width() - 3, 3), QColor(255, 0, 0));  // the left half, mirrored
  EXPECT_EQ(painted.pixelColor(title->width() - 38, 3), QColor(0, 255, 0));
  EXPECT_EQ(painted.pixelColor(title->width() - 45, 3), QColor(0x10, 0x20, 0x30));
}

TEST_F(HallWindow, CategoriesShowUpToSixButtonsWithTheirNamesAndIcons) {
  const char* buttons[] = {"m_firstClassBtn", "m_secondClassBtn", "m_thirdClassBtn",
                           "m_fourClassBtn",  "m_fiveClassBtn",   "m_RankingListBtn"};
  window_->show();
  for (const char* name : buttons) EXPECT_FALSE(child(name)->isVisible()) << name;
  // An empty list leaves the buttons hidden, six entries fill them, and with eight the last two
  // find no button and are left out. The same window takes the lists one after the other.
  for (int count : {0, 6, 8}) {
    QList<PROGRAM_CLASS_INFO> list;
    for (int i = 0; i < count; ++i)
      list << category(QStringLiteral("C%1").arg(i), QStringLiteral("http://x/%1").arg(i));
    window_->slot_HallSubClass(list);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(child(buttons[i])->isVisible(), count > 0) << count << " " << buttons[i];
      if (count > 0) {
        EXPECT_EQ(child(buttons[i])->GetText(), QStringLiteral("C%1").arg(i));
      }
      // GetText() gives the category's name while text() keeps the caption from the form. The two
      // must stay apart, because pages are matched to buttons by the caption.
      EXPECT_EQ(child(buttons[i])->text(), kCaptions[i]);  // the form captions stay
    }
  }
}

TEST_F(HallWindow, CategoryPagesAndWhereTheTokenGoes) {
  const QString base = settings_.roomPageBase;
  // A service host nothing answers on; the web view asks for its pages all the same.
  settings_.roomPageBase = QStringLiteral("https://127.0.0.1:59999");
  // The first window is destroyed before the second is built, so that there are never two windows
  // on the same link and page network.
  window_.reset();
  window_ = std::make_unique<Harbel>(&link_, http_.get(), settings_, &pages_);
  QList<PROGRAM_CLASS_INFO> list;
  list << category(kCaptions[0], QStringLiteral("https://127.0.0.1:59999/show"))
       << category(QStringLiteral("Not a caption"), QStringLiteral("https://127.0.0.1:59999/other"))
       << category(kCaptions[2], base + QStringLiteral("/hall/events"))
       << category(kCaptions[3], QStringLiteral("http://127.0.0.2:59999/members?x=1"))
       << category(kCaptions[4], QStringLiteral("https://127.0.0.1:59999/mine"));
  window_->slot_HallSubClass(list);
  struct Case {
    const char* button;
    QString loads;  // empty: nothing is loaded
  };
  // The second category's name matches no caption, so its button has no page. The first page is on
  // the service host and is still loaded as it stands, while the fifth gets the user and the token
  // added, with "t&k" written as t%26k so that it stays one value.
  const Case cases[] = {
      {"m_firstClassBtn", QStringLiteral("https://127.0.0.1:59999/show")},
      {"m_secondClassBtn", QString()},
      {"m_thirdClassBtn", base + QStringLiteral("/hall/events")},
      {"m_fourClassBtn", QStringLiteral("http://127.0.0.2:59999/members?x=1")},  // another host: no token
      {"m_fiveClassBtn",
       QStringLiteral("https://127.0.0.1:59999/mine?userid=7&token_userid=7&token=t%26k&device=6&version=1")},
  };
  for (const Case& c : cases) {
    pages_.asked.clear();
    widgettest::click(child(c.button), QPoint(5, 5));
    // The button becomes the current one even when it has no page to load.
    EXPECT_EQ(window_->currentButton(), child(c.button));
    EXPECT_TRUE(child(c.button)->isSelectedState());
    if (c.loads.isEmpty()) {
      // Nothing signals that a load did not happen, so a short fixed wait has to do.
      QTest::qWait(100);
      EXPECT_TRUE(pages_.asked.isEmpty()) << c.button << pages_.asked.join(QLatin1Char(' '));
    } else {
      EXPECT_TRUE(waitAsked(c.loads)) << c.button << " " << pages_.asked.join(QLatin1Char(' '));
    }
  }
  EXPECT_FALSE(child("m_firstClassBtn")->isSelectedState());
  EXPECT_FALSE(child("m_hotBtn")->isSelectedState());
  pages_.asked.clear();
  // Refresh loads the current button's page again, with the user and token added once more.
  widgettest::click(child("m_refreshBtn"), QPoint(5, 5));
  EXPECT_TRUE(
      waitAsked(QStringLiteral("https://127.0.0.1:59999/mine?userid=7&token_userid=7&token=t%26k&device=6&version=1")));
  widgettest::click(child("m_hotBtn"), QPoint(5, 5));
  EXPECT_TRUE(waitAsked(QStringLiteral("https://127.0.0.1:59999/index/roomlist")));
  EXPECT_FALSE(child("m_fiveClassBtn")->isSelectedState());
}

TEST_F(HallWindow, LinkClicksOpenChannelsOrTheBrowserAndDropOtherSchemes) {
  BrowserCatcher browser;
  struct Case {
    const char* link;
    const char* sent;     // to the client
    const char* browsed;  // to the browser
  };
  const Case cases[] = {
      {"http://h/room/123", "openchannelid:123\n", nullptr},
      {"http://h/room/0123", "openchannelid:0123\n", nullptr},
      {"http://h/room/0", "", "http://h/room/0"},
      {"https://h/room/", "", "https://h/room/"},
      {"http://h/room/123?a=1", "", "http://h/room/123?a=1"},
      {"http://h/room/4294967296", "", "http://h/room/4294967296"},
      {"file:///etc/passwd", "", nullptr},
      {"javascript:alert(1)", "", nullptr},
      {"vyapp://open/now", "", nullptr},
  };
  for (const Case& c : cases) {
    // Both records are emptied for each case, so that a message or page from an earlier link
    // cannot pass for this one.
    client_.clearReceived();
    browser.opened.clear();
    window_->slot_linkClicked(QUrl(QString::fromLatin1(c.link)));
    EXPECT_EQ(sentUntil("mark"), QByteArray(c.sent)) << c.link;
    EXPECT_EQ(browser.opened, c.browsed ? QStringList{QString::fromLatin1(c.browsed)} : QStringList()) << c.link;
  }
}

// On a desktop without a browser the toolkit only writes to the standard error: the window says it.
TEST_F(HallWindow, APageNoBrowserOpensIsSaidInTheWindowAsText) {
  QStringList asked;
  bool opens = false;
  // The opener reads opens by reference, so changing the variable below switches between a desktop
  // with a browser and one without.
  browser_ = [&](const QUrl& url) {
    asked << url.toString();
    return opens;
  };
  QLabel* notice = window_->pageNotice();
  window_->show();
  EXPECT_FALSE(notice->isVisible());

  window_->slot_linkClicked(QUrl(QStringLiteral("http://other.example/page")));
  EXPECT_EQ(asked, QStringList{"http://other.example/page"});
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), QStringLiteral("无法打开网页 http://other.example/page：没有找到可用的浏览器。"));

  // The page's address is shown as it is written, never as markup; a long one is cut.
  window_->slot_linkClicked(QUrl(QStringLiteral("http://h/a?<b>x</b>")));
  // As plain text the label shows "<b>" as characters and does not interpret it.
  EXPECT_EQ(notice->textFormat(), Qt::PlainText);
  EXPECT_TRUE(notice->text().startsWith(QStringLiteral("无法打开网页 http://h/a?"))) << notice->text();
  const QSize size = window_->size();
  window_->slot_linkClicked(QUrl(QStringLiteral("http://h/") + QString(400, QLatin1Char('a'))));
  // Pending layout work is done first; otherwise the width could be read before a long text had a
  // chance to widen the window.
  QCoreApplication::processEvents();
  EXPECT_LT(notice->text().size(), 160);
  EXPECT_EQ(window_->size().width(), size.width()) << "the window is not widened";

  // The next link the browser opens, or a channel, takes the line away.
  opens = true;
  window_->slot_linkClicked(QUrl(QStringLiteral("http://other.example/page")));
  EXPECT_FALSE(notice->isVisible());
  opens = false;
  window_->slot_linkClicked(QUrl(QStringLiteral("http://other.example/page")));
  EXPECT_TRUE(notice->isVisible());
  window_->slot_linkClicked(QUrl(QStringLiteral("http://h/room/123")));
  EXPECT_FALSE(notice->isVisible());
}

TEST_F(HallWindow, AClickInTheServicePageReachesTheClient) {
  QWebView* view = window_->webView();
  ASSERT_TRUE(
      QTest::qWaitFor([view] { return !view->page()->mainFrame()->findFirstElement("#channel").isNull(); }, 20000));
  client_.clearReceived();
  view->page()
      ->mainFrame()
      ->findFirstElement(QStringLiteral("#channel"))
      .evaluateJavaScript(QStringLiteral("this.click()"));
  EXPECT_TRUE(client_.waitForReceived("openchannelid:80001\n"));
}

TEST_F(HallWindow, APageCannotLeadTheViewAwayFromHttp) {
  QTemporaryDir dir;
  QFile secret(dir.filePath(QStringLiteral("secret.txt")));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("local-secret-text");
  secret.close();
  // Even a load the window would never start reaches nothing but http(s).
  QWebView* view = window_->webView();
  ASSERT_TRUE(
      QTest::qWaitFor([view] { return !view->page()->mainFrame()->findFirstElement("#channel").isNull(); }, 20000));
  // The spy is set up only after the first page has arrived, so that the finish it records is the
  // one of the file load below.
  QSignalSpy finished(view, &QWebView::loadFinished);
  view->load(QUrl::fromLocalFile(secret.fileName()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 10000));
  // The argument of loadFinished tells whether the load succeeded; a refused one still finishes,
  // with false.
  EXPECT_FALSE(finished.first().first().toBool());
  EXPECT_FALSE(view->page()->mainFrame()->toPlainText().contains(QStringLiteral("local-secret-text")));
  EXPECT_FALSE(view->settings()->testAttribute(QWebSettings::PluginsEnabled));
  EXPECT_TRUE(view->settings()->testAttribute(QWebSettings::JavascriptEnabled));
}

TEST_F(HallWindow, SearchLoadsTheSeekPageWithTheTextAsSent) {
  // The text comes in already escaped and must not be escaped again: a second pass would turn %20
  // into %2520, and the server would no longer read "a b&c+".
  window_->slot_Search(QStringLiteral("a%20b%26c%2B"));
  const QString page =
      settings_.liveApiBase +
      QStringLiteral("/Indexroom/seek?keyes=a%20b%26c%2B&token_userid=7&token=t%26k&device=6&version=1");
  EXPECT_TRUE(waitAsked(page));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !stand_.queries("/live/Indexroom/seek").empty(); }, 10000));
  const auto query = stand_.queries("/live/Indexroom/seek").front();
  EXPECT_EQ(query.find("keyes")->second, "a b&c+");
  EXPECT_EQ(query.find("token")->second, "t&k");
}

TEST_F(HallWindow, RecentButtonAsksEachTimeAndTogglesThePopup) {
  window_->show();
  widgettest::click(child("m_recentBtn"), QPoint(5, 5));
  EXPECT_TRUE(window_->recentWidget()->isVisible());
  // The popup's place is measured from the button's top left corner on the screen: 306 / 2 + 45 =
  // 198 pixels to the left, and 14 pixels below the button's lower edge.
  const QPoint corner = child("m_recentBtn")->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(window_->recentWidget()->pos(),
            QPoint(corner.x() - 306 / 2 - 45, corner.y() + child("m_recentBtn")->height() + 14));
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return window_->recentWidget()->list()->channelModel()->rowCount() == 1; }, 10000));
  widgettest::click(child("m_recentBtn"), QPoint(5, 5));
  EXPECT_FALSE(window_->recentWidget()->isVisible());
  // The click that hides the popup asks for the history too, so there are two queries after two
  // clicks.
  EXPECT_TRUE(QTest::qWaitFor([this] { return stand_.queries("/live/channel/history").size() == 2; }, 10000));
}

TEST_F(HallWindow, CurrentShowBar) {
  QWidget* bar = child<QWidget>("liveWidget");
  QLabel* logo = child<QLabel>("m_capPicLabel");
  QLabel* name = child<QLabel>("liveNameLabel");
  // The window itself is hidden here, and isVisible() would be false for every child.
  // isVisibleTo() tells whether the bar would show along with the window.
  EXPECT_FALSE(bar->isVisibleTo(window_.get()));
  emit link_.sig_rebackHall(QStringLiteral("频道一"));
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(bar->isVisible());
  EXPECT_FALSE(logo->isVisible());
  EXPECT_EQ(name->text(), QStringLiteral("频道一"));
  EXPECT_EQ(window_->liveMovie()->state(), QMovie::Running);

  struct Anchor {
    const char* text;
    bool before, after;
  };
  // "1" sets the flag, "0" clears it and "2" leaves it as it is, tried from both states. The rows
  // build on each other, each before being the after of the row above, and the last leaves the
  // flag off for the closing test below.
  for (const Anchor& a :
       {Anchor{"1", false, true}, Anchor{"2", true, true}, Anchor{"0", true, false}, Anchor{"2", false, false}}) {
    ASSERT_EQ(window_->isAnchor(), a.before) << a.text;
    emit link_.sig_rebackHallSetAnchor(QString::fromLatin1(a.text));
    EXPECT_EQ(window_->isAnchor(), a.after) << a.text;
  }

  client_.clearReceived();
  // A click on the name goes back to the show: the window hides and its animation stops, but the
  // bar stays open for the next time the window is shown.
  widgettest::click(name, QPoint(2, 2));
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(window_->liveMovie()->state(), QMovie::NotRunning);
  EXPECT_TRUE(bar->isVisibleTo(window_.get()));
  EXPECT_EQ(sentUntil("mark"), QByteArray("OpenCurShow\n"));

  // Without the anchor flag the bar closes at once.
  emit link_.sig_rebackHall(QStringLiteral("频道一"));
  client_.clearReceived();
  widgettest::click(child("closeLiveButton"), QPoint(3, 3));
  EXPECT_EQ(sentUntil("mark"), QByteArray("CloseCurShow\n"));
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(logo->isVisible());
}

TEST_F(HallWindow, OnTheMicrophoneClosingAsksFirst) {
  struct Case {
    const char* answer;
    QByteArray sent;
    bool anchorAfter, barAfter;
  };
  const Case cases[] = {{"取消", "", true, true}, {"确定", "CloseCurShow\n", false, false}};
  // The box is over the window, wherever the window stands; not in the middle of the screen.
  window_->move(-325, -110);
  const QPoint windowCentre = window_->frameGeometry().center();
  ASSERT_GT((windowCentre - QGuiApplication::primaryScreen()->availableGeometry().center()).manhattanLength(), 80);
  // Cancelling comes first and must leave the flag and the bar untouched; confirming then sends
  // the message and clears both.
  for (const Case& c : cases) {
    emit link_.sig_rebackHall(QStringLiteral("频道一"));
    emit link_.sig_rebackHallSetAnchor(QStringLiteral("1"));
    client_.clearReceived();
    QString boxText;
    QPoint boxCentre;
    QTimer answer;
    // The click on the close button does not return until the box is answered, so the answer has
    // to come from a timer that runs inside the box's own event loop. Until the box is up there is
    // no modal widget, and the timer simply tries again.
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // The timer stops before the button is clicked, so the box is answered only once.
      answer.stop();
      boxText = box->windowTitle() + QLatin1Char('|') + box->text();
      boxCentre = box->frameGeometry().center();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QString::fromUtf8(c.answer)) button->click();
      }
    });
    answer.start(20);
    widgettest::click(child("closeLiveButton"), QPoint(3, 3));
    EXPECT_EQ(boxText, QStringLiteral("直播提示:|您正在麦序上，确定要退出频道吗？"));
    // The box may be off by 6 pixels, horizontal and vertical distance added together.
    EXPECT_LE((boxCentre - windowCentre).manhattanLength(), 6) << boxCentre.x() << "," << boxCentre.y();
    EXPECT_EQ(sentUntil("mark"), c.sent) << c.answer;
    EXPECT_EQ(window_->isAnchor(), c.anchorAfter) << c.answer;
    EXPECT_EQ(child<QWidget>("liveWidget")->isVisible(), c.barAfter) << c.answer;
  }
}

}  // namespace
}  // namespace harbel

#include "window_test.moc"
