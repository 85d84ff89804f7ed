// The pictures the pages' rows paint, asked of CommonFun::downloadPixmap once and kept scaled
// (and greyed) per address, kind, size and look, so that a paint does not scale or grey a
// picture again. When the picture of an address arrives (PixmapNotifier::pixmapReady), what is
// kept for it is dropped and `changed` asks the view to paint again. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>

class FRONVEL_EXPORT RowPictures : public QObject {
  Q_OBJECT
 public:
  struct Look {
    QSize size;
    Qt::AspectRatioMode aspect = Qt::KeepAspectRatioByExpanding;
    Qt::TransformationMode transform = Qt::SmoothTransformation;
    bool grey = false;
  };

  explicit RowPictures(QObject* parent = nullptr);

  // Null while no picture is at hand for the address.
  QPixmap picture(const QString& address, int kind, const Look& look);
  // The address's picture, or `standIn` in the same look while there is none (no address, a
  // failed one, or one not fetched yet).
  QPixmap picture(const QString& address, int kind, const Look& look, const QPixmap& standIn);
  // A picture that arrives repaints the view the delegate paints (its parent).
  void repaintViewOf(QObject* delegate);

 signals:
  void changed();

 private:
  void forget(const QString& address);
  static QString keyOf(const QString& address, int kind, const Look& look);
  static QPixmap shaped(QPixmap picture, const Look& look);

  QHash<QString, QPixmap> kept_;                // by address, kind and look
  QMultiHash<QString, QString> keysOfAddress_;  // the keys kept for an address
};
