#include "fronvel/groups/group_notice_text.h"

namespace group_notice {

QString openTag(const QString& colour) {
  return QStringLiteral("<span style=\"font-family:Microsoft YaHei, 微软雅黑!important;font-size:12px;color:%1;\">")
      .arg(colour);
}

QString run(const QString& colour, const QString& format) {
  return format.arg(openTag(colour), QStringLiteral("</span>"));
}

// One pass of arg with all three, so a "%1" in the value stays as it is.
QString valueRun(const QString& colour, const QString& value) {
  return QStringLiteral("%1%2%3").arg(openTag(colour), value.toHtmlEscaped(), QStringLiteral("</span>"));
}

}  // namespace group_notice
