// The channel page's animated picture offscreen: what reaches the window for each of the file's
// frames on the backgrounds it may lie on, and pictures that do not animate.
#include "fronvel/pages/live_picture.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QString kLive = QStringLiteral(":/mainbody/Resources/mainbody/ChanelLive.gif");

// The file's frames as another reader gives them, each laid on the colour.
QVector<QImage> framesOn(const QColor& beneath) {
  QVector<QImage> frames;
  QImageReader reader(kLive);
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
    QImage laid(frame.size(), QImage::Format_ARGB32_Premultiplied);
    laid.fill(beneath);
    QPainter(&laid).drawImage(0, 0, frame);
    frames << laid;
  }
  return frames;
}

// Each of the file's frames reaches the window in turn, laid on what lies beneath the picture; on
// an opaque background the picture is opaque itself, so that its changes repaint nothing beneath,
// and in a translucent window it is not, so that the window's own background shows through it.
TEST(LivePicture, EachFrameReachesTheWindowOnWhatLiesBeneathIt) {
  const struct {
    const char* name;
    const char* style;  // of the row the picture lies on
    bool translucentWindow;
    QColor beneath;
    bool opaque;
  } cases[] = {
      {"a white page", "background-color: rgb(255, 255, 255);", false, Qt::white, true},
      {"the panel's skin", "background-color: #b16b90;", false, QColor(0xb1, 0x6b, 0x90), true},
      {"a translucent window", "", true, QColor(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground, c.translucentWindow);
    auto* row = new QWidget(&window);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QString::fromLatin1(c.style));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    auto* picture = new LivePicture(kLive);
    layout->addWidget(picture);
    (new QHBoxLayout(&window))->addWidget(row);
    window.show();
    const QVector<QImage> frames = framesOn(c.beneath);
    ASSERT_EQ(picture->frameCount(), frames.size());
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(picture->isOpaque(), c.opaque);
    if (!c.opaque) continue;  // what a translucent window shows beneath is the platform's to compose

    const auto onScreen = [&] {
      const QRect at(picture->mapTo(&window, QPoint()), picture->size());
      return QGuiApplication::primaryScreen()
          ->grabWindow(window.winId(), at.x(), at.y(), at.width(), at.height())
          .toImage()
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (int i = 0; i < frames.size(); ++i)
      EXPECT_TRUE(waitUntil([&] { return onScreen() == frames[i]; }, 4000)) << "frame " << i;
  }
}

// A picture that cannot be read, or one of a single frame, is never woken by a timer.
TEST(LivePicture, APictureWithoutFramesToChangeNeverRuns) {
  const struct {
    const char* file;
    int frames;
  } cases[] = {{"/nowhere/live.gif", 0}, {":/mainbody/Resources/mainbody/expandDown.png", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LivePicture picture(QString::fromLatin1(c.file));
    picture.show();
    EXPECT_EQ(picture.frameCount(), c.frames);
    EXPECT_FALSE(picture.isRunning());
    EXPECT_EQ(picture.grab().size(), picture.size());
  }
}

}  // namespace
