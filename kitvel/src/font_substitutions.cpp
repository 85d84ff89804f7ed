// The forms name the desktop's Chinese fonts; here they are drawn with WenQuanYi Micro Hei,
// so that no text falls back to boxes. Registered when the library loads.
#include <QFont>
#include <QStringList>

namespace {

void substituteChineseFonts() {
  const QStringList chinese = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
  QFont::insertSubstitutions(QStringLiteral("微软雅黑"), chinese);
  QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), chinese);
  QFont::insertSubstitutions(QStringLiteral("宋体"), chinese);
  QFont::insertSubstitutions(QStringLiteral("SimSun"), chinese);
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(substituteChineseFonts)
