// The chat message text: where its header ends, what a header gives for display, what a sent
// record becomes and that every text comes back as it went in.
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/user_settings_ini.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Braces inside a quoted string do not count, nor does an escaped quote end the string, so "a}b"
// stays in the header and the object closes at the first unquoted matching brace. A header must
// start at the first character; if it never closes, everything is text. Only the braces matter for
// the split: "{not json}" is cut off as a header too.
TEST(ChatContent, TheHeaderEndsWhereItsObjectCloses) {
  const struct {
    const char* content;
    const char* header;
    const char* text;
  } cases[] = {
      {R"({"f":"宋体","s":"12"}hello)", R"({"f":"宋体","s":"12"})", "hello"},
      {R"({"nickname":"a}b","s":"9"}x}y)", R"({"nickname":"a}b","s":"9"})", "x}y"},
      {R"({"nickname":"q\"}{"}tail)", R"({"nickname":"q\"}{"})", "tail"},
      {R"({"a":{"b":"}"}}text)", R"({"a":{"b":"}"}})", "text"},
      {"no header at all", "", "no header at all"},
      {"text then {\"f\":\"x\"}", "", "text then {\"f\":\"x\"}"},
      {R"({"f":"never closed)", "", R"({"f":"never closed)"},
      {"{not json} rest", "{not json}", " rest"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const chat_content::Split split = chat_content::splitHeader(QString::fromUtf8(c.content));
    EXPECT_EQ(split.header, QString::fromUtf8(c.header)) << c.content;
    EXPECT_EQ(split.text, QString::fromUtf8(c.text)) << c.content;
  }
}

// The characters of "b" are bold, italic and underline in that order: "101" gives bold, normal,
// underline, and missing or other characters count as off. Size "25" is kept while "30", "0", "x"
// and the bare number 12 fall back to 14. A readable object that lacks a family or colour gives
// empty ones; a header that is no JSON object gives 微软雅黑 and #000000 instead.
TEST(ChatContent, AHeaderGivesTheDisplayFontWithDefaultsForWhatItLacks) {
  const struct {
    const char* header;
    const char* family;
    const char* color;
    const char* size;
    const char* weight;
    const char* style;
    const char* decoration;
  } cases[] = {
      {R"({"f":"宋体","c":"#ff0000","s":"25","b":"101"})", "宋体", "#ff0000", "25", "bold", "normal", "underline"},
      {R"({"f":"宋体","c":"#ff0000","s":"30","b":"010"})", "宋体", "#ff0000", "14", "normal", "italic", "none"},
      {R"({"s":"0","b":"1"})", "", "", "14", "bold", "normal", "none"},
      {R"({"s":"x","b":"2"})", "", "", "14", "normal", "normal", "none"},
      {R"({"s":12,"f":7,"b":"11"})", "", "", "14", "bold", "italic", "none"},
      {"{}", "", "", "14", "normal", "normal", "none"},
      {"{not json}", "微软雅黑", "#000000", "14", "normal", "normal", "none"},
      {"", "微软雅黑", "#000000", "14", "normal", "normal", "none"},
      {"[1,2]", "微软雅黑", "#000000", "14", "normal", "normal", "none"},
  };
  for (const auto& c : cases) {
    // The text and title are passed separately from the header and must come through unchanged
    // whatever the header holds, broken ones included.
    const ChatContentInfo info =
        chat_content::displayRecord(QString::fromUtf8(c.header), QStringLiteral("t"), QStringLiteral("title"));
    EXPECT_EQ(info.fontFamily, QString::fromUtf8(c.family)) << c.header;
    EXPECT_EQ(info.color, QString::fromUtf8(c.color)) << c.header;
    EXPECT_EQ(info.fontSize, QString::fromUtf8(c.size)) << c.header;
    EXPECT_EQ(info.fontWeight, QString::fromUtf8(c.weight)) << c.header;
    EXPECT_EQ(info.fontStyle, QString::fromUtf8(c.style)) << c.header;
    EXPECT_EQ(info.textDecoration, QString::fromUtf8(c.decoration)) << c.header;
    EXPECT_EQ(info.title, QStringLiteral("title"));
    EXPECT_EQ(info.content, QStringLiteral("t"));
  }
}

// What a peer may put in a text or a header field, all of it data.
const char* const kPeerTexts[] = {
    "<img src=x onerror=alert(1)>", "}{\"b\":\"111\"}", "%1 %2 \\ ' \" \r\n\t", "微笑[微笑]\xf0\x9f\x98\x80", "",
};

// Builds a message with convertSendTextToJson, as for sending, and reads it with
// getChatContentInfo, as for display. Each peer text is used as content, font family and nickname
// at once, so a quote or brace that escaped its field would move the place where the header ends.
TEST(ChatContent, ASentRecordReadsBackWithEveryTextAsItWas) {
  for (const char* raw : kPeerTexts) {
    const QString peer = QString::fromUtf8(raw);
    ChatContentInfo sent;
    // The added emoticon name keeps the content from being empty, even for the empty peer text.
    sent.content = peer + QStringLiteral("[大笑]");
    // The sender's style flags are "1" and "0"; they come back below as the words bold, normal and
    // underline.
    sent.fontWeight = QStringLiteral("1");
    sent.fontStyle = QStringLiteral("0");
    sent.textDecoration = QStringLiteral("1");
    sent.color = QStringLiteral("#c00000");
    sent.fontFamily = peer;
    sent.fontSize = QStringLiteral("18");
    sent.nickname = peer;
    sent.chatPersonPic = QStringLiteral("http://img.example/a.png");
    sent.avater = sent.chatPersonPic;
    sent.vipLevel = QStringLiteral("3");
    sent.nmanagelel = QStringLiteral("0");
    sent.gender = QStringLiteral("1");
    sent.noblelel = QStringLiteral("2");
    // Larger than 32 bits can hold, so a detour through a 32-bit number would show.
    sent.vyid = QStringLiteral("12345678901");
    const QString message = CommonFun::convertSendTextToJson(sent);
    // ASSERT stops the test here, as the comparisons below mean nothing for a message without a
    // header in front.
    ASSERT_TRUE(message.startsWith(QLatin1Char('{'))) << raw;

    // The last argument is empty, so the text has to be split off the message itself; the next
    // test passes it separately.
    const ChatContentInfo shown =
        CommonFun::getChatContentInfo(QStringLiteral("2024-05-06 07:08:09"), message, QStringLiteral("alice"), {});
    EXPECT_EQ(shown.content, sent.content) << raw;
    EXPECT_EQ(shown.fontFamily, peer) << raw;
    EXPECT_EQ(shown.nickname, peer) << raw;
    EXPECT_EQ(shown.color, sent.color);
    EXPECT_EQ(shown.fontSize, QStringLiteral("18"));
    EXPECT_EQ(shown.fontWeight, QStringLiteral("bold"));
    EXPECT_EQ(shown.fontStyle, QStringLiteral("normal"));
    EXPECT_EQ(shown.textDecoration, QStringLiteral("underline"));
    for (const QString& field : {shown.chatPersonPic, shown.avater})
      EXPECT_EQ(field, QStringLiteral("http://img.example/a.png"));
    EXPECT_EQ(shown.vipLevel, QStringLiteral("3"));
    EXPECT_EQ(shown.nmanagelel, QStringLiteral("0"));
    EXPECT_EQ(shown.gender, QStringLiteral("1"));
    EXPECT_EQ(shown.noblelel, QStringLiteral("2"));
    EXPECT_EQ(shown.vyid, QStringLiteral("12345678901"));
  }
}

// With a fourth argument the second one is the header alone. The tags in "<b>hi</b>" come back as
// they were, so escaping is left to whoever displays the record.
TEST(ChatContent, AGroupTextComesWithItsHeaderApart) {
  const ChatContentInfo shown =
      CommonFun::getChatContentInfo(QStringLiteral("2024-05-06 07:08:09"), QStringLiteral(R"({"f":"宋体","b":"100"})"),
                                    QStringLiteral("bob"), QStringLiteral("<b>hi</b> [微笑]"));
  EXPECT_EQ(shown.content, QStringLiteral("<b>hi</b> [微笑]"));
  EXPECT_EQ(shown.fontFamily, QStringLiteral("宋体"));
  EXPECT_EQ(shown.fontWeight, QStringLiteral("bold"));
}

// Both ways to a title must agree: two spaces, the name, two spaces, the time. The name's tags and
// brace are kept, and the empty header in the second call does not affect it.
TEST(ChatContent, TitlesNameTheSenderBeforeTheTime) {
  const QString time = QStringLiteral("2024-05-06 07:08:09");
  const QString name = QStringLiteral("<i>al}ice</i>");
  for (const QString& title : {CommonFun::getFriendChatTittle(time, name),
                               CommonFun::getChatContentInfo(time, QString(), name, QStringLiteral("x")).title}) {
    EXPECT_EQ(title, QStringLiteral("  <i>al}ice</i>  2024-05-06 07:08:09"));
  }
}

// Eighteen digits pass and nineteen do not; zero, a leading zero, a sign or a letter is refused.
// The last row holds full-width digits, which QChar::isDigit would accept, so the check has to be
// for ASCII digits.
TEST(ChatContent, OnlyAPlainPositiveNumberIsAGoodNumber) {
  const struct {
    const char* number;
    bool good;
  } cases[] = {{"88888", true},
               {"123456789012345678", true},
               {"1234567890123456789", false},
               {"0", false},
               {"01234", false},
               {"", false},
               {"-5", false},
               {"12a", false},
               {"１２３", false}};
  for (const auto& c : cases) EXPECT_EQ(CommonFun::isGoodVynum(QString::fromUtf8(c.number)), c.good) << c.number;
}

TEST(UserSettings, AutoReplyAndHotKeysComeFromTheUsersFile) {
  testApp();
  QTemporaryDir root;
  // initFileSys comes first because the settings path depends on the user and root given here. The
  // id is 2^32 + 5, so cutting it to 32 bits would change it.
  FilePathMgr::instance()->initFileSys(4294967301ull, root.path());
  // Nothing has been written yet, so these are the defaults for a missing file.
  EXPECT_FALSE(UserSettingsIni::getIsUseAutoReply());
  EXPECT_TRUE(UserSettingsIni::getAutoReplyList().isEmpty());
  EXPECT_TRUE(UserSettingsIni::getPopVy().isEmpty());
  {
    // The block ends the QSettings object's life, which writes its values out before the getters
    // read the file.
    QSettings file(UserSettingsIni::filePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("autoReply/use"), true);
    // The comma inside the first entry shows that the list is not split at commas on reading.
    file.setValue(QStringLiteral("autoReply/list"), QStringList{QStringLiteral("忙, 稍后回复"), QStringLiteral("b")});
    file.setValue(QStringLiteral("hotkey/popVy"), QStringLiteral("Ctrl+Alt+Z"));
    file.setValue(QStringLiteral("hotkey/popHall"), QStringLiteral("Ctrl+Alt+H"));
    file.setValue(QStringLiteral("hotkey/cutScreen"), QStringLiteral("Ctrl+Alt+A"));
  }
  EXPECT_TRUE(UserSettingsIni::getIsUseAutoReply());
  EXPECT_EQ(UserSettingsIni::getAutoReplyList(), (QStringList{QStringLiteral("忙, 稍后回复"), QStringLiteral("b")}));
  EXPECT_EQ(UserSettingsIni::getPopVy(), QStringLiteral("Ctrl+Alt+Z"));
  EXPECT_EQ(UserSettingsIni::getPopHall(), QStringLiteral("Ctrl+Alt+H"));
  EXPECT_EQ(UserSettingsIni::getCutScreen(), QStringLiteral("Ctrl+Alt+A"));
}

// The settings window writes through the setters: each hot key reads back unset, set, then
// cleared again, and the automatic reply keeps its order.
TEST(UserSettings, SettersRoundTrip) {
  testApp();
  QTemporaryDir root;
  // Another id and a fresh folder, so nothing from the previous test can be read here.
  FilePathMgr::instance()->initFileSys(4294967302ull, root.path());
  // Pairs each setter with its getter, so the loop can put every hot key through the same steps.
  struct HotKey {
    void (*set)(const QString&);
    QString (*get)();
  } keys[] = {{UserSettingsIni::setPopVy, UserSettingsIni::getPopVy},
              {UserSettingsIni::setPopHall, UserSettingsIni::getPopHall},
              {UserSettingsIni::setCutScreen, UserSettingsIni::getCutScreen}};
  for (const auto& key : keys) {
    EXPECT_TRUE(key.get().isEmpty());
    key.set(QStringLiteral("Ctrl+Shift+Q"));
    EXPECT_EQ(key.get(), QStringLiteral("Ctrl+Shift+Q"));
    key.set(QString());
    EXPECT_TRUE(key.get().isEmpty());
    // Clearing has to remove the key from the file, not store an empty value; the file also has to
    // be empty again before the next hot key's turn.
    EXPECT_TRUE(QSettings(UserSettingsIni::filePath(), QSettings::IniFormat).allKeys().isEmpty());
  }
  UserSettingsIni::setPopHall(QStringLiteral("Alt+H"));
  UserSettingsIni::setIsUseAutoReply(true);
  UserSettingsIni::setAutoReplyList({QStringLiteral("稍后"), QStringLiteral("a,b")});
  EXPECT_EQ(UserSettingsIni::getPopHall(), QStringLiteral("Alt+H"));
  // Still empty after setPopHall, so one hot key's setter does not write another's entry.
  EXPECT_TRUE(UserSettingsIni::getPopVy().isEmpty());
  EXPECT_TRUE(UserSettingsIni::getIsUseAutoReply());
  EXPECT_EQ(UserSettingsIni::getAutoReplyList(), (QStringList{QStringLiteral("稍后"), QStringLiteral("a,b")}));
  // Switching off is tested after a true was stored, since on a new file false is also the
  // default.
  UserSettingsIni::setIsUseAutoReply(false);
  EXPECT_FALSE(UserSettingsIni::getIsUseAutoReply());
}

}  // namespace
