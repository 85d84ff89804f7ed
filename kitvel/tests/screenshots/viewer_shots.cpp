// The picture viewer zoomed past its window: navigator with the visible area, zoom overlay and
// the tool bar of fading icon buttons.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include "kitvel/scale_pic_widget.h"
#include "screenshot_main.h"

VY_SCREENSHOT(picture_viewer) {
  QImage image(1600, 1000, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 1000);
  sky.setColorAt(0, QColor(90, 160, 230));
  sky.setColorAt(1, QColor(250, 210, 150));
  painter.fillRect(image.rect(), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 240, 120));
  painter.drawEllipse(QPoint(1200, 260), 140, 140);
  painter.setBrush(QColor(60, 110, 70));
  painter.drawPolygon(QPolygon(
      {QPoint(0, 1000), QPoint(500, 520), QPoint(900, 820), QPoint(1300, 480), QPoint(1600, 760), QPoint(1600, 1000)}));
  // Painting has to be finished before the image is written. The picture goes through a file
  // because setPic takes a path.
  painter.end();
  const QString path = QDir::temp().filePath(QStringLiteral("vy_viewer_shot.png"));
  image.save(path);

  // A fixed screen size of 1000x720 keeps the viewer's measures independent of the display the
  // program runs on. It is set before the instance is asked for, so that it is in force from the
  // start.
  ScalePicWidget::setScreenSizeSource([] { return QSize(1000, 720); });
  ScalePicWidget* viewer = ScalePicWidget::instance();
  viewer->setPic(path);
  // An angle delta of 120 is one notch of an ordinary wheel, away from the user. The same event is
  // sent twice, giving two notches at (10, 10).
  QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(viewer, &up);
  QCoreApplication::sendEvent(viewer, &up);
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(viewer, &enter);
  viewer->move(10, 10);
  // qWait keeps the event loop running, which the animation needs; a plain sleep would freeze it.
  QTest::qWait(400);  // the tool bar slides in
  return viewer;
}
