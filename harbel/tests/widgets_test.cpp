// The hall's own widgets, headless: the picture button, the search box and the recent-channel
// popup with its row painter.
#include "harbel/common_fun.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"
#include "harbel/recent_widget.h"
#include "harbel/search_widget.h"
#include "harbel/ui_resources.h"
#include "harbel/vy_push_button_ex.h"

#include "scripted_client.h"

#include <widget_test_support.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace harbel {
namespace {

// Pictures of a given size and colour in a folder of the test's own.
class PictureFolder {
 public:
  // Writes a one-colour PNG and returns its full path. The same name overwrites the earlier file,
  // and the files vanish with this object, so it has to outlive the widgets that load from it. An
  // empty size gives an image that cannot be saved, so no file appears.
  QString make(const char* name, QSize size, QColor color = Qt::red) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir_.filePath(QLatin1String(name));
    image.save(path, "PNG");
    return path;
  }

 private:
  QTemporaryDir dir_;
};

// --- Picture button ---------------------------------------------------------------------------

TEST(HallButton, TakesTheSizeOfTheStatePicture) {
  // Each state's picture has its own size, so the button's size tells which picture is in use.
  PictureFolder pictures;
  VyPushButtonEx button;
  button.setNorPic(pictures.make("n.png", QSize(80, 30)));
  button.setEntPic(pictures.make("h.png", QSize(60, 20)));
  button.setPrePic(pictures.make("p.png", QSize(40, 10)));
  struct Step {
    const char* what;
    std::function<void()> act;
    QSize size;
  };
  // The steps run on one button and each starts from the state the last one left. A release inside
  // returns to the normal picture, SetBtState(1) shows the hover picture without any mouse event,
  // and an unknown state such as 7 changes nothing.
  const Step steps[] = {
      {"at rest", [] {}, QSize(80, 30)},
      {"hovered", [&] { widgettest::enter(&button); }, QSize(60, 20)},
      {"pressed", [&] { widgettest::mouse(&button, QEvent::MouseButtonPress, QPoint(2, 2)); }, QSize(40, 10)},
      {"released inside",
       [&] { widgettest::mouse(&button, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton); },
       QSize(80, 30)},
      {"state 1 from outside", [&] { button.SetBtState(1); }, QSize(60, 20)},
      {"state 7 ignored", [&] { button.SetBtState(7); }, QSize(60, 20)},
      {"missing picture",
       [&] {
         // State 0 comes first so that the normal picture is the one in use; a path that cannot be
         // loaded then shrinks the button to 0 x 0.
         button.SetBtState(0);
         button.setNorPic(QStringLiteral("/no/such.png"));
       },
       QSize(0, 0)},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(button.size(), step.size) << step.what;
  }
}

TEST(HallButton, ClicksOnlyOnAReleaseInsideAfterAPress) {
  PictureFolder pictures;
  struct Case {
    const char* what;
    bool press;
    QPoint release;
    Qt::MouseButton button;
    int clicks;
  };
  // The button is 80 px wide, so x = 5 lies inside and x = 200 outside.
  const Case cases[] = {
      {"press and release inside", true, QPoint(5, 5), Qt::LeftButton, 1},
      {"released outside", true, QPoint(200, 5), Qt::LeftButton, 0},
      {"release without press", false, QPoint(5, 5), Qt::LeftButton, 0},
      {"right button", true, QPoint(5, 5), Qt::RightButton, 0},
  };
  for (const Case& c : cases) {
    VyPushButtonEx button;
    button.setNorPic(pictures.make("n.png", QSize(80, 30)));
    button.setPrePic(pictures.make("p.png", QSize(80, 30)));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    if (c.press) widgettest::mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5), c.button, c.button);
    // No button is given as held, because by the time of a release event the released one no
    // longer counts as pressed.
    widgettest::mouse(&button, QEvent::MouseButtonRelease, c.release, c.button, Qt::NoButton);
    EXPECT_EQ(clicked.count(), c.clicks) << c.what;
    // Holds for the cases without a click too: a release outside or a right click must not leave
    // the button looking pressed.
    EXPECT_FALSE(button.isDown()) << c.what;
  }
}

TEST(HallButton, CaptionColoursFollowHoverSelectionAndEnabling) {
  // Only the hover colour is handed to the button below; black and white are its own defaults for
  // a normal and a selected caption.
  const QColor normal(0, 0, 0), hover(245, 148, 55), selected(255, 255, 255);
  struct Case {
    const char* what;
    bool selectedState;
    bool hovered;
    bool enabled;
    QColor expected;
  };
  // Selection wins over hover, and a disabled button takes the hover colour even with no pointer
  // on it.
  const Case cases[] = {
      {"normal", false, false, true, normal},    {"hovered", false, true, true, hover},
      {"selected", true, false, true, selected}, {"selected and hovered", true, true, true, selected},
      {"disabled", false, false, false, hover},
  };
  for (const Case& c : cases) {
    VyPushButtonEx button;
    button.SetActiveFontColor(hover);
    button.SetText(true, QStringLiteral("热门"), QPoint(4, 20));
    button.SetSelectedState(c.selectedState);
    button.SetButtonEnable(c.enabled);
    // Entered last, after selection and enabling are set, so that hover is tried against a state
    // already in place.
    if (c.hovered) widgettest::enter(&button);
    EXPECT_EQ(button.captionColor(), c.expected) << c.what;
    widgettest::leave(&button);
    // Leaving takes away the hover and nothing else: disabled still comes before selected, and
    // selected before normal.
    const QColor rest = !c.enabled ? hover : c.selectedState ? selected : normal;
    EXPECT_EQ(button.captionColor(), rest) << c.what << " after leaving";
  }
}

TEST(HallButton, LeavingRestoresTheNormalColourAndAFalseSetTextKeepsTheCaption) {
  VyPushButtonEx button;
  button.SetText(true, QStringLiteral("one"), QPoint(4, 20));
  // With false as its first argument SetText() ignores both the text and the position, so the
  // values of the call above must remain.
  button.SetText(false, QStringLiteral("two"), QPoint(9, 9));
  EXPECT_EQ(button.GetText(), QStringLiteral("one"));
  EXPECT_EQ(button.captionPosition(), QPoint(4, 20));
  widgettest::enter(&button);
  // The hover colour of a button on which SetActiveFontColor() was not called.
  EXPECT_EQ(button.captionColor(), QColor(161, 161, 161));
  widgettest::leave(&button);
  EXPECT_EQ(button.captionColor(), QColor(0, 0, 0));
}

TEST(HallButton, PressEffectMovesTheCaptionOnlyWhilePressed) {
  PictureFolder pictures;
  VyPushButtonEx button;
  button.setNorPic(pictures.make("n.png", QSize(80, 30)));
  button.setPrePic(pictures.make("p.png", QSize(80, 30)));
  button.SetText(true, QStringLiteral("x"), QPoint(10, 20));
  button.SetIsNeedPressEffect(true);
  QSignalSpy clicked(&button, &QPushButton::clicked);
  // Repeated to catch drift: a press moves the caption by (1, 1), from (10, 20) to (11, 21). If a
  // release did not undo it, three rounds would end at (13, 23).
  for (int i = 0; i < 3; ++i) {
    widgettest::mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(button.captionPosition(), QPoint(11, 21));
    widgettest::mouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
  }
  EXPECT_EQ(clicked.count(), 3);
  EXPECT_EQ(button.captionPosition(), QPoint(10, 20));
}

TEST(HallButton, StyleSheetFromAFileAndAMissingFileChangesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.qss"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("QPushButton { color: red; }");
  // Closed before use, so that the text is in the file when the button reads it.
  file.close();
  VyPushButtonEx button;
  // Takes the path of a file, unlike Qt's setStyleSheet(), which takes the style text itself.
  button.SetStyleSheet(path);
  EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton { color: red; }"));
  button.SetStyleSheet(dir.filePath(QStringLiteral("missing.qss")));
  EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton { color: red; }"));
}

TEST(HallButton, PopUpCompanionHidesOnFocusLossUnlessThePointerIsOverEither) {
  PictureFolder pictures;
  QWidget window;
  window.setGeometry(0, 0, 400, 300);
  auto* button = new VyPushButtonEx(&window);
  button->setNorPic(pictures.make("n.png", QSize(40, 30)));
  button->move(10, 10);
  // A tool window is a window of its own despite its parent, so its geometry is in screen
  // coordinates: x 200 to 299 and y 200 to 279. The point (250, 240) is therefore over it and
  // (390, 20) is not.
  QWidget popup(&window, Qt::Tool | Qt::FramelessWindowHint);
  popup.setGeometry(200, 200, 100, 80);
  button->setHavePopSubWidget(true, &popup);
  window.show();
  struct Case {
    const char* what;
    QPoint pointer;
    bool staysOpen;
  };
  // Built after window.show(), so that mapToGlobal() works from the place where the window really
  // is.
  const Case cases[] = {
      {"pointer elsewhere", QPoint(390, 20), false},
      {"pointer over the popup", QPoint(250, 240), true},
      {"pointer over the button", button->mapToGlobal(QPoint(5, 5)), true},
  };
  for (const Case& c : cases) {
    // Shown anew for each case, because the case before may have hidden it.
    popup.show();
    QCursor::setPos(c.pointer);
    // The pointer may move some time after setPos(), and the button's decision rests on where it
    // is when focus is lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == c.pointer; }, 5000)) << c.what;
    // Sent by hand, so the result does not hang on whether the platform gives this window the
    // focus.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(button, &out);
    EXPECT_EQ(popup.isVisible(), c.staysOpen) << c.what;
  }
}

// --- Search box --------------------------------------------------------------------------------

TEST(HallSearch, EmitsTheTrimmedEncodedTextOncePerReturnOrClick) {
  struct Case {
    const char* typed;
    const char* emitted;  // null: nothing
  };
  // Outer blanks are cut while inner ones become %20, and other characters are encoded byte by
  // byte from UTF-8, so 中 turns into %E4%B8%AD. The marks - . _ ~ stay as they are, and text that
  // is empty after trimming emits nothing.
  const Case cases[] = {
      {"  word  ", "word"}, {"中文 台", "%E4%B8%AD%E6%96%87%20%E5%8F%B0"},
      {"a+b", "a%2Bb"},     {"x&y=z", "x%26y%3Dz"},
      {"-._~", "-._~"},     {"   ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SearchWidget box;
    QSignalSpy searched(&box, &SearchWidget::SearchSignal);
    box.lineEdit()->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    // The second trigger works on the same text, so it also shows that the first search left the
    // box unchanged.
    widgettest::click(box.searchButton(), QPoint(2, 2));
    if (!c.emitted) {
      EXPECT_EQ(searched.count(), 0) << c.typed;
      continue;
    }
    ASSERT_EQ(searched.count(), 2) << c.typed;  // one for Return, one for the button
    EXPECT_EQ(searched.at(0).at(0).toString(), QString::fromLatin1(c.emitted)) << c.typed;
    EXPECT_EQ(searched.at(1).at(0).toString(), QString::fromLatin1(c.emitted)) << c.typed;
  }
}

TEST(HallSearch, MenuShowsTheActionsThatApply) {
  struct Case {
    const char* what;
    const char* text;
    int selectFrom, selectLength;
    const char* clipboard;
    bool cutCopy, paste, selectAll;
  };
  // What counts is text other than blanks. In "a   b" the selection from 1 with length 3 covers
  // just the three spaces, so cut and copy stay hidden while select all shows. A clipboard of
  // blanks likewise hides paste.
  const Case cases[] = {
      {"all empty", "", 0, 0, "", false, false, false},
      {"selection of blanks", "a   b", 1, 3, "", false, false, true},
      {"word selected", "abc", 0, 2, "  ", true, false, true},
      {"clipboard text", "", 0, 0, " x ", false, true, false},
  };
  for (const Case& c : cases) {
    SeachLineEdit line;
    line.setText(QString::fromUtf8(c.text));
    if (c.selectLength > 0) line.setSelection(c.selectFrom, c.selectLength);
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    // Called directly, so the visibility can be checked without opening the menu, which would wait
    // for the user.
    line.updateMenuActions();
    const QList<QAction*> actions = line.menu()->actions();
    // The checks below go by position: cut, copy, paste, a separator, select all. A new menu entry
    // means new indexes here.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("剪切"));
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[0]->isVisible(), c.cutCopy) << c.what;
    EXPECT_EQ(actions[1]->isVisible(), c.cutCopy) << c.what;
    EXPECT_EQ(actions[2]->isVisible(), c.paste) << c.what;
    EXPECT_EQ(actions[4]->isVisible(), c.selectAll) << c.what;
  }
}

TEST(HallSearch, PasteCutAndCopyUseTheClipboard) {
  SeachLineEdit line;
  // A clipboard of nothing but blanks pastes nothing. Blanks around real text, as in " a " below,
  // are kept and not trimmed.
  QApplication::clipboard()->setText(QStringLiteral("   "));
  line.slot_Paste();
  EXPECT_EQ(line.text(), QString());
  QApplication::clipboard()->setText(QStringLiteral(" a "));
  line.slot_Paste();
  EXPECT_EQ(line.text(), QStringLiteral(" a "));
  line.setText(QStringLiteral("hello"));
  // Selects "he", so cutting moves those two letters to the clipboard and leaves "llo".
  line.setSelection(0, 2);
  line.slot_Cut();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("he"));
  EXPECT_EQ(line.text(), QStringLiteral("llo"));
  // Selects the whole line; slot_Copy() then has a selection to work on.
  line.slot_GetAll();
  line.slot_Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("llo"));
}

// --- Recent-channel popup ------------------------------------------------------------------------

CHANNEL_INFO channel(qint64 id, qint32 number, const QString& name, bool live, const QString& pic, qint32 icon) {
  CHANNEL_INFO c;
  c.channelId = id;
  c.number = number;
  c.channelName = name;
  c.isLive = live;
  c.picPath = pic;
  c.iconId = icon;
  return c;
}

class RecentPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, as the tests and the row painter load pictures from the ":/Harbel" resources.
    initUiResources();
    // The credentials are empty because the tests emit sig_RecentChannel themselves in place of an
    // answer from the service.
    http_ = std::make_unique<HttpMgr>(
        HallSettings::defaults(), [] { return HallCredentials{}; }, FilePathMgr::instance());
  }

  // One row painted by the delegate into a 300 x 68 picture.
  QImage row(const CHANNEL_INFO& c, bool hovered) {
    QStandardItemModel model;
    auto* item = new QStandardItem;
    // The whole record travels in one role, from which the delegate takes all it paints.
    item->setData(QVariant::fromValue(c), ChannelInfoRole);
    model.appendRow(item);
    QImage image(300, 68, QImage::Format_ARGB32);
    // Whatever the delegate leaves unpainted keeps alpha 0. The hover, blank-picture and first-ink
    // checks all rely on this.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 68);
    if (hovered) option.state |= QStyle::State_MouseOver;
    RecentChannelDelegate().paint(&painter, option, model.index(0, 0));
    return image;
  }

  // Not started in this fixture, so it has no client. The test that needs a working link makes its
  // own.
  LocalSocketMgr link_;
  std::unique_ptr<HttpMgr> http_;
};

TEST_F(RecentPopup, EachAnswerReplacesTheRows) {
  RecentWidget popup(http_.get(), &link_);
  QStandardItemModel* model = popup.list()->channelModel();
  // The popup's slot runs inside this emit, so the rows can be checked on the next line without
  // waiting.
  emit http_->sig_RecentChannel(
      {channel(5, 0, "a", false, {}, 0), channel(6, 0, "b", true, {}, 1), channel(7, 0, "c", false, {}, 2)});
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->index(1, 0).data(ChannelIdRole).toLongLong(), 6);
  EXPECT_EQ(model->index(1, 0).data(ChannelInfoRole).value<CHANNEL_INFO>().channelName, QStringLiteral("b"));
  EXPECT_EQ(model->item(1)->sizeHint(), QSize(423, 68));
  // Three rows must become one and not four: an answer replaces the list and is not added to it.
  emit http_->sig_RecentChannel({channel(9, 0, "z", false, {}, 0)});
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->index(0, 0).data(ChannelIdRole).toLongLong(), 9);
  // An empty answer is valid too and clears the list.
  emit http_->sig_RecentChannel({});
  EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(RecentPopup, RowPictureIsTheFileTheBuiltInHeadOrTheDefault) {
  PictureFolder pictures;
  const QString own = pictures.make("own.png", QSize(20, 20), QColor(0, 200, 0));
  const QColor defaultCentre = QImage(QStringLiteral(":/Harbel/pic_nor")).pixelColor(25, 25);
  // Scaled to 50 x 50 like the picture in the row, so that the pixel compared is the one that gets
  // painted.
  const QColor headCentre = CommonFun::getRoomSysHead(3).toImage().scaled(50, 50).pixelColor(25, 25);
  // If a resource were not loaded the expected colours would mean nothing, so the test stops here.
  ASSERT_TRUE(defaultCentre.isValid());
  ASSERT_FALSE(CommonFun::getRoomSysHead(3).isNull());
  struct Case {
    const char* what;
    QString pic;
    qint32 icon;
    QColor centre;
  };
  // A picture path decides first: if it cannot be read the default is shown, even though head 3 is
  // available. Without a path the head number counts, -1 gives the default, and a number past the
  // end of the strip leaves the place unpainted.
  const Case cases[] = {
      {"own picture", own, 3, QColor(0, 200, 0)},
      {"unreadable picture", pictures.make("bad.png", QSize(0, 0)) + QStringLiteral("x"), 3, defaultCentre},
      {"built-in head 3", QString(), 3, headCentre},
      {"no head: default", QString(), -1, defaultCentre},
      {"head beyond the strip: blank", QString(), 999, QColor(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    const QImage image = row(channel(1, 0, QStringLiteral("n"), false, c.pic, c.icon), false);
    // The picture starts 10 px in from the left and top, so its centre (25, 25) falls on (35, 35)
    // of the row.
    EXPECT_EQ(image.pixelColor(35, 35), c.centre) << c.what;
  }
}

TEST_F(RecentPopup, HoverLiveMarkNumberLineAndElidedName) {
  const QImage plain = row(channel(77, 0, QStringLiteral("Room"), false, {}, -1), false);
  const QImage hovered = row(channel(77, 0, QStringLiteral("Room"), false, {}, -1), true);
  // The corner (5, 5) lies outside the channel picture, so it shows the bare background: nothing
  // at rest, a solid colour under the pointer.
  EXPECT_EQ(plain.pixelColor(5, 5), QColor(0, 0, 0, 0));
  EXPECT_EQ(hovered.pixelColor(5, 5), QColor(119, 130, 152));

  // "ID:" shows the number when it is positive, else the id.
  EXPECT_EQ(row(channel(77, 0, QStringLiteral("Room"), false, {}, -1), false),
            row(channel(1, 77, QStringLiteral("Room"), false, {}, -1), false));
  // A negative number is treated like 0, so the row falls back to the id 77.
  EXPECT_EQ(row(channel(77, -4, QStringLiteral("Room"), false, {}, -1), false), plain);
  // Another id must change the picture; otherwise the equal rows above could simply be rows with
  // no number line painted.
  EXPECT_NE(row(channel(78, 0, QStringLiteral("Room"), false, {}, -1), false), plain);

  // The live mark, cold and hot, and the number line 16 px further right.
  const QImage live = row(channel(77, 0, QStringLiteral("Room"), true, {}, -1), false);
  const QImage liveHovered = row(channel(77, 0, QStringLiteral("Room"), true, {}, -1), true);
  // Pixel (6, 6) of the mark is found at (76, 53) of the row, which puts its top left corner at
  // (70, 47).
  EXPECT_EQ(live.pixelColor(76, 53), QImage(QStringLiteral(":/Harbel/Resources/but_zplay_nor.png")).pixelColor(6, 6));
  EXPECT_EQ(liveHovered.pixelColor(76, 53),
            QImage(QStringLiteral(":/Harbel/Resources/but_zplay_hot.png")).pixelColor(6, 6));
  // Returns the first column from "from" onwards that has a painted pixel in rows top to bottom -
  // 1, or -1 if there is none. It needs a row painted without hover, whose background is
  // transparent.
  const auto firstInkColumn = [](const QImage& image, int top, int bottom, int from) {
    for (int x = from; x < image.width(); ++x) {
      for (int y = top; y < bottom; ++y) {
        if (image.pixelColor(x, y).alpha() > 0) return x;
      }
    }
    return -1;
  };
  // Starts at 62 to pass the channel picture, which covers x 10 to 59.
  const int plainStart = firstInkColumn(plain, 34, 55, 62);
  // Starts at 84 and stops above row 46, so that the live mark, whose top is at 47, is not taken
  // for text.
  const int liveStart = firstInkColumn(live, 34, 46, 84);
  // Also catches the -1 of a row without text, which would make the difference below meaningless.
  ASSERT_GE(plainStart, 70);
  EXPECT_EQ(liveStart - plainStart, 16);

  // A long name ends in an ellipsis within w - 70.
  const QString longName(200, QLatin1Char('W'));
  QImage probe(1, 1, QImage::Format_ARGB32);
  // A painter on an image of the same format starts from the same font as the one in row(). Family
  // and pixel size must match the delegate's, or the name would be cut at another letter.
  QPainter fontPainter(&probe);
  QFont font = fontPainter.font();
  font.setFamily(QStringLiteral("微软雅黑"));
  font.setPixelSize(12);
  // 230 is the row's width of 300 less 70.
  const QString elided = QFontMetrics(font).elidedText(longName, Qt::ElideRight, 230);
  fontPainter.end();
  // Makes sure the name really was shortened; with an uncut name the comparison below would hold
  // whatever the delegate does.
  ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
  // Painting the full name must give the same picture, pixel for pixel, as painting the name
  // already shortened.
  EXPECT_EQ(row(channel(3, 0, longName, false, {}, -1), false), row(channel(3, 0, elided, false, {}, -1), false));
}

TEST_F(RecentPopup, AClickSendsOneOpenChannelMessage) {
  LinkPlace place;
  ASSERT_TRUE(place.valid());
  // Has to come before link.start(), which reads the variables.
  place.exportVariables();
  ScriptedClient client;
  ASSERT_TRUE(client.listen(place.socketPath()));
  LocalSocketMgr link;
  ASSERT_EQ(link.start({QStringLiteral("/tokenuserid:7")}), 0);
  ASSERT_TRUE(client.waitForReceived("k3y-one-time\n"));
  client.send("/token:tok\n");
  // Messages sent before the token are dropped, so the click has to wait for the linked state.
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == LocalSocketMgr::State::Linked; }, 10000));

  QWidget hall;
  RecentWidget popup(http_.get(), &link, &hall);
  // 4294967301 is 2^32 + 5, so an id cut to 32 bits anywhere on the way would arrive as 5.
  emit http_->sig_RecentChannel({channel(4294967301LL, 0, "a", false, {}, 0), channel(6, 0, "b", true, {}, 1)});
  popup.show();
  RecentChannelList* list = popup.list();
  // Asked for after show(), when the list has been laid out and the row has its place.
  const QRect first = list->visualRect(list->channelModel()->index(0, 0));
  widgettest::click(list->viewport(), first.center());
  ASSERT_TRUE(client.waitForReceived("openchannelid:4294967301\n"));
  client.send("OpenHall\n");  // a round trip: anything sent after the click has arrived
  link.sendMsg(QStringLiteral("end"));
  ASSERT_TRUE(client.waitForReceived("end\n"));
  // Bytes arrive in order, so with "end" straight after the one message, a second message from the
  // same click is ruled out.
  EXPECT_EQ(client.received(), QByteArray("k3y-one-time\nopenchannelid:4294967301\nend\n"));
  // Opening a channel does not close the popup.
  EXPECT_TRUE(popup.isVisible());
}

// The contrast ratio of two colours as the web's accessibility rules reckon it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    // Turns a stored colour value from 0 to 1 into linear light, with a straight piece near black
    // and a power curve above it.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  // Larger over smaller, so the order of the arguments does not matter. White on black gives (1 +
  // 0.05) / (0 + 0.05) = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The buttons of the title band at rest, on the band's own colour and on a skin's blue: some
// part of each stands out (3:1, what the rules ask of controls), where grey glyphs were lost on
// the skin.
TEST(HallPictures, TheTitleBandButtonsStandOutOnTheBandAndOnASkin) {
  initUiResources();
  const QColor bands[] = {QColor(241, 245, 246), QColor(QStringLiteral("#3d7fc4"))};
  for (const char* name : {"but_min_hot", "but_max_hot", "but_recovery_hot", "but_close_hot", "but_record_hot"}) {
    // Converted so that each pixel has an alpha value to blend with, whatever format the resource
    // was stored in.
    const QImage picture =
        QImage(QStringLiteral(":/Harbel/Resources/") + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull()) << name;
    for (const QColor& band : bands) {
      // 1 is the contrast of a colour with itself, the lowest there can be.
      double best = 1;
      for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          const QColor ink = picture.pixelColor(x, y);
          const double a = ink.alphaF();
          // The colour seen once the glyph lies on the band: ink by its alpha, band by the rest. A
          // fully transparent pixel gives the band itself, with contrast 1, and so cannot raise
          // the best value.
          const QColor seen =
              QColor::fromRgbF(ink.redF() * a + band.redF() * (1 - a), ink.greenF() * a + band.greenF() * (1 - a),
                               ink.blueF() * a + band.blueF() * (1 - a));
          best = std::max(best, contrastRatio(seen, band));
        }
      }
      // One pixel that reaches 3 is enough. The best is taken and not an average, since soft edges
      // and empty areas would pull an average down.
      EXPECT_GE(best, 3.0) << name << " on " << band.name().toStdString();
    }
  }
}

}  // namespace
}  // namespace harbel
