// Qt's Chinese texts: the catalogue loads from Qt's translations folder and turns the texts of
// Qt's own dialogs and widgets that users meet into Chinese.
#include "qt_chinese/qt_chinese.h"

#include <QCoreApplication>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(QtChinese, QtsOwnTextsBecomeChinese) {
  int argc = 1;
  char name[] = "qt_chinese_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const struct {
    const char* context;
    const char* english;
  } texts[] = {
      {"QFileDialog", "Look in:"},
      {"QFileDialog", "&Open"},
      {"QPlatformTheme", "Cancel"},
      {"QFileDialog", "File &name:"},
      {"QKeySequenceEdit", "Press shortcut"},
  };
  for (const auto& text : texts)
    EXPECT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromLatin1(text.english));
  ASSERT_TRUE(qt_chinese::install(app)) << "qttranslations5-l10n is part of the set-up";
  for (const auto& text : texts) {
    const QString shown = QCoreApplication::translate(text.context, text.english);
    EXPECT_NE(shown, QString::fromLatin1(text.english)) << text.context << " " << text.english;
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x4e00; }))
        << shown.toStdString();
  }
}

}  // namespace
