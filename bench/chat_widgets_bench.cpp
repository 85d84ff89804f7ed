// The chat windows' widgets and the picture viewer, offscreen, each against a plain Qt
// baseline doing the same work:
// - building and first painting of 1 and 20 emoticon popups, against widgets of 60 plain labels
//   showing the same pictures;
// - the rich input holding a 1 MB paste and 20 animated emoticons, UI-thread CPU time per
//   second of running, against a plain QTextEdit with the same text and still pictures;
// - opening a 6000 x 4000 JPEG in the viewer, against decoding it with QImageReader.
#include <time.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <vector>

#include "interleaved.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/rich_text_edit_ex.h"
#include "kitvel/scale_pic_widget.h"

namespace {

QString emoticon(int n) { return QStringLiteral(":/exp/Resources/exp/%1.gif").arg(n, 2, 10, QLatin1Char('0')); }

void firstPaint(QWidget* widget) {
  QImage canvas(widget->size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  widget->render(&painter);
}

void popups(int count) {
  std::vector<std::unique_ptr<ChatFontAndEmoticons>> made;
  for (int i = 0; i < count; ++i) {
    made.push_back(std::make_unique<ChatFontAndEmoticons>());
    firstPaint(made.back().get());
  }
}

void labelGrids(int count) {
  std::vector<std::unique_ptr<QWidget>> made;
  for (int i = 0; i < count; ++i) {
    auto grid = std::make_unique<QWidget>();
    grid->resize(474, 249);
    auto* layout = new QGridLayout(grid.get());
    for (int n = 1; n <= 60; ++n) {
      auto* label = new QLabel;
      label->setPixmap(QPixmap(emoticon(n)));
      layout->addWidget(label, (n - 1) / 12, (n - 1) % 12);
    }
    firstPaint(grid.get());
    made.push_back(std::move(grid));
  }
}

double threadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e9 + now.tv_nsec;
}

// Runs the event loop for `ms` and returns the UI thread's CPU time spent meanwhile.
double runFor(int ms) {
  const double begun = threadCpuNanoseconds();
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return threadCpuNanoseconds() - begun;
}

QString megabyteOfText() {
  QString text;
  const QString line = QStringLiteral("今晚的直播太精彩了，明天见 the quick brown fox 0123456789\n");
  while (text.toUtf8().size() < 1024 * 1024) text += line;
  return text;
}

QString photo() {
  QImage image(6000, 4000, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient ground(0, 0, 6000, 4000);
  ground.setColorAt(0, QColor(90, 160, 230));
  ground.setColorAt(1, QColor(250, 210, 150));
  painter.fillRect(image.rect(), ground);
  painter.end();
  const QString path =
      QDir::temp().filePath(QStringLiteral("kitvel-bench-%1.jpg").arg(QCoreApplication::applicationPid()));
  image.save(path, "JPEG", 90);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  vybench::CompareInterleaved(
      "1 emoticon popup, built and painted", 20, 3,
      [](int n) {
        for (int i = 0; i < n; ++i) popups(1);
      },
      [](int n) {
        for (int i = 0; i < n; ++i) labelGrids(1);
      });
  vybench::CompareInterleaved(
      "20 emoticon popups, built and painted", 5, 1,
      [](int n) {
        for (int i = 0; i < n; ++i) popups(20);
      },
      [](int n) {
        for (int i = 0; i < n; ++i) labelGrids(20);
      });

  // Each round makes the input afresh and measures one second of its running; five rounds make
  // the 5 s of each side.
  const QString text = megabyteOfText();
  const auto running = [&text](bool animated) {
    std::unique_ptr<QTextEdit> edit(animated ? new RichTextEditEx : new QTextEdit);
    edit->resize(500, 200);
    edit->show();
    edit->insertPlainText(text);
    for (int n = 1; n <= 20; ++n) {
      if (animated) {
        static_cast<RichTextEditEx*>(edit.get())->addAnimation(emoticon(n));
      } else {
        edit->textCursor().insertImage(emoticon(n));
      }
    }
    runFor(200);  // the first layout of the megabyte is not what is measured
    return runFor(1000) / 1e6;
  };
  std::vector<double> ours, theirs;
  for (int round = 0; round < 5; ++round) {
    ours.push_back(running(true));
    theirs.push_back(running(false));
  }
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(theirs);
  std::printf(
      "rich input with 1 MB and 20 animated emoticons, UI-thread CPU ms per second: p50 %.1f p99 %.1f; "
      "plain QTextEdit with still pictures p50 %.1f p99 %.1f; ratio p50 %.2f\n",
      a.p50, a.p99, b.p50, b.p99, b.p50 > 0 ? a.p50 / b.p50 : 0.0);

  const QString path = photo();
  vybench::CompareInterleaved(
      "opening a 6000x4000 JPEG", 10, 1,
      [&](int n) {
        for (int i = 0; i < n; ++i) {
          ScalePicWidget* viewer = ScalePicWidget::instance();
          viewer->setPic(path);
          delete viewer;
        }
      },
      [&](int n) {
        for (int i = 0; i < n; ++i) QImageReader(path).read();
      });
  QFile::remove(path);
  return 0;
}
