/*
 * Cuts one wide resource image into square head pictures and hands them out by index, with a null
 * pixmap for an index outside the strip.
 */
#include "harbel/common_fun.h"

#include <QVector>

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function, which would
// otherwise be looked up inside it.
static void initHallResources() { Q_INIT_RESOURCE(harbel); }

namespace harbel {

namespace {

QVector<QPixmap> loadHeadStrip() {
  initHallResources();
  QVector<QPixmap> frames;
  const QPixmap strip(QStringLiteral(":/Harbel/roomSysHeads"));
  const int side = strip.height();
  if (strip.isNull() || side <= 0) return frames;
  // A 100 by 20 strip gives five frames; leftover width short of a full square is dropped.
  for (int i = 0; i < strip.width() / side; ++i) frames.append(strip.copy(i * side, 0, side, side));
  return frames;
}

}  // namespace

QPixmap CommonFun::getRoomSysHead(int index) {
  static const QVector<QPixmap> frames = loadHeadStrip();
  if (index < 0 || index >= frames.size()) return QPixmap();
  return frames.at(index);
}

}  // namespace harbel
