// The room window's gift parts over the facade's agents on the view rig: the message area loads
// only our own pictures, the gift bar sends the chosen gift and tells a refusal, a red packet of
// the room is shown as its sender wrote it, grabbed, opened and its lucky list shown, the banner
// tells channel-wide notices with their names as text, and the skin colours the window.
#include "dorvant/records/skin_data.h"
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "kitvel/chinese_fonts.h"
#include "packed_value.h"
#include "poolrix/shared_view_sig_sender.h"
#include "qt_test_support.h"
#include "red_packet_dialog.h"
#include "room_banner.h"
#include "room_message_area.h"
#include "room_window_rig.h"
#include "service_records/gift_records.h"
#include "stagery/gift_table_view.h"
#include "vy_room_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

using namespace room_window_rig;

// Four pixels wide, so a loaded picture passes the width() > 1 test below and an empty one fails
// it.
QByteArray png() { return pngOf(4, 4, Qt::red); }

// True only when the file opened and took every byte. The QFile closes as it leaves scope, so its
// data is flushed before the caller goes on to read it.
bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(RoomMessageArea, ItLoadsOnlyOurOwnPictures) {
  QTemporaryDir home;
  // The trailing slashes matter: file names are joined to these strings by plain concatenation.
  const QString gifts = home.filePath("gift/"), elsewhere = home.filePath("elsewhere/");
  for (const QString& folder : {gifts, elsewhere}) ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(write(gifts + "rose.png", png()));
  ASSERT_TRUE(write(elsewhere + "secret.png", png()));
  // The link lies inside the permitted folder but its target does not, so a check of the path's
  // beginning alone would let it through; the real target has to be looked at.
  ASSERT_TRUE(QFile::link(elsewhere + "secret.png", gifts + "link.png"));
  ASSERT_TRUE(write(gifts + "not_a_picture.png", "text"));
  RoomMessageArea area({gifts});
  const struct {
    QString url;
    bool shown;  // a picture of its own size, not the empty one
  } cases[] = {
      {QUrl::fromLocalFile(gifts + "rose.png").toString(), true},
      {QStringLiteral("qrc:/showChat/Resources/showChat/flower.png"), true},
      {QUrl::fromLocalFile(elsewhere + "secret.png").toString(), false},
      {QUrl::fromLocalFile(gifts + "link.png").toString(), false},  // leads out of the folder
      {QUrl::fromLocalFile(gifts + "../elsewhere/secret.png").toString(), false},
      {QUrl::fromLocalFile(gifts + "missing.png").toString(), false},
      {QUrl::fromLocalFile(gifts + "not_a_picture.png").toString(), false},
      {QStringLiteral("http://127.0.0.1:1/x.png"), false},
      {QStringLiteral("x"), false},
      {QStringLiteral("qrc:/nothing/here.png"), false},
  };
  for (const auto& c : cases) {
    // Asking the document takes the same road as an image named in a message: QTextDocument hands
    // the request on to the text widget that owns it. A refusal may come back as a null image, 0
    // wide, or as a one-pixel blank; both count as not shown.
    const QImage picture = area.document()->resource(QTextDocument::ImageResource, QUrl(c.url)).value<QImage>();
    EXPECT_EQ(picture.width() > 1, c.shown) << c.url.toStdString();
  }
}

TEST(RoomMessageArea, ItOpensNoLinkAndKeepsTheLatestLines) {
  RoomMessageArea area({});
  EXPECT_FALSE(area.openLinks());
  EXPECT_FALSE(area.openExternalLinks());
  for (int line = 0; line < RoomMessageArea::kMostLines + 20; ++line) area.appendLine(QString::number(line));
  EXPECT_EQ(area.document()->blockCount(), RoomMessageArea::kMostLines);
  EXPECT_TRUE(area.toPlainText().endsWith(QString::number(RoomMessageArea::kMostLines + 19)));
}

// Each test starts in an entered room whose gift bar holds two gifts, both delivered through the
// played server. The tests then drive the window by its widgets' object names and check either the
// requests it sent or what its labels show.
class RoomGiftsTest : public ::testing::Test {
 protected:
  // Uses EXPECT throughout, as gtest's ASSERT macros return from the function and cannot stand in
  // a constructor. A failure here is therefore recorded, but the test body still runs.
  RoomGiftsTest() {
    GiftTableView::instance();
    window_ = new VyRoomWindow(kRoom);
    window_->show();
    // The window has to ask before the server can answer: server_.enter() replies in turn to the
    // black list, the enter request and the user's own record.
    window_->enter();
    EXPECT_TRUE(server_.enter(kRoom));
    // The first gift's name carries markup on purpose, so that the button and the banner can be
    // seen to show the tags as letters.
    const QByteArray document = R"({"globalgiftconf":[{"id":"1","name":"<b>Rose</b>","vymoney":"1"},)"
                                R"({"id":"2","name":"Cake","vymoney":"10"}]})";
    emit room()->getGiftConfig();
    EXPECT_TRUE(rig_.answer("GetGift", 1, [&](IKorvoCallBackNotify& server, int cseq) {
      GetGiftResponse_s answer{};
      // The answer only points into `document`, which is why that array is a local of the
      // constructor and outlives the callback.
      answer.gift_json = document.constData();
      answer.gift_json_len = static_cast<uint32_t>(document.size());
      server.OnGetGift(answer, cseq, 0, "200");
    }));
    // The tests use part() without checking for null, so the buttons have to exist before a test
    // body begins.
    EXPECT_TRUE(waitUntil([&] { return part<QAbstractButton>("btn_gift_2") != nullptr; }));
  }
  // Runs before the members are destroyed, so the window goes while the rig it works over still
  // stands.
  ~RoomGiftsTest() override { delete window_; }

  template <typename W>
  W* part(const char* name) {
    // Searches the whole tree below the window by object name and type; the result is null when
    // either does not match.
    return window_->findChild<W*>(QLatin1String(name));
  }
  QString text(const char* name) { return part<QLabel>(name)->text(); }

  // Declared before server_, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  ViewRig rig_{bob(), {{kAlice, QStringLiteral("Alice")}}};
  RoomServer server_{rig_};
  VyRoomWindow* window_ = nullptr;
};

TEST_F(RoomGiftsTest, TheGiftBarSendsTheChosenGiftAndTellsARefusal) {
  EXPECT_EQ(part<QAbstractButton>("btn_gift_1")->text(), QStringLiteral("<b>Rose</b>\n1币"));
  // Picks the second gift rather than the first, so the gift_id of 2 checked below shows that the
  // click was followed.
  part<QAbstractButton>("btn_gift_2")->click();
  part<QComboBox>("cmb_giftCount")->setCurrentText(QStringLiteral("99"));
  part<QAbstractButton>("btn_sendGift")->click();
  // Must be an ASSERT: back() on an empty list of requests would be undefined.
  ASSERT_TRUE(rig_.waitForRequest("SendGift"));
  const auto sent = rig_.requests<SendGiftRequest_s>("SendGift").back();
  EXPECT_EQ(vytest::Value(sent.gift_id), 2u);
  EXPECT_EQ(vytest::Value(sent.count), 99u);
  EXPECT_EQ(vytest::Value(sent.currency), 1u);
  EXPECT_EQ(vytest::Value(sent.channel_id), kRoom);
  // The request is answered with code 9 and status "403"; the user must be told that the balance
  // is too low.
  ASSERT_TRUE(rig_.answer("SendGift", 1,
                          [](IKorvoCallBackNotify& server, int cseq) { server.OnSendGift({}, cseq, 9, "403"); }));
  EXPECT_TRUE(waitUntil([&] { return text("lbl_giftTip") == QStringLiteral("余额不足"); }));
}

TEST_F(RoomGiftsTest, ARedPacketOfTheRoomIsShownAsWrittenGrabbedOpenedAndItsLuckyListShown) {
  // Bold text and a remote image: shown as rich text, the wish would lose its tags and could ask
  // for the picture.
  const QString wish = QStringLiteral("<b>w</b><img src=http://127.0.0.1:1/p>");
  // The other room's packet is played first. Once the second has enabled the grab button, the
  // first has had its turn, so a count of one shows that it was left out and not merely late.
  sendsRedPacket(rig_, kOtherRoom, kAlice, QStringLiteral("<i>A</i>"), QStringLiteral("elsewhere"), wish);
  sendsRedPacket(rig_, kRoom, kAlice, QStringLiteral("<i>A</i>"), QStringLiteral("rp1"), wish);
  ASSERT_TRUE(waitUntil([&] { return part<QAbstractButton>("btn_grabRedPacket")->isEnabled(); }));
  EXPECT_EQ(part<QListWidget>("list_redPackets")->count(), 1);
  EXPECT_EQ(text("lbl_redPacketWish"), wish);
  // text() returns the raw string whatever the format, so the comparison above cannot tell whether
  // the tags are drawn as letters; only the format settles it.
  EXPECT_EQ(part<QLabel>("lbl_redPacketWish")->textFormat(), Qt::PlainText);
  EXPECT_EQ(text("lbl_redPacketSender"), QStringLiteral("<i>A</i> 的红包"));

  part<QAbstractButton>("btn_grabRedPacket")->click();
  ASSERT_TRUE(rig_.answer("GrabRedPack", 1, [](IKorvoCallBackNotify& server, int cseq) {
    GrabRedPackResponse_t answer{};
    put(answer.pack_id, QStringLiteral("rp1"));
    server.OnGrabRedPack(answer, cseq, 0, "200");
  }));
  // No second click is made: the successful grab by itself must lead to the open request, and the
  // answer to that one to the lucky list request.
  ASSERT_TRUE(waitUntil([&] { return rig_.count("OpenRedPack") == 1; }));
  const auto open = rig_.requests<OpenRedPackRequest_t>("OpenRedPack").back();
  EXPECT_EQ(vytest::Value(open.user_id), kViewRigUser);
  EXPECT_EQ(QString::fromUtf8(open.pack_id), QStringLiteral("rp1"));
  ASSERT_TRUE(rig_.answer("OpenRedPack", 1, [](IKorvoCallBackNotify& server, int cseq) {
    OpenRedPackResponse_t answer{};
    put(answer.pack_id, QStringLiteral("rp1"));
    answer.money = 3.5;
    server.OnOpenRedPack(answer, cseq, 0, "200");
  }));
  ASSERT_TRUE(waitUntil([&] { return rig_.count("GetRedPackLuckyList") == 1; }));
  // Kept outside the callback because the answer holds only a pointer to it, with a count of 1.
  FortuneInfo_t fortune{};
  put(fortune.receiver.nickname, QStringLiteral("Bob"));
  fortune.money = 3.5;
  ASSERT_TRUE(rig_.answer("GetRedPackLuckyList", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    GetLuckyListResponse_t answer{};
    put(answer.pack_id, QStringLiteral("rp1"));
    answer.count = 1;
    answer.pack_fortunes = &fortune;
    server.OnGetRedPackLuckyList(answer, cseq, 0, "200");
  }));
  ASSERT_TRUE(waitUntil([&] { return part<QListWidget>("list_luckyList")->count() == 1; }));
  // Amounts are shown with two decimals, so the 3.5 in the record reads 3.50 here and in the
  // result line.
  EXPECT_EQ(part<QListWidget>("list_luckyList")->item(0)->text(), QStringLiteral("Bob 3.50 元"));
  EXPECT_EQ(text("lbl_redPacketResult"), QStringLiteral("你抢到了 3.50 元"));
}

// The user sends a red packet as he would, through the dialog of the gift bar; the room's word
// of it shows it, still told sent.
TEST_F(RoomGiftsTest, TheUsersOwnRedPacketGoesThroughTheDialogAndStaysToldSent) {
  // Queued before the click, so that it runs from the event loop once the dialog is up. If the
  // dialog holds click() until it closes, code placed after the click would come too late to fill
  // it in.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("edt_redPacketWish")->setText(QStringLiteral("<b>生日快乐</b>"));
    dialog->findChild<QAbstractButton*>("btn_sendRedPacket")->click();
  });
  part<QAbstractButton>("btn_redPacket")->click();
  ASSERT_TRUE(rig_.waitForRequest("SendRedPack"));
  const auto sent = rig_.requests<SendRedPackRequest_t>("SendRedPack").back();
  EXPECT_EQ(QString::fromUtf8(sent.wishing), QStringLiteral("<b>生日快乐</b>"));
  EXPECT_EQ(vytest::Value(sent.sender), kViewRigUser);
  ASSERT_TRUE(rig_.answer("SendRedPack", 1, [](IKorvoCallBackNotify& server, int cseq) {
    server.OnSendRedPack(Result_t{}, cseq, 0, "200");
  }));
  ASSERT_TRUE(waitUntil([&] { return text("lbl_redPacketResult") == QStringLiteral("红包已发出"); }));
  sendsRedPacket(rig_, kRoom, kViewRigUser, QStringLiteral("Bob"), QStringLiteral("rp2"),
                 QStringLiteral("<b>生日快乐</b>"));
  // Waits for the sender's line first, as proof that the room's word was handled. Only then does
  // the unchanged result line show that the word did not wipe it.
  ASSERT_TRUE(waitUntil([&] { return text("lbl_redPacketSender") == QStringLiteral("Bob 的红包"); }));
  EXPECT_EQ(text("lbl_redPacketResult"), QStringLiteral("红包已发出"));
}

// The red packets' tab holds a packet whole, its button, what the user got and its lucky list;
// the gift messages show five lines, each with its gift's picture, before they scroll.
TEST_F(RoomGiftsTest, ThePanesGiveRoomToWhatTheyHold) {
  auto* tabs = part<QTabWidget>("roomListTabs");
  // The red packets' tab is the last one. It is made current so that its page is laid out and
  // currentWidget() below returns it.
  tabs->setCurrentIndex(tabs->count() - 1);
  sendsRedPacket(rig_, kRoom, kAlice, QStringLiteral("Alice"), QStringLiteral("rp1"),
                 QStringLiteral("恭喜发财，大吉大利，祝大家今晚都有好运气"));
  ASSERT_TRUE(waitUntil([&] { return part<QAbstractButton>("btn_grabRedPacket")->isEnabled(); }));
  // The label and the list are filled directly, as only the space they take is measured here, not
  // the road by which their text arrives.
  part<QLabel>("lbl_redPacketResult")->setText(QStringLiteral("你抢到了 3.50 元"));
  for (const char* lucky : {"Bob 3.50 元 手气最佳", "Carol 1.20 元", "Dave 0.30 元"})
    part<QListWidget>("list_luckyList")->addItem(QString::fromUtf8(lucky));
  auto* page = qobject_cast<QScrollArea*>(tabs->currentWidget());
  ASSERT_NE(page, nullptr);
  // Lets the pending layout work finish; the scroll range read next would otherwise be that of the
  // page before it was filled.
  rig_.settle();
  EXPECT_EQ(page->verticalScrollBar()->maximum(), 0) << "nothing of the packet is scrolled away";
  // The button's rectangle in the viewport's own coordinates, so that containment also catches a
  // button cut off at the side, which the vertical scroll bar would not reveal.
  const QRect button(part<QWidget>("btn_grabRedPacket")->mapTo(page->viewport(), QPoint()),
                     part<QWidget>("btn_grabRedPacket")->size());
  EXPECT_TRUE(page->viewport()->rect().contains(button));

  // The picture goes into the user's gift folder because the message area loads only from its
  // permitted folders; a refused picture would not give the lines their true height.
  const QString gifts = FilePathMgr::instance()->getUserGiftPath();
  ASSERT_TRUE(QDir().mkpath(gifts));
  const QString rose = gifts + QStringLiteral("rose_shown.png");
  ASSERT_TRUE(write(rose, pngOf(64, 64, Qt::red)));
  ReciveGiftInfo gift;
  gift.senderName = QStringLiteral("Carol");
  gift.senderNoble = marquis_lvl;
  gift.receiverName = QStringLiteral("Alice");
  gift.giftGifPath = rose;
  auto* messages = part<RoomMessageArea>("txt_roomMessages");
  for (int given = 1; given <= 5; ++given)
    messages->appendLine(CommonFun::generateRecvGiftHtml(gift, given, 1, 0, false, QString()));
  rig_.settle();
  // Together with the sixth line below, this pins the pane's height from both sides: five gift
  // lines fit and six do not.
  EXPECT_EQ(messages->verticalScrollBar()->maximum(), 0) << "five lines without scrolling";
  messages->appendLine(CommonFun::generateRecvGiftHtml(gift, 6, 1, 0, false, QString()));
  EXPECT_GT(messages->verticalScrollBar()->maximum(), 0) << "a sixth scrolls";
}

// In the client's face, as the client draws it: the hint's last letter ends before the field's
// inner edge, with room to spare.
TEST(RedPacketDialog, ItsWishShowsItsHintWhole) {
  kitvel::drawUnnamedTextInTheFormsFace();
  RedPacketDialog dialog;
  dialog.show();
  auto* wish = dialog.findChild<QLineEdit*>("edt_redPacketWish");
  const QImage shown = wish->grab().toImage();
  // The ground colour is taken in the middle of the row three pixels down, inside the frame and
  // above the letters.
  const QColor ground = shown.pixelColor(shown.width() / 2, 3);
  int inkEnds = 0;
  // Columns are walked from left to right, so the last assignment leaves the rightmost column with
  // ink. Three pixels on each side are skipped to keep the frame out, and a lightness difference
  // of up to 40 passes as ground.
  for (int x = 0; x < shown.width() - 3; ++x)
    for (int y = 3; y < shown.height() - 3; ++y)
      if (qAbs(shown.pixelColor(x, y).lightness() - ground.lightness()) > 40) inkEnds = x;
  // Without this check a field with no hint drawn would leave inkEnds at 0 and pass the next
  // comparison.
  EXPECT_GT(inkEnds, 0) << "the hint is drawn";
  // In a field 300 pixels wide with an average letter of 7, the ink must end before column 290. A
  // hint cut off at the edge would leave ink up to about column 296 and fail.
  EXPECT_LT(inkEnds, shown.width() - 3 - wish->fontMetrics().averageCharWidth()) << "and ends inside";
}

TEST_F(RoomGiftsTest, TheBannerTellsChannelWideNoticesAsTextAndTheSkinColoursTheWindow) {
  // The service's group pushes, one after another: each replaces the one before at once.
  const auto servicePush = [&](const QByteArray& json) {
    PushNotify_s push{};
    push.user_id = rig_.userId();
    // Copies at most one byte less than the field holds; as the record was zeroed, the text stays
    // terminated even when it is cut.
    std::memcpy(push.content, json.constData(), std::min(sizeof(push.content) - 1, static_cast<size_t>(json.size())));
    rig_.play(
        [&](IKorvoCallBackNotify& server) { server.RecvMsg_GroupPushNotify(reinterpret_cast<const char*>(&push)); });
  };
  const struct {
    QByteArray push;
    QString shown;
  } notices[] = {
      {R"({"cmd":"GetGift","show_type":1,"nick_name":"<i>Dan</i>","content":{"gift_id":1,"count":5}})",
       QStringLiteral("<i>Dan</i> 送出 5 个 <b>Rose</b>")},
      {R"({"cmd":"KeepNobility","show_type":1,"nick_name":"<i>Dan</i>","content":{"nobility":5}})",
       QStringLiteral("恭喜 <i>Dan</i> 续费了 侯爵")},
  };
  // The first notice names its gift only by id 1, so its text relies on the gift list loaded in
  // the constructor. The second arrives while the first is still up and must replace it.
  for (const auto& notice : notices) {
    servicePush(notice.push);
    EXPECT_TRUE(waitUntil([&] { return text("lbl_banner") == notice.shown; })) << text("lbl_banner").toStdString();
    EXPECT_TRUE(part<QWidget>("roomBanner")->isVisible());
  }
  EXPECT_EQ(part<QLabel>("lbl_banner")->textFormat(), Qt::PlainText);
  // Over the video, which keeps its place; it goes after a few seconds.
  QWidget* banner = part<QWidget>("roomBanner");
  // As a child of the video panel the banner lies over the picture.
  EXPECT_EQ(banner->parentWidget(), part<QWidget>("videoPanel"));
  // The limit is three times the showing time, leaving a slow machine room before the wait gives
  // up.
  EXPECT_TRUE(waitUntil([&] { return !banner->isVisible(); }, 3 * RoomBanner::kShowMs));

  SkinData skin;
  // Two different colours, so that a window part painted with the wrong one of them is noticed.
  skin.setBgColor(QColor(0x2e, 0x8b, 0x57));
  skin.setBgColorEx(QColor(0xe3, 0xf1, 0xe8));
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  // Corners the window's parts leave bare: the title's first pixel, the body's last (its margin).
  const auto corner = [&](const char* name, bool last) {
    // grab() paints the widget anew. Nothing is waited for after the signal, so the skin has to be
    // applied by the time the emit returns.
    const QImage shown = part<QWidget>(name)->grab().toImage();
    return last ? shown.pixelColor(shown.width() - 2, shown.height() - 2) : shown.pixelColor(1, 1);
  };
  EXPECT_EQ(corner("roomTitle", false), skin.getBgColor());
  EXPECT_EQ(corner("skinBackdrop", true), skin.getBgColorEx());
}

}  // namespace
