#include "harbel/hall_program.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace harbel {

void installQtTranslator(QApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
  if (translator->load(QStringLiteral("qt_zh_CN"), own) ||
      translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(translator);
  }
}

void endHallProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace harbel
