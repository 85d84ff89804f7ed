// The nobles and guardians dialog on local pages: links, the window object its pages may
// use and what each of its calls accepts, the context menu and the head's hit codes.
#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebElement>
#include <QWebFrame>

#include "kitvel/hit_test.h"
#include "kitvel/noble_and_ward_widget.h"
#include "kitvel/vy_web_view.h"
#include "widget_test_support.h"

namespace {

// Loads small HTML pages from a temporary folder into the dialog and drives it from both sides:
// with Qt events, and with JavaScript run inside the page. Loading is asynchronous, so tests watch
// loadFinished or wait a short time before looking at the page's address. The scripts go through
// the window object NobleAndWardWidget, which accepts less than the dialog's own C++ methods. Head
// tests use dialog coordinates for hit codes and global ones for dragging.
constexpr int kWait = 15000;

// Catches the addresses the dialog hands to the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

class NobleDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    write("page.html", "<html><body><a id='next' href='second.html'>next</a></body></html>");
    write("second.html", "<html><body>second</body></html>");
    // The view is a child of the dialog, found by its object name; the fixture does not own it.
    view = dialog.findChild<VyWebView*>(QStringLiteral("webView"));
    ASSERT_NE(view, nullptr);
    dialog.show();
    load(QUrl::fromLocalFile(folder.filePath(QStringLiteral("page.html"))));
  }

  void write(const char* name, const char* html) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
  }

  void load(const QUrl& url) {
    // The spy is in place before loading starts, so an early finish is not missed.
    QSignalSpy loaded(view, &QWebView::loadFinished);
    // Called from C++, slot_click takes a file address; the same call made by a page refuses one,
    // as a test below shows.
    dialog.slot_click(url);
    ASSERT_TRUE(loaded.wait(kWait));
  }

  QVariant run(const QString& script) { return view->page()->mainFrame()->evaluateJavaScript(script); }
  QString page() const { return view->page()->mainFrame()->url().fileName(); }

  // Members are destroyed in reverse order, so the folder with the pages outlives the dialog that
  // shows them.
  QTemporaryDir folder;
  NobleAndWardWidget dialog;
  VyWebView* view = nullptr;
};

}  // namespace

TEST_F(NobleDialog, AClickedLinkLoadsInTheSameView) {
  QSignalSpy loaded(view, &QWebView::loadFinished);
  // The element's geometry is in page coordinates, which match the view's while the page is not
  // scrolled.
  const QPoint link = view->page()->mainFrame()->findFirstElement(QStringLiteral("#next")).geometry().center();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, link);
  ASSERT_TRUE(loaded.wait(kWait));
  EXPECT_EQ(page(), QStringLiteral("second.html"));
}

TEST_F(NobleDialog, PagesSeeOnlyTheThreeCallsAndCanCloseTheDialog) {
  EXPECT_EQ(run(QStringLiteral("typeof NobleAndWardWidget.closeWidget")).toString(), QStringLiteral("function"));
  EXPECT_EQ(run(QStringLiteral("typeof NobleAndWardWidget.slot_click")).toString(), QStringLiteral("function"));
  EXPECT_EQ(run(QStringLiteral("typeof NobleAndWardWidget.recharge")).toString(), QStringLiteral("function"));
  // deleteLater and show exist on the dialog itself, so finding them undefined shows that the page
  // was given a narrower object.
  EXPECT_EQ(run(QStringLiteral("typeof NobleAndWardWidget.deleteLater")).toString(), QStringLiteral("undefined"));
  EXPECT_EQ(run(QStringLiteral("typeof NobleAndWardWidget.show")).toString(), QStringLiteral("undefined"));
  // QtWebKit exposes a QObject's slots to scripts, deleteLater among them, which makes that name a
  // mark of a raw Qt object. The script counts such objects under the window's property names.
  EXPECT_EQ(run(QStringLiteral("Object.getOwnPropertyNames(window).filter(function (name) {"
                               "  var v = window[name]; return v && typeof v.deleteLater === 'function'; }).length"))
                .toInt(),
            0)
      << "no Qt object is left on the window";
  // Closing hides the dialog and keeps its page, which is why showing it again needs no new load.
  run(QStringLiteral("NobleAndWardWidget.closeWidget()"));
  EXPECT_FALSE(dialog.isVisible());
  dialog.show();
  EXPECT_EQ(page(), QStringLiteral("page.html")) << "the same page shows again";
}

TEST_F(NobleDialog, TopUpOpensOnlyHttpsAddressesAndPagesLoadOnlyWebAddresses) {
  UrlCatcher catcher;
  // Handlers are set for the refused schemes too, so an address that wrongly got through would be
  // counted.
  for (const char* scheme : {"https", "http", "file", "javascript"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  }
  run(QStringLiteral("NobleAndWardWidget.recharge('https://pay.example/top-up?id=1')"));
  run(QStringLiteral("NobleAndWardWidget.recharge('file:///etc/passwd')"));
  run(QStringLiteral("NobleAndWardWidget.recharge('javascript:alert(1)')"));
  run(QStringLiteral("NobleAndWardWidget.recharge('http://pay.example/')"));
  // Four calls, one https address: the other three must leave no trace.
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened.first(), QUrl(QStringLiteral("https://pay.example/top-up?id=1")));

  run(QStringLiteral("NobleAndWardWidget.slot_click('file:///etc/passwd')"));
  run(QStringLiteral("NobleAndWardWidget.slot_click('javascript:document.title=1')"));
  // A load would start later, not inside the call, so the page gets 100 ms to change before it is
  // checked.
  QTest::qWait(100);
  EXPECT_EQ(page(), QStringLiteral("page.html"));
  // The handler table belongs to the process and refers to the local catcher, which is gone after
  // this test.
  for (const char* scheme : {"https", "http", "file", "javascript"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(NobleDialog, ShowsNoContextMenu) {
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), view->mapToGlobal(QPoint(50, 50)));
  QApplication::sendEvent(view, &menu);
  // Accepted and without a popup means that the view itself swallowed the event.
  EXPECT_TRUE(menu.isAccepted());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(NobleDialog, TheHeadIsTheCaptionWithBordersAtItsEdges) {
  struct Case {
    QPoint point;
    int code;
  };
  // The corner codes are not symmetric: (638, 1) is the top right border, while (1, 1) belongs to
  // nothing. (300, 200) lies below the head.
  const Case cases[] = {
      {{638, 1}, kitvel::HitTopRight}, {{300, 10}, kitvel::HitCaption}, {{10, 10}, kitvel::HitCaption},
      {{1, 1}, kitvel::HitNowhere},    {{615, 8}, kitvel::HitNowhere},  {{300, 200}, kitvel::HitNowhere},
  };
  for (const Case& c : cases) EXPECT_EQ(dialog.hitTestAt(c.point), c.code) << c.point;
}

TEST_F(NobleDialog, TheHeadDragsTheWindowAndTheCloseButtonDoesNot) {
  dialog.move(100, 100);
  auto* head = dialog.findChild<QWidget*>(QStringLiteral("headWidget"));
  auto* close = dialog.findChild<QWidget*>(QStringLiteral("closeBtn"));
  // The point (300, 10) is one that the hit codes above count as caption.
  const QPoint grab = dialog.mapToGlobal(QPoint(300, 10));
  widgettest::mouseAtGlobal(head, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  // A move has no button of its own; the held one is given in the buttons argument.
  widgettest::mouseAtGlobal(head, QEvent::MouseMove, grab + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
  widgettest::mouseAtGlobal(head, QEvent::MouseButtonRelease, grab + QPoint(40, 25), Qt::LeftButton, Qt::NoButton);
  // The window follows the cursor by the full offset: 100 + 40 = 140 and 100 + 25 = 125.
  EXPECT_EQ(dialog.pos(), QPoint(140, 125));

  const QPoint onClose = close->mapToGlobal(QPoint(5, 5));
  // No release follows this press, so the close button is not clicked and the dialog stays open
  // for the check.
  widgettest::mouseAtGlobal(close, QEvent::MouseButtonPress, onClose, Qt::LeftButton, Qt::LeftButton);
  widgettest::mouseAtGlobal(close, QEvent::MouseMove, onClose + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(dialog.pos(), QPoint(140, 125));
}

#include "noble_dialog_test.moc"
