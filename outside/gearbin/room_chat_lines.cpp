// The room chat panes' lines: our wording around escaped user texts. Names, channel names and
// reasons are joined by concatenation, never by QString::arg, so a "%1" in a name stays text.
#include "gearbin/chat_font_header.h"
#include "gearbin/common_fun.h"
#include "gearbin/room_chat_html.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QUrl>

namespace room_chat_html {

// The html goes in unescaped, so callers must pass each user text through text() first; the fixed
// wording and tags need no escaping.
QString noticeLine(const QString& html) {
  return QLatin1String(kLineOpeningWithIcon) + QLatin1String(kNoticeOpening) + html + QLatin1String(kLineClosing);
}

QString plainNoticeLine(const QString& html) {
  return QLatin1String(kLineOpening) + QLatin1String(kNoticeOpening) + html + QLatin1String(kLineClosing);
}

// Encoded twice for two readers: percent-encoding makes the path a valid URL ("a b" becomes
// "a%20b"), then HTML escaping protects the attribute, since an "&" survives the first step. An
// empty path gives no tag at all.
QString picture(const QString& localPath) {
  if (localPath.isEmpty()) return QString();
  const QString url = QUrl::fromLocalFile(localPath).toString(QUrl::FullyEncoded);
  return QStringLiteral("<img src=\"") + url.toHtmlEscaped() + QStringLiteral("\"/>");
}

}  // namespace room_chat_html

namespace {

using room_chat_html::noticeLine;
using room_chat_html::text;

constexpr char kFlowerIcon[] = "<img src=qrc:/showChat/Resources/showChat/flower.png/>";

// A talk line: the speaker's name (when there is one) and the rendered chat text.
QString talkLine(const QString& name, const QString& chatText, bool own, const QString& saying) {
  QString line = QLatin1String(room_chat_html::kLineOpening);
  // Without a name the whole span is left out, the saying included, so no lone colon is shown.
  if (!name.isEmpty())
    line += (own ? QStringLiteral("<span class=\"colself\">") : QStringLiteral("<span class=\"colname\">")) +
            text(name) + saying + QStringLiteral("</span>");
  // The chat text is handed over whole and unescaped; renderRoomText is the one to turn it into
  // html, so escaping it here as well would escape it twice.
  return line + QStringLiteral("<i class=\"plr4\">") + chat_font::renderRoomText(chatText);
}

// What the channel's write limit lets through.
QString writeLimitText(int limitType) {
  // The phrases have no subject, because each caller supplies its own opening: type 1 in
  // generateShowPublicchannelLimitInput gives "本频道只有管理员可以打字，你现在不能发言". An unlisted type still gets
  // a general phrase, so no sentence is left with a hole.
  switch (limitType) {
    case 0: return QStringLiteral("所有人都可以打字");
    case 1: return QStringLiteral("只有管理员可以打字");
    case 2: return QStringLiteral("游客不能打字");
    default: return QStringLiteral("打字受到限制");
  }
}

// Brings its own comma, so callers append it without a test; an empty reason adds nothing.
QString reasonPart(const QString& reason) {
  return reason.isEmpty() ? QString() : QStringLiteral("，原因：") + text(reason);
}

}  // namespace

// The speaker's name is read from the message's own header, not passed in by the caller; the full
// chatText, header included, still goes to talkLine.
QString CommonFun::generateShowPublicChatHtml(QString chatText, bool own) {
  const QString name = chat_font::headerText(chat_font::splitRoomText(chatText).header, "nickname");
  return talkLine(name, chatText, own, QStringLiteral("："));
}

// The nickname is only read here, though the non-const reference obliges callers to pass a
// variable.
QString CommonFun::generateShowPrivateChatHtml(QString chatText, bool own, QString& nickname) {
  return talkLine(nickname, chatText, own, QStringLiteral(" 悄悄说："));
}

QString CommonFun::generateShowPublicChatFlowerHtml(const SHOW_USER_INFO& giver, const SHOW_USER_INFO& self,
                                                    const ANCHOR_INFO& anchor, int count) {
  // Compared by id and not by name, so another user with the same nickname is still shown by name.
  // When the ids match and the count is 3, the line reads "你 送给 ", the anchor's name, then " 3
  // 朵鲜花" and the flower.
  const QString who = giver.userId == self.userId ? QStringLiteral("你") : text(giver.nickName);
  return noticeLine(who + QStringLiteral(" 送给 ") + text(anchor.nickName) + QLatin1Char(' ') + QString::number(count) +
                    QStringLiteral(" 朵鲜花") + QLatin1String(kFlowerIcon));
}

QString CommonFun::generateShowPublicEnterHtml(QString nickname, QString channelName) {
  return noticeLine(QStringLiteral("欢迎 ") + text(nickname) + QStringLiteral(" 进入 ") + text(channelName));
}

QString CommonFun::generateShowPublicLeaveHtml(QString nickname, QString channelName) {
  return noticeLine(text(nickname) + QStringLiteral(" 离开了 ") + text(channelName));
}

// One typing ban has three wordings, depending on who reads it: this one is for the admin who
// acted, generateShowPublicOwnBannedWord for the user concerned and
// generateShowPublicAudienceBannedWord for everybody else.
QString CommonFun::generateShowPublicAdminControlWord(bool disable, QString userName) {
  return noticeLine((disable ? QStringLiteral("你禁止了 ") : QStringLiteral("你恢复了 ")) + text(userName) +
                    QStringLiteral(" 打字"));
}

QString CommonFun::generateShowPublicOwnBannedWord(bool disable, QString adminName) {
  return noticeLine(disable ? QStringLiteral("你被 ") + text(adminName) + QStringLiteral(" 禁止打字")
                            : text(adminName) + QStringLiteral(" 恢复了你的打字"));
}

// The two sentences put the names in opposite order: a ban begins with the user, a release with
// the admin.
QString CommonFun::generateShowPublicAudienceBannedWord(bool disable, QString userName, QString adminName) {
  return noticeLine(disable
                        ? text(userName) + QStringLiteral(" 被 ") + text(adminName) + QStringLiteral(" 禁止打字")
                        : text(adminName) + QStringLiteral(" 恢复了 ") + text(userName) + QStringLiteral(" 的打字"));
}

QString CommonFun::generateShowPublicchannelLimitInput(int limitType) {
  return noticeLine(QStringLiteral("本频道") + writeLimitText(limitType) + QStringLiteral("，你现在不能发言"));
}

// Addressed to the person who changed the limit; generateShowPublicNotifyDisableWord tells others
// the same with the admin's name in front.
QString CommonFun::generateShowPublicOwnDisableWord(int limitType) {
  return noticeLine(QStringLiteral("你已将本频道设为：") + writeLimitText(limitType));
}

QString CommonFun::generateShowPublicNotifyDisableWord(QString adminName, int limitType) {
  return noticeLine(text(adminName) + QStringLiteral(" 将本频道设为：") + writeLimitText(limitType));
}

QString CommonFun::generateShowPublicnoInputText() { return noticeLine(QStringLiteral("发送内容不能为空")); }

// The reason comes last, so with an empty one the sentence simply ends at "的黑名单".
QString CommonFun::generateShowPublicToBlackList(QString name, QString adminName, QString channelName, QString reason) {
  return noticeLine(text(name) + QStringLiteral(" 被 ") + text(adminName) + QStringLiteral(" 加入频道 ") +
                    text(channelName) + QStringLiteral(" 的黑名单") + reasonPart(reason));
}

QString CommonFun::generateShowPublicTickOutOfChannel(QString name, QString adminName, QString channelName,
                                                      QString reason) {
  return noticeLine(text(name) + QStringLiteral(" 被 ") + text(adminName) + QStringLiteral(" 踢出频道 ") +
                    text(channelName) + reasonPart(reason));
}

// The sentence starts with the admin although userName is the first parameter; swapping the
// arguments would still compile, as all four are strings. Titles are escaped just like names.
QString CommonFun::generateShowPublicWeskitHtml(QString userName, QString adminName, QString oldTitle,
                                                QString newTitle) {
  return noticeLine(text(adminName) + QStringLiteral(" 将 ") + text(userName) + QStringLiteral(" 的身份由 ") +
                    text(oldTitle) + QStringLiteral(" 改为 ") + text(newTitle));
}

// Numbers without a wording give an empty string and not an empty notice line, so a caller can
// tell that there is nothing to show.
QString CommonFun::setShowWarnInfo(quint64 number) {
  switch (number) {
    case 43: return noticeLine(QStringLiteral("麦序人数已满，不能再抱人上麦"));
    case 44: return noticeLine(QStringLiteral("自由麦人数已满，请稍后再试"));
    default: return QString();
  }
}

// With added false the user was in the mic order already; a reason is appended in both cases.
QString CommonFun::embraceUserOnMicOrder(QString nickname, QString reason, bool added) {
  return noticeLine(text(nickname) + (added ? QStringLiteral(" 已被抱上麦序") : QStringLiteral(" 已经在麦序中")) +
                    reasonPart(reason));
}
