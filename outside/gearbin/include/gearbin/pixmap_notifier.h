// Tells when a picture that CommonFun::downloadPixmap fetched is in memory, so that paint
// code can repaint. Emitted on the thread that asked for the picture.
#pragma once

#include <QObject>
#include <QString>

class PixmapNotifier : public QObject {
  Q_OBJECT
 public:
  static PixmapNotifier* instance();

 signals:
  void pixmapReady(QString address);

 private:
  PixmapNotifier() = default;
};
