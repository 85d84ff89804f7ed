/*
 * Registers substitutes for four Chinese font family names at load time, and can make one of those
 * names the application's default family.
 */
#include "kitvel/chinese_fonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QStringList>

namespace {

const QString kFormsFace = QStringLiteral("微软雅黑");

void substituteChineseFonts() {
  const QStringList chinese = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
  QFont::insertSubstitutions(kFormsFace, chinese);
  QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), chinese);
  QFont::insertSubstitutions(QStringLiteral("宋体"), chinese);
  QFont::insertSubstitutions(QStringLiteral("SimSun"), chinese);
}

}  // namespace

// Runs during static initialisation, so it must stay below kFormsFace, which has to be constructed
// first.
Q_CONSTRUCTOR_FUNCTION(substituteChineseFonts)

namespace kitvel {

void drawUnnamedTextInTheFormsFace() {
  QFont font = QGuiApplication::font();
  font.setFamily(kFormsFace);
  QGuiApplication::setFont(font);
}

}  // namespace kitvel
