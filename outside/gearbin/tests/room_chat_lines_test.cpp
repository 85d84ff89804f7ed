// The room chat panes' lines: a chat text's font header rendered as the pane expects, with the
// sender's family, colour and message kept out of the markup; and every line builder keeping
// each user text it is given as text.
#include "gearbin/chat_font_header.h"
#include "gearbin/common_fun.h"
#include "html_text.h"
#include "pane_tags.h"
#include "qt_test_support.h"
#include "service_records/room_datas_def.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// A header as a sender writes it; a null value leaves its key out.
QString header(const QJsonObject& values) {
  // The compact form has no line breaks, and QJsonObject sorts its keys, so c comes before f
  // whatever order a test writes them in. The message is appended right behind the closing brace.
  return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

// The span opening the renderer must give, character for character. The values are filled in one
// after another, so a family given here must not itself hold %2 or %3.
QString span(const QString& family, int size, const QString& colour) {
  return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; color:%3;\">")
      .arg(family)
      .arg(size)
      .arg(colour);
}
// What closes a rendered text. The blank in the span's closing tag belongs to the expected text,
// and pane_tags lists that tag with it.
const QString kEnd = QStringLiteral("</span ></i></p></div>");

// Compares whole rendered texts, so a change in the order of the tags, in a fallback or in the
// escaping shows up as a failed row.
TEST(ChatFontHeader, RendersTheHeadersFontAroundTheMessage) {
  struct Row {
    const char* what;
    QString text;
    QString expected;
  };
  const QJsonObject song{{"f", "宋体"}, {"c", "#ff0000"}};
  // Starts from a fresh copy of `song` each time, so a key set for one row does not reach the
  // next.
  const auto with = [&](std::initializer_list<std::pair<const char*, QJsonValue>> extra) {
    QJsonObject values = song;
    for (const auto& [key, value] : extra) values.insert(QLatin1String(key), value);
    return header(values);
  };
  // The span of the rows whose size is not accepted: 30, 0, abc and the JSON number 14 all fall
  // back to 12, while the texts 1 and 25 are kept.
  const QString red = span(QStringLiteral("宋体"), 12, "#ff0000");
  // Three flags stand for italic, bold and underline in that order, and only the character 1 sets
  // one: 110 gives em and strong, 2x1 gives u alone. A single flag means bold. The header ends at
  // the first closing brace, so in the row with 20 and a}b the later brace stays in the message.
  // Without a closing brace the whole text is message. A header that is not JSON is dropped and
  // the defaults are used. A second header further on is plain text.
  const Row rows[] = {
      {"size 30 is too large; italic and bold", with({{"s", "30"}, {"b", "110"}}) + "hi",
       red + "<em><strong>hi</strong></em>" + kEnd},
      {"size 0", with({{"s", "0"}}) + "hi", red + "hi" + kEnd},
      {"size not a number", with({{"s", "abc"}}) + "hi", red + "hi" + kEnd},
      {"size 25 stays", with({{"s", "25"}}) + "hi", span("宋体", 25, "#ff0000") + "hi" + kEnd},
      {"size 1 stays", with({{"s", "1"}}) + "hi", span("宋体", 1, "#ff0000") + "hi" + kEnd},
      {"size as a JSON number", with({{"s", 14}}) + "hi", red + "hi" + kEnd},
      {"one flag: bold", with({{"b", "1"}}) + "hi", red + "<strong>hi</strong>" + kEnd},
      {"all flags", with({{"b", "111"}}) + "hi", red + "<em><strong><u>hi</u></strong></em>" + kEnd},
      {"a flag other than 1", with({{"b", "2x1"}}) + "hi", red + "<u>hi</u>" + kEnd},
      {"flags as a JSON number", with({{"b", 110}}) + "hi", red + "hi" + kEnd},
      {"no closing brace: all message", R"({"s":"20" hello)",
       span("", 12, "") + "{&quot;s&quot;:&quot;20&quot; hello" + kEnd},
      {"a brace in the message", R"({"s":"20"}a}b)", span("", 20, "") + "a}b" + kEnd},
      {"a header that is not JSON", "{oops}x", span("", 12, "") + "x" + kEnd},
      {"a colour name, a short colour", header({{"c", "teal"}}) + "x" + header({{"c", "#abc"}}),
       span("", 12, "teal") + "x{&quot;c&quot;:&quot;#abc&quot;}" + kEnd},
      {"emoticons stay text", header({{"s", "9"}}) + "[微笑] & [大笑]", span("", 9, "") + "[微笑] &amp; [大笑]" + kEnd},
  };
  for (const Row& row : rows) EXPECT_EQ(chat_font::renderRoomText(row.text), row.expected) << row.what;
}

TEST(ChatFontHeader, HostileHeadersAndMessagesStayOutOfTheMarkup) {
  testApp();
  // The family tries to end its quoted name and the colour to end the attribute and the tag.
  // Neither holds a closing brace, which would end the header early and turn the rest into
  // message.
  const QString family = QStringLiteral("x'; background:url(javascript:alert(1))");
  const QString colour = QStringLiteral("red;\"><script>");
  // The second message imitates the pane's own closing tags. The third is already an entity and
  // must be shown as its four characters, which works only if the ampersand is escaped too.
  const QString messages[] = {"<img src=x onerror=alert(1)>", "</span></i></p></div>", "&lt;",
                              "<script>alert(1)</script>"};
  for (const QString& message : messages) {
    const QString line = chat_font::renderRoomText(header({{"f", family}, {"c", colour}, {"s", "12"}}) + message);
    // Both values are dropped whole, not trimmed to an acceptable part, while the size from the
    // same header still counts.
    EXPECT_TRUE(line.startsWith(span("", 12, ""))) << line;
    EXPECT_EQ(pane_tags::strayTag(line), QString()) << line;
    // Reading the line back as text must give the message unchanged, so removing the dangerous
    // parts would fail as well as letting them through.
    EXPECT_EQ(html_text::plainTextOf(line), message) << line;
  }
}

// Each value is put to both checks, which return it unchanged or return an empty text.
TEST(ChatFontHeader, FamiliesAndColoursPassOnlyInTheirCheckedForms) {
  struct Row {
    QString value;
    bool colour;
    bool family;
  };
  // A colour is a hash with three or six hex digits, or letters only; four digits fail. A family
  // is letters, digits, blanks and hyphens, so red passes as both. The row with 𠀀 has a letter
  // that takes two UTF-16 units, which a check of single QChars would refuse.
  const Row rows[] = {
      {"#fff", true, false},        {"#FF0000", true, false},
      {"red", true, true},          {"#ff00", false, false},
      {"#ggg", false, false},       {"red;", false, false},
      {"宋体", false, true},        {"Microsoft YaHei", false, true},
      {"Noto-Sans 2", false, true}, {"𠀀体", false, true},
      {"x'y", false, false},        {"a\"b", false, false},
      {"a\\b", false, false},       {"a\nb", false, false},
      {"url(x)", false, false},     {"", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(chat_font::safeColour(row.value), row.colour ? row.value : QString()) << row.value;
    EXPECT_EQ(chat_font::safeFamily(row.value), row.family ? row.value : QString()) << row.value;
  }
}

// Every builder's every text argument: shown whole as text, never as a tag; a "%1" in one
// is not filled with another.
TEST(RoomChatLines, EveryBuilderKeepsEveryUserTextAsText) {
  testApp();
  using Build = std::function<QString(const QStringList&)>;
  // `texts` is how many user texts `build` reads from its list. It must cover the highest index
  // used there, or the lambda reads past the end.
  struct Row {
    const char* builder;
    int texts;
    Build build;
  };
  const Row rows[] = {
      {"public chat", 1,
       [](const QStringList& t) {
         // This text travels inside the JSON header, so it is escaped for JSON first and must
         // still come out whole.
         return CommonFun::generateShowPublicChatHtml(header({{"nickname", t[0]}}) + "hi", false);
       }},
      {"public chat message", 1,
       [](const QStringList& t) { return CommonFun::generateShowPublicChatHtml(header({}) + t[0], true); }},
      {"private chat", 2,
       [](const QStringList& t) {
         QString name = t[0];
         return CommonFun::generateShowPrivateChatHtml(header({{"s", "9"}}) + t[1], false, name);
       }},
      {"flowers", 2,
       [](const QStringList& t) {
         SHOW_USER_INFO giver;
         // The giver and the own user need different ids, or the line would say 你 in place of the
         // giver's name and the first text would be missing.
         giver.userId = 1;
         giver.nickName = t[0];
         SHOW_USER_INFO self;
         self.userId = 2;
         ANCHOR_INFO anchor;
         anchor.nickName = t[1];
         return CommonFun::generateShowPublicChatFlowerHtml(giver, self, anchor, 3);
       }},
      {"enter", 2, [](const QStringList& t) { return CommonFun::generateShowPublicEnterHtml(t[0], t[1]); }},
      {"leave", 2, [](const QStringList& t) { return CommonFun::generateShowPublicLeaveHtml(t[0], t[1]); }},
      {"admin control", 1,
       [](const QStringList& t) { return CommonFun::generateShowPublicAdminControlWord(true, t[0]); }},
      {"admin allows", 1,
       [](const QStringList& t) { return CommonFun::generateShowPublicAdminControlWord(false, t[0]); }},
      {"own banned", 1, [](const QStringList& t) { return CommonFun::generateShowPublicOwnBannedWord(true, t[0]); }},
      {"own allowed", 1, [](const QStringList& t) { return CommonFun::generateShowPublicOwnBannedWord(false, t[0]); }},
      {"audience banned", 2,
       [](const QStringList& t) { return CommonFun::generateShowPublicAudienceBannedWord(true, t[0], t[1]); }},
      {"audience allowed", 2,
       [](const QStringList& t) { return CommonFun::generateShowPublicAudienceBannedWord(false, t[0], t[1]); }},
      {"write limit told", 1,
       [](const QStringList& t) { return CommonFun::generateShowPublicNotifyDisableWord(t[0], 1); }},
      {"black list", 4,
       [](const QStringList& t) { return CommonFun::generateShowPublicToBlackList(t[0], t[1], t[2], t[3]); }},
      {"kick", 4,
       [](const QStringList& t) { return CommonFun::generateShowPublicTickOutOfChannel(t[0], t[1], t[2], t[3]); }},
      {"role", 4, [](const QStringList& t) { return CommonFun::generateShowPublicWeskitHtml(t[0], t[1], t[2], t[3]); }},
      {"on the queue", 2, [](const QStringList& t) { return CommonFun::embraceUserOnMicOrder(t[0], t[1], false); }},
  };
  for (const Row& row : rows) {
    QStringList texts;
    // For i = 1 the text ends in "n1 &amp; %1'" and its closing tag. A builder that fills its
    // placeholders one after another would take that %1 for its own and put another text there.
    // The number also tells the texts of one line apart.
    for (int i = 0; i < row.texts; ++i) texts << QStringLiteral("<b onmouseover=\"x()\">n%1 &amp; %%1'</b>").arg(i);
    const QString line = row.build(texts);
    EXPECT_EQ(pane_tags::strayTag(line), QString()) << row.builder << ": " << line;
    const QString shown = html_text::plainTextOf(line);
    // The text has to appear with its tag and its &amp; spelled out, so both a dropped tag and a
    // decoded entity fail.
    for (const QString& text : texts) EXPECT_TRUE(shown.contains(text)) << row.builder << ": " << shown;
  }
}

TEST(RoomChatLines, LinesSayWhatTheirArgumentsMean) {
  testApp();
  SHOW_USER_INFO me;
  // This is 4294967301, whose low 32 bits are 5, the whole id of `twin` below.
  me.userId = (quint64(1) << 32) + 5;
  me.nickName = QStringLiteral("Bob");
  SHOW_USER_INFO twin = me;  // the same low 32 bits
  twin.userId = 5;
  twin.nickName = QStringLiteral("Twin");
  ANCHOR_INFO alice;
  alice.nickName = QStringLiteral("Alice");
  // Giver and own user have the same id, so the line says 你 and the name Bob is not shown.
  EXPECT_EQ(html_text::plainTextOf(CommonFun::generateShowPublicChatFlowerHtml(me, me, alice, 5)),
            "你 送给 Alice 5 朵鲜花");
  // The ids differ only above bit 31. A comparison cut to 32 bits would take the twin for the own
  // user and say 你.
  EXPECT_EQ(html_text::plainTextOf(CommonFun::generateShowPublicChatFlowerHtml(twin, me, alice, 9)),
            "Twin 送给 Alice 9 朵鲜花");

  QString nickname = QStringLiteral("Carol");
  // The name in a private message's header is the sender's claim; the line must show the name
  // passed in, and leave that variable as it was.
  const QString whisper = CommonFun::generateShowPrivateChatHtml(R"({"nickname":"Mallory"}psst)", false, nickname);
  EXPECT_EQ(nickname, QStringLiteral("Carol"));
  EXPECT_EQ(html_text::plainTextOf(whisper), "Carol 悄悄说：psst");
  // A public line does take its name from the header.
  EXPECT_EQ(html_text::plainTextOf(CommonFun::generateShowPublicChatHtml(R"({"nickname":"Carol"}hi)", false)),
            "Carol：hi");
  // Without a header there is no name, so the line is the bare text without the colon.
  EXPECT_EQ(html_text::plainTextOf(CommonFun::generateShowPublicChatHtml("no header", false)), "no header");

  // A code with a warning gives a line made of the pane's own tags; one without gives an empty
  // text.
  EXPECT_NE(CommonFun::setShowWarnInfo(43), QString());
  EXPECT_EQ(pane_tags::strayTag(CommonFun::setShowWarnInfo(43)), QString());
  EXPECT_EQ(CommonFun::setShowWarnInfo(42), QString());
  // Each write limit reads differently.
  QStringList limits;
  // Four types must give four texts; if two were alike, removing duplicates would leave fewer than
  // 4.
  for (int type : {0, 1, 2, 7}) limits << CommonFun::generateShowPublicOwnDisableWord(type);
  limits.removeDuplicates();
  EXPECT_EQ(limits.size(), 4);
}

}  // namespace
