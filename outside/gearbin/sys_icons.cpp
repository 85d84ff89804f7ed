// Built-in head pictures: a head and shoulders on a coloured disc, drawn once per index.
#include "gearbin/common_fun.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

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
  painter.setBrush(kDiscs[((index % count) + count) % count]);
  painter.drawRect(0, 0, kSize, kSize);
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawEllipse(QPointF(50, 38), 18, 18);
  QPainterPath shoulders;
  shoulders.moveTo(14, kSize);
  shoulders.cubicTo(16, 62, 84, 62, 86, kSize);
  shoulders.closeSubpath();
  painter.drawPath(shoulders);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace

QPixmap CommonFun::GetUserSysIcon(int index) {
  static QHash<int, QPixmap> drawn;  // UI thread: pixmaps are made there
  auto it = drawn.find(index);
  if (it == drawn.end()) it = drawn.insert(index, drawHead(index));
  return it.value();
}
