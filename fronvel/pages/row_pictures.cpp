#include "fronvel/pages/row_pictures.h"

#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"

#include <QAbstractItemView>

RowPictures::RowPictures(QObject* parent) : QObject(parent) {
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, &RowPictures::forget);
}

QPixmap RowPictures::picture(const QString& address, int kind, const Look& look) {
  const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                          .arg(kind)
                          .arg(look.size.width())
                          .arg(look.size.height())
                          .arg(int(look.aspect) * 2 + int(look.transform))
                          .arg(int(look.grey))
                          .arg(address);
  auto kept = kept_.constFind(key);
  if (kept != kept_.constEnd()) return kept.value();
  QPixmap picture = CommonFun::downloadPixmap(address, kind, nullptr);
  if (!picture.isNull()) {
    picture = picture.scaled(look.size, look.aspect, look.transform);
    if (look.grey) CommonFun::setImageGray(picture);
  }
  kept_.insert(key, picture);
  keysOfAddress_.insert(address, key);
  return picture;
}

void RowPictures::forget(const QString& address) {
  const QList<QString> keys = keysOfAddress_.values(address);
  if (keys.isEmpty()) return;
  for (const QString& key : keys) kept_.remove(key);
  keysOfAddress_.remove(address);
  emit changed();
}

void RowPictures::repaintViewOf(QObject* delegate) {
  connect(this, &RowPictures::changed, delegate, [delegate] {
    if (auto* view = qobject_cast<QAbstractItemView*>(delegate->parent())) view->viewport()->update();
  });
}
