/*
 * Registers the compiled-in resources and the fallbacks for two Chinese font families, once per
 * process however often it is called.
 */
#include "harbel/ui_resources.h"

#include <QFont>
#include <QStringList>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace.
static void initHallUiResourceBundle() { Q_INIT_RESOURCE(harbel_ui); }

namespace harbel {

void initUiResources() {
  static const bool done = [] {
    initHallUiResourceBundle();
    const QString micro = QStringLiteral("WenQuanYi Micro Hei");
    const QString zen = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {micro, zen});
    QFont::insertSubstitutions(QStringLiteral("宋体"), {zen, micro});
    return true;
  }();
  (void)done;
}

}  // namespace harbel
