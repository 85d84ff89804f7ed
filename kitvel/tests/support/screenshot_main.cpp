/*
 * Turns every registered window maker into a PNG, one after another in order of name. Static
 * Registration and Preparation objects in the other sources fill two shared containers before main
 * starts; main then creates the application, runs the preparations and photographs each window.
 * Pictures are grabbed from the screen, not rendered from the widget, so windows must be exposed
 * and painted first and hidden again before the next one.
 */
#include "screenshot_main.h"

#include "qt_chinese/qt_chinese.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace screenshots {

namespace {

// A function-local static is built on first use, so registrations from other sources work in
// whatever order their statics are initialised. A second maker with the same name replaces the
// first.
std::map<std::string, WindowMaker>& registry() {
  static std::map<std::string, WindowMaker> makers;
  return makers;
}

std::vector<std::function<void()>>& preparations() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// The bounding rectangle of all visible windows, frames included, so gaps between them are in the
// picture too. It stays empty when nothing is visible.
QRect visibleWindowsArea() {
  QRect area;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) area |= window->frameGeometry();
  }
  return area;
}

bool photograph(const std::string& name, const WindowMaker& make, const QDir& folder) {
  QWidget* window = make();
  if (window == nullptr) return false;
  if (!window->isVisible()) window->show();
  bool exposed = true;
  for (QWidget* shown : QApplication::topLevelWidgets()) {
    if (shown->isVisible() && shown->windowHandle() != nullptr) {
      // The wait stands before the && so that every window is waited for, even after one has
      // failed.
      exposed = QTest::qWaitForWindowExposed(shown) && exposed;
    }
  }
  QTest::qWait(150);  // let the first paints of every window reach the server
  const QRect area = window->property(screenshots::kWholeScreen).toBool() ? QGuiApplication::primaryScreen()->geometry()
                                                                          : visibleWindowsArea();
  const QPixmap picture =
      QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  const QString path = folder.filePath(QString::fromStdString(name) + QStringLiteral(".png"));
  const bool saved = exposed && picture.save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  // Process-wide windows (a singleton shown by the maker) are hidden, not deleted.
  for (QWidget* shown : QApplication::topLevelWidgets()) shown->hide();
  delete window;
  // Lets the hiding take effect on the screen before the next window is grabbed.
  QTest::qWait(50);
  return saved;
}

}  // namespace

Registration::Registration(const char* name, WindowMaker make) { registry()[name] = std::move(make); }

Preparation::Preparation(std::function<void()> prepare) { preparations().push_back(std::move(prepare)); }

}  // namespace screenshots

int main(int argc, char** argv) {
  // LC_ALL would override LANG, so it goes first; both must be settled before QApplication reads
  // the locale.
  qunsetenv("LC_ALL");
  qputenv("LANG", "C.UTF-8");
  QApplication app(argc, argv);
  qt_chinese::install(app);  // as the programs do: Qt's own texts in Chinese
  for (const auto& prepare : screenshots::preparations()) prepare();
  // Checked after QApplication has removed the options it knows, such as -platform, from argc.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) return 1;
  int failures = 0;
  for (const auto& [name, make] : screenshots::registry()) {
    if (!screenshots::photograph(name, make, folder)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
