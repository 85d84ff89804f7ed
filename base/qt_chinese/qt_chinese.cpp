/*
 * Loads the catalogue into a translator, turning to Qt's folder only when the program's own fails.
 */
#include "qt_chinese/qt_chinese.h"

#include "program_folder/program_folder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qt_chinese {

QString catalogueName() { return QStringLiteral("qt_zh_CN"); }

bool install(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString own = program_folder::file(QStringLiteral("translations"));
  if (!translator->load(catalogueName(), own) &&
      !translator->load(catalogueName(), QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
    // Otherwise the application, as its parent, would keep the useless translator until its own
    // end.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace qt_chinese
