// Qt's own texts in Chinese: what Qt's dialogs and widgets say by themselves ("打开", "取消",
// "查找范围", the key field's "按下快捷键") instead of their English. The client is Chinese
// whatever the desktop's language, so the Chinese catalogue is loaded always. Debian keeps it in
// qttranslations5-l10n; without it Qt's texts stay English and nothing else changes.
#pragma once

#include <QString>

class QCoreApplication;

namespace qt_chinese {

// The catalogue's name: "qt_zh_CN", which draws in the catalogues of Qt's modules.
QString catalogueName();

// Loads the catalogue from "translations/" beside the program, else from Qt's translations
// folder, and installs it in the application (which owns it). False when neither has it.
// Loading maps the file: cheap enough for the start of a program.
bool install(QCoreApplication& app);

}  // namespace qt_chinese
