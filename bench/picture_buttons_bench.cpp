// Full repaints of a window of 200 picture buttons (each painting its state picture, looked up
// by name at every paint), against the same window of 200 plain push buttons drawn by the
// style; offscreen, each repaint rendered into an image.
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "interleaved.h"
#include "kitvel/vy_push_button.h"

namespace {

constexpr int kButtons = 200;

QString facePicture() {
  QPixmap face(60, 24);
  face.fill(QColor(55, 160, 232));
  const QString path = QStringLiteral("/tmp/kitvel-bench-face-%1.png").arg(QCoreApplication::applicationPid());
  face.save(path);
  return path;
}

template <typename Make>
QWidget* windowOf(Make make) {
  auto* window = new QWidget;
  auto* grid = new QGridLayout(window);
  for (int i = 0; i < kButtons; ++i) grid->addWidget(make(), i / 10, i % 10);
  window->resize(700, 600);
  window->show();
  return window;
}

void repaint(QWidget* window, QImage& canvas, int times) {
  for (int i = 0; i < times; ++i) {
    QPainter painter(&canvas);
    window->render(&painter);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString picture = facePicture();
  QWidget* pictures = windowOf([&] {
    auto* button = new VyPushButton;
    button->setPicName(picture, QStringLiteral("_hover"), QStringLiteral("_pressed"), "PNG");
    return button;
  });
  QWidget* plain = windowOf([] { return new QPushButton(QStringLiteral("按钮")); });
  QImage canvas(700, 600, QImage::Format_ARGB32_Premultiplied);
  vybench::CompareInterleaved(
      "window of 200 picture buttons, full repaints", 30, 5, [&](int times) { repaint(pictures, canvas, times); },
      [&](int times) { repaint(plain, canvas, times); });
  delete pictures;
  delete plain;
  QFile::remove(picture);
  return 0;
}
