// The room chat panes' lines, per line, each against QString::toHtmlEscaped of the same texts:
// - a chat text's font header read and rendered with its message escaped (what the public
//   pane's broadcasts and every chat line go through);
// - a whole public chat line from the builder (the speaker's name from the header, then the
//   rendered text).
// The texts mix short and long messages, emoticons, hostile markup and headers that do not
// parse, as a busy room's pane sees them.
#include <QString>
#include <QStringList>

#include <cstdio>

#include "gearbin/chat_font_header.h"
#include "gearbin/common_fun.h"
#include "interleaved.h"

namespace {

QStringList roomTexts() {
  const QStringList headers = {
      QStringLiteral(R"({"f":"宋体","c":"#ff0000","s":"14","b":"110","nickname":"Carol"})"),
      QStringLiteral(R"({"f":"Microsoft YaHei","c":"teal","s":"30","b":"1","nickname":"<b>Dave</b>"})"),
      QStringLiteral(R"x({"f":"x'; background:url(javascript:alert(1))","c":"red;\"><script>","s":12})x"),
      QStringLiteral("{oops}"),
      QString(),
  };
  const QStringList messages = {
      QStringLiteral("hi"),
      QStringLiteral("[微笑][大笑] 主播好！今天唱什么？"),
      QStringLiteral("<img src=x onerror=alert(1)></span></i></p></div>&lt;"),
      QString(400, QLatin1Char('a')) + QStringLiteral(" & ") + QString(400, QChar(0x4E2D)),
  };
  QStringList texts;
  for (int round = 0; round < 50; ++round)
    for (const QString& header : headers)
      for (const QString& message : messages) texts << header + message;
  return texts;
}

}  // namespace

int main() {
  const QStringList texts = roomTexts();
  const int lines = static_cast<int>(texts.size());
  std::size_t kept = 0;  // keeps the work from being optimised away
  const auto escaped = [&](int) {
    for (const QString& text : texts) kept += text.toHtmlEscaped().size();
  };
  vybench::CompareInterleaved(
      "font header rendered, per line", 200, lines,
      [&](int) {
        for (const QString& text : texts) kept += chat_font::renderRoomText(text).size();
      },
      escaped);
  vybench::CompareInterleaved(
      "public chat line built, per line", 200, lines,
      [&](int) {
        for (const QString& text : texts) kept += CommonFun::generateShowPublicChatHtml(text, false).size();
      },
      escaped);
  std::printf("(%zu characters made)\n", kept);
  return 0;
}
