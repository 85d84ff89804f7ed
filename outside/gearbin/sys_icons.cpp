// Built-in pictures: heads (a head and shoulders on a coloured square) and channel icons (a
// screen on a coloured square), each drawn once per index; and the paths of the vest badges.
#include "gearbin/common_fun.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// The shapes below use fixed coordinates laid out for 100, so changing this alone would not scale
// them.
constexpr int kSize = 100;

QPixmap drawHead(int index) {
  static const QColor kDiscs[] = {QColor("#9cc9e8"), QColor("#f2b8a2"), QColor("#b7dba0"),
                                  QColor("#d7b7e8"), QColor("#f0d68a"), QColor("#a8d8d0")};
  const int count = int(sizeof(kDiscs) / sizeof(kDiscs[0]));
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The second remainder brings negative indexes into range: with six colours, -1 gives -1, then
  // 5, then 5; 7 gives 1.
  painter.setBrush(kDiscs[((index % count) + count) % count]);
  painter.drawRect(0, 0, kSize, kSize);
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawEllipse(QPointF(50, 38), 18, 18);
  QPainterPath shoulders;
  shoulders.moveTo(14, kSize);
  // Both control points lie at 62, so the curve peaks at 71.5 halfway, below the head's lower edge
  // at 56.
  shoulders.cubicTo(16, 62, 84, 62, 86, kSize);
  shoulders.closeSubpath();
  painter.drawPath(shoulders);
  // Painting has to be finished before the image is converted.
  painter.end();
  return QPixmap::fromImage(image);
}

QPixmap drawChannel(int index) {
  static const QColor kFaces[] = {QColor("#e8a0bf"), QColor("#8fc1e3"), QColor("#f3c57a"),
                                  QColor("#9bd3ae"), QColor("#b9a6e0"), QColor("#f29e8e")};
  const int count = int(sizeof(kFaces) / sizeof(kFaces[0]));
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(kFaces[((index % count) + count) % count]);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen straddles the outline, so the frame reaches 3 pixels beyond the rectangle, from 15 to
  // 85 across.
  painter.setPen(QPen(QColor(255, 255, 255, 235), 6));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(18, 24, 64, 46), 8, 8);
  painter.drawLine(QPointF(38, 82), QPointF(62, 82));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 235));
  QPainterPath play;
  // The triangle's tip at 47 is level with the middle of the screen, 24 plus half of 46.
  play.moveTo(44, 36);
  play.lineTo(60, 47);
  play.lineTo(44, 58);
  play.closeSubpath();
  painter.drawPath(play);
  painter.end();
  return QPixmap::fromImage(image);
}

// Each caller brings its own hash, so head 3 and channel icon 3 stay apart. The key is the index
// as given, before it is folded onto a colour.
QPixmap remembered(QHash<int, QPixmap>& drawn, int index, QPixmap (*draw)(int)) {
  auto it = drawn.find(index);
  if (it == drawn.end()) it = drawn.insert(index, draw(index));
  return it.value();
}

}  // namespace

QPixmap CommonFun::GetChannelSysIcon(int index) {
  static QHash<int, QPixmap> drawn;  // UI thread: pixmaps are made there
  return remembered(drawn, index, drawChannel);
}

// Empty outside 1 to 7. Any gender but GenderMale takes the "f" picture: vest 3 with GenderMale
// ends in "vest_3_m.png".
QString CommonFun::GetMaJiaState(int vest, GenderType gender) {
  constexpr int kHighestVest = 7;
  if (vest < 1 || vest > kHighestVest) return QString();
  return QStringLiteral(":/majia/Resources/majia/vest_%1_%2.png")
      .arg(vest)
      .arg(gender == GenderMale ? QLatin1Char('m') : QLatin1Char('f'));
}

QPixmap CommonFun::GetUserSysIcon(int index) {
  static QHash<int, QPixmap> drawn;  // UI thread: pixmaps are made there
  return remembered(drawn, index, drawHead);
}
