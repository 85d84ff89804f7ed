/*
 * Paints a list row from the MemberRow and the rank its index gives. paint() narrows the row from
 * both sides: the rank number and the head move the left edge in, the value moves the right edge
 * in, and the name and the badges share what remains. Head pictures come from the pixmap cache,
 * the disk or CommonFun, and the name's initial stands in while there is none. badgesOf and
 * badgeColour are tied together by the badges' texts, as the colour is picked by the text.
 */
#include "member_row_delegate.h"

#include "gearbin/common_fun.h"
#include "member_row.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kHead = 28;
constexpr int kMargin = 8;

QColor badgeColour(const QString& badge) {
  if (badge.startsWith(QLatin1String("V"))) return QColor(0xd9, 0x8e, 0x04);
  if (badge.startsWith(QStringLiteral("贵族"))) return QColor(0x8e, 0x44, 0xad);
  if (badge == QStringLiteral("禁言")) return QColor(0xc0, 0x39, 0x2b);
  return QColor(0x2e, 0x6d, 0xb4);
}

// The picture at hand for the row's head, or null.
QPixmap headOf(const MemberRow& row) {
  if (!row.localPicture.isEmpty()) {
    QPixmap picture;
    // Reads the file only when the cache lacks it, so repaints don't go to disk each time. A file
    // that fails to load is not cached: the picture stays null and the next paint tries again.
    if (!QPixmapCache::find(row.localPicture, &picture) && picture.load(row.localPicture))
      QPixmapCache::insert(row.localPicture, picture);
    return picture;
  }
  // Only a bare name goes to the service's image server; a full address is the member's own.
  static const QRegularExpression bareName(QStringLiteral("\\A[A-Za-z0-9._-]+\\z"));
  // \A and \z bind the whole string, where $ would also let a final line break pass. "ann_1.png"
  // matches; "a/ann.png" fails on the slash and the row gets its initial.
  if (row.headPicture.isEmpty() || !bareName.match(row.headPicture).hasMatch()) return QPixmap();
  return CommonFun::downloadPixmap(row.headPicture, CommonFun::HeadPicture, nullptr);
}

void drawHead(QPainter* painter, const QRect& area, const MemberRow& row) {
  QPainterPath circle;
  circle.addEllipse(area);
  const QPixmap picture = headOf(row);
  // The saved state keeps the round clip and the bold white font from reaching the name and the
  // badges that paint() draws afterwards.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  if (!picture.isNull()) {
    painter->setClipPath(circle);
    painter->drawPixmap(area, picture);
  } else {
    static const QColor faces[] = {QColor(0x5b, 0x8d, 0xef), QColor(0xe8, 0x6a, 0x92), QColor(0x3a, 0xb0, 0x8a),
                                   QColor(0xf0, 0x9a, 0x3e), QColor(0x8c, 0x6d, 0xd8)};
    // The id picks the colour, so a user keeps it from paint to paint: id 12 gives 12 % 5 = 2, the
    // third face.
    painter->fillPath(circle, faces[row.userId % (sizeof faces / sizeof faces[0])]);
    QFont initial = painter->font();
    initial.setBold(true);
    initial.setPixelSize(13);
    painter->setFont(initial);
    painter->setPen(Qt::white);
    painter->drawText(area, Qt::AlignCenter, row.name.left(1).toUpper());
  }
  painter->restore();
}

}  // namespace

MemberRowDelegate::MemberRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString MemberRowDelegate::roleTitle(int manageLevel) {
  static const char* const titles[] = {"", "嘉宾", "会员", "CA", "MA", "VP", "OW", "巡管", "总管"};
  // The level is used as the index into titles, so this range has to change along with the array.
  if (manageLevel < 1 || manageLevel > 8) return QString();
  return QString::fromUtf8(titles[manageLevel]);
}

QStringList MemberRowDelegate::badgesOf(const MemberRow& row) {
  QStringList badges;
  if (row.vipLevel > 0) badges << QStringLiteral("V%1").arg(row.vipLevel);
  if (row.nobleLevel > 0) badges << QStringLiteral("贵族%1").arg(row.nobleLevel);
  const QString role = roleTitle(row.manageLevel);
  if (!role.isEmpty()) badges << role;
  if (row.limited) badges << QStringLiteral("禁言");
  return badges;
}

QSize MemberRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width() > 0 ? option.rect.width() : 200, kRowHeight);
}

void MemberRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Only kMemberRowRole is read for the row; a model that doesn't answer it gets a default row
  // drawn, with no name and no badges.
  const MemberRow row = index.data(kMemberRowRole).value<MemberRow>();
  const QRect area = option.rect;
  painter->save();
  if (option.state & QStyle::State_Selected)
    painter->fillRect(area, QColor(0xd6, 0xe6, 0xfa));
  else if (option.state & QStyle::State_MouseOver)
    painter->fillRect(area, QColor(0xee, 0xf4, 0xfc));
  const int rank = index.data(kRankRole).toInt();
  int left = area.left() + kMargin;
  if (rank > 0) {
    QFont number = option.font;
    number.setBold(true);
    number.setPixelSize(12);
    painter->setFont(number);
    painter->setPen(rank <= 3 ? QColor(0xe6, 0x7e, 0x22) : QColor(0x7a, 0x86, 0x99));
    painter->drawText(QRect(left, area.top(), 20, area.height()), Qt::AlignCenter, QString::number(rank));
    left += 22;
  }
  // With a rank and the area starting at 0, the head begins at 8 + 22 = 30 and the texts at 30 +
  // 28 + 8 = 66; without one, at 8 and 44.
  drawHead(painter, QRect(left, area.top() + (area.height() - kHead) / 2, kHead, kHead), row);
  left += kHead + kMargin;

  QFont small = option.font;
  small.setPixelSize(11);
  const QFontMetrics smallMetrics(small);
  int right = area.right() - kMargin;
  if (!row.value.isEmpty()) {
    const int width = smallMetrics.horizontalAdvance(row.value);
    painter->setFont(small);
    painter->setPen(QColor(0x7a, 0x86, 0x99));
    painter->drawText(QRect(right - width, area.top(), width, area.height()), Qt::AlignVCenter | Qt::AlignRight,
                      row.value);
    right -= width + kMargin;
  }

  QFont name = option.font;
  name.setPixelSize(13);
  painter->setFont(name);
  painter->setPen(QColor(0x1f, 0x2d, 0x3d));
  const QFontMetrics nameMetrics(name);
  const QRect nameArea(left, area.top() + 3, right - left, 18);
  painter->drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                    nameMetrics.elidedText(row.name, Qt::ElideRight, nameArea.width()));

  painter->setFont(small);
  int x = left;
  for (const QString& badge : badgesOf(row)) {
    const int width = smallMetrics.horizontalAdvance(badge) + 8;
    // Stops at the first badge that doesn't fit, so on a narrow row the later ones in the order of
    // badgesOf are left out.
    if (x + width > right) break;
    const QRect chip(x, area.top() + 22, width, 14);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeColour(badge));
    painter->drawRoundedRect(chip, 3, 3);
    painter->setPen(Qt::white);
    painter->drawText(chip, Qt::AlignCenter, badge);
    x += width + 4;
  }
  painter->restore();
}
