// The gift and nobility lines of the room's message area: our wording around escaped names and
// shouts and around pictures of local files. Joined by concatenation, never by QString::arg, so a
// "%1" in a name stays text.
#include "gearbin/common_fun.h"
#include "gearbin/room_chat_html.h"
#include "service_records/gift_records.h"

namespace {

using room_chat_html::noticeLine;
using room_chat_html::picture;
using room_chat_html::text;

// The title of a noble level, in brackets; nothing for none or a level the service does not name.
QString nobleTitle(int level) {
  const QString title = CommonFun::nobleTitleName(level);
  return title.isEmpty() ? QString() : QStringLiteral("<span class=\"noble\">[") + title + QStringLiteral("]</span>");
}

QString name(const QString& userName) {
  return QStringLiteral("<span class=\"colname\">") + text(userName) + "</span>";
}

// A user as the lines show him: the noble title, then the name.
QString titled(int noble, const QString& userName) { return nobleTitle(noble) + name(userName); }

QString anchorLevel(int level) {
  return level > 0 ? QStringLiteral("<span class=\"level\">[主播") + QString::number(level) + "级]</span>" : QString();
}

// Which of the gifts sent at once a line covers: "第3个", or "第4~6个".
QString giftsCovered(qint64 first, qint64 step, qint64 rest) {
  const qint64 covered = rest != 0 ? rest : step;
  if (covered <= 1) return QStringLiteral("第") + QString::number(first) + QStringLiteral("个");
  return QStringLiteral("第") + QString::number(first) + QLatin1Char('~') + QString::number(first + covered - 1) +
         QStringLiteral("个");
}

}  // namespace

QString CommonFun::nobleTitleName(int level) {
  static const char* const kTitles[] = {"勋爵", "男爵", "子爵", "伯爵", "侯爵", "公爵", "国王"};
  return level < Lord_lvl || level > kingliness_lvl ? QString() : QString::fromUtf8(kTitles[level - 1]);
}

QString CommonFun::generateRecvGiftHtml(const ReciveGiftInfo& gift, qint64 first, qint64 step, qint64 rest,
                                        bool hasPicture, QString receiverPicture) {
  return noticeLine(titled(gift.senderNoble, gift.senderName) + QStringLiteral(" 送给 ") +
                    (hasPicture ? picture(receiverPicture) : QString()) +
                    titled(gift.receiverNoble, gift.receiverName) + anchorLevel(gift.anchorLevel) + QLatin1Char(' ') +
                    picture(gift.giftGifPath) + QLatin1Char(' ') + giftsCovered(first, step, rest));
}

QString CommonFun::generateGiftContinusEndHtml(const ReciveGiftInfo& gift) {
  return noticeLine(titled(gift.senderNoble, gift.senderName) + QStringLiteral(" 送给 ") +
                    titled(gift.receiverNoble, gift.receiverName) + QLatin1Char(' ') + picture(gift.giftGifPath) +
                    QStringLiteral(" 连送") + QString::number(gift.continueCount) + QStringLiteral("次"));
}

QString CommonFun::generateNobleSpeakHtml(NobleLel noble, QString userName, QString shout) {
  return noticeLine(titled(noble, userName) + QStringLiteral(" 喊道：") + text(shout));
}

QString CommonFun::generateNobleEnterHtml(QString userName, NobleLel noble, QString carPicture) {
  const QString car = picture(carPicture);
  return noticeLine(titled(noble, userName) + (car.isEmpty() ? QString() : QStringLiteral(" 驾着 ") + car) +
                    QStringLiteral(" 进入了直播间"));
}

QString CommonFun::generateUnNobleEnterHtml(NobleLel anchorNoble, QString anchorName) {
  return noticeLine(QStringLiteral("主播 ") + titled(anchorNoble, anchorName) + QStringLiteral(" 欢迎你来到直播间"));
}

QString CommonFun::generateOpenNobleHtml(QString userName, NobleLel noble) {
  return noticeLine(QStringLiteral("恭喜 ") + name(userName) + QStringLiteral(" 开通了 ") + nobleTitle(noble));
}

QString CommonFun::genertateRenewNobleHtml(QString userName, NobleLel noble) {
  return noticeLine(QStringLiteral("恭喜 ") + name(userName) + QStringLiteral(" 续费了 ") + nobleTitle(noble));
}

QString CommonFun::generatateGiftAllChannelHtml(QString userName, qint64 channelId, QString giftPicture, qint64 count,
                                                qint64 /*group*/) {
  return noticeLine(name(userName) + QStringLiteral(" 在频道 ") + QString::number(channelId) +
                    QStringLiteral(" 送出 ") + QString::number(count) + QStringLiteral("个 ") + picture(giftPicture));
}
