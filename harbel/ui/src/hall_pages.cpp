/*
 * Pure functions from sizes, points, links and settings to plain answers, with no state kept
 * between calls. The geometry builds on the size rule, and the search and category addresses both
 * ask the settings about the host before a token is appended.
 */
#include "harbel/hall_pages.h"

namespace harbel {

QSize hallWindowSize(QSize screen) {
  // Each side is chosen alone: a 1600 x 900 screen gives 1250 x 760.
  return QSize(screen.width() <= 1600 ? 1250 : 1450, screen.height() <= 800 ? 720 : 760);
}

QRect hallWindowGeometry(QSize screen) {
  const QSize size = hallWindowSize(screen);
  return QRect(QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2), size);
}

Qt::Edges frameEdges(QPoint position, QSize window) {
  constexpr int kBorder = 3;
  // Corners combine two edges. In a window 1250 wide, x from 0 to 2 is left and x from 1248 is
  // right.
  Qt::Edges edges;
  if (position.x() < kBorder) edges |= Qt::LeftEdge;
  if (position.x() > window.width() - kBorder) edges |= Qt::RightEdge;
  if (position.y() < kBorder) edges |= Qt::TopEdge;
  if (position.y() > window.height() - kBorder) edges |= Qt::BottomEdge;
  return edges;
}

LinkAction linkAction(const QUrl& link) {
  const QString text = link.toString();
  const QString last = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
  // The digit check comes first because toUInt would also accept a sign or blanks. ".../room/123"
  // opens channel "123", while ".../123?a=1" is not all digits and goes on to the scheme test.
  bool digitsOnly = !last.isEmpty();
  for (const QChar c : last) digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  bool ok = false;
  const uint number = digitsOnly ? last.toUInt(&ok, 10) : 0;
  if (ok && number != 0) return {LinkAction::OpenChannel, last};
  const QString scheme = link.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return {LinkAction::OpenBrowser, QString()};
  return {LinkAction::Drop, QString()};
}

QString defaultPageAddress(const HallSettings& settings) {
  return settings.roomPageBase + QStringLiteral("/index/roomlist");
}

QString searchPageAddress(const HallSettings& settings, const QString& encodedText, const HallCredentials& who) {
  // The text must already be percent-encoded; it is joined as it is.
  QString address = settings.liveApiBase + QStringLiteral("/Indexroom/seek?keyes=") + encodedText;
  if (settings.isServiceAddress(QUrl(address))) appendTokenQuery(address, who);
  return address;
}

QString categoryPageAddress(const PROGRAM_CLASS_INFO& category, bool withIdentity, const HallSettings& settings,
                            const HallCredentials& who) {
  QString address = category.url;
  if (!withIdentity || !settings.isServiceAddress(QUrl(address))) return address;
  // An address that already has a query is continued with '&'.
  address += QLatin1Char(address.contains(QLatin1Char('?')) ? '&' : '?');
  address += QString::fromLatin1(queryPair("userid", who.userId, true));
  appendTokenQuery(address, who);
  return address;
}

}  // namespace harbel
