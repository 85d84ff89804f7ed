// The skin list's colour texts: "RRGGBB" or "AARRGGBB" in hexadecimal, with or without a leading
// "#". Anything else is no colour.
#include "gearbin/common_fun.h"

#include <optional>

namespace {

std::optional<QColor> skinColour(QString text) {
  if (text.startsWith(QLatin1Char('#'))) text.remove(0, 1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  for (const QChar c : text)
    if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return std::nullopt;
  const uint value = text.toUInt(nullptr, 16);
  const int alpha = text.size() == 8 ? int(value >> 24) : 255;
  return QColor(int(value >> 16) & 0xff, int(value >> 8) & 0xff, int(value) & 0xff, alpha);
}

}  // namespace

QColor CommonFun::transformToRGBA(const QString& colour) { return skinColour(colour).value_or(QColor()); }

QString CommonFun::transformToRGBAStr(const QString& colour) {
  const std::optional<QColor> c = skinColour(colour);
  if (!c) return QString();
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c->red()).arg(c->green()).arg(c->blue()).arg(c->alpha());
}
