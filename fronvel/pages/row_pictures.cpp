/*
 * Serves pictures to paint code from a hash of finished pixmaps and asks CommonFun::downloadPixmap
 * on a miss. A null answer is kept too, so a missing picture is not requested again at the next
 * paint. When the notifier reports an address, its entries are dropped before `changed` goes out,
 * and the repaint then misses and fetches the new picture.
 */
#include "fronvel/pages/row_pictures.h"

#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"

#include <QAbstractItemView>

RowPictures::RowPictures(QObject* parent) : QObject(parent) {
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, &RowPictures::forget);
}

// The address goes in last, so a "%2" inside it is not taken for a marker by a later arg(). Aspect
// and transform share one number: 2 * 2 + 1 = 5 for the default look.
QString RowPictures::keyOf(const QString& address, int kind, const Look& look) {
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(kind)
      .arg(look.size.width())
      .arg(look.size.height())
      .arg(int(look.aspect) * 2 + int(look.transform))
      .arg(int(look.grey))
      .arg(address);
}

QPixmap RowPictures::shaped(QPixmap picture, const Look& look) {
  if (picture.isNull()) return picture;
  picture = picture.scaled(look.size, look.aspect, look.transform);
  if (look.grey) CommonFun::setImageGray(picture);
  return picture;
}

QPixmap RowPictures::picture(const QString& address, int kind, const Look& look) {
  const QString key = keyOf(address, kind, look);
  auto kept = kept_.constFind(key);
  if (kept != kept_.constEnd()) return kept.value();
  const QPixmap picture = shaped(CommonFun::downloadPixmap(address, kind, nullptr), look);
  kept_.insert(key, picture);
  keysOfAddress_.insert(address, key);
  return picture;
}

// Stand-ins are kept by their own key: an arriving picture replaces them without dropping them.
QPixmap RowPictures::picture(const QString& address, int kind, const Look& look, const QPixmap& standIn) {
  const QPixmap own = picture(address, kind, look);
  if (!own.isNull()) return own;
  const QString key = keyOf(QStringLiteral("stand-in %1").arg(standIn.cacheKey()), 0, look);
  auto kept = kept_.constFind(key);
  if (kept != kept_.constEnd()) return kept.value();
  return kept_.insert(key, shaped(standIn, look)).value();
}

void RowPictures::forget(const QString& address) {
  const QList<QString> keys = keysOfAddress_.values(address);
  // Arrivals for addresses not kept here cause no repaint.
  if (keys.isEmpty()) return;
  for (const QString& key : keys) kept_.remove(key);
  keysOfAddress_.remove(address);
  emit changed();
}

void RowPictures::repaintViewOf(QObject* delegate) {
  // With the delegate as context, the connection ends when it is destroyed.
  connect(this, &RowPictures::changed, delegate, [delegate] {
    if (auto* view = qobject_cast<QAbstractItemView*>(delegate->parent())) view->viewport()->update();
  });
}
