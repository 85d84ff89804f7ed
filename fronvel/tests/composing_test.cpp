// What a chat window takes from its input and how its history pages turn, without agents: the
// message text with emoticon tokens, the record a text is sent with, screenshot names and the
// pager's pages, bounds and late answers.
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/history_pager.h"
#include "kitvel/chat_emoticons.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/rich_text_edit_ex.h"
#include "qt_chinese/qt_chinese.h"
#include "service_records/user_info_datas_def.h"

#include "widget_test_support.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

// Drives a composer over a bare input, with no chat window behind it: text and emoticon pictures
// go into the input, and the message text and the record to send are read back from the composer.
// The font choices live in the composer, and the input's writing format, the popup and the font
// bar have to agree with them. The input is declared before the composer that points to it, so it
// is built first and destroyed last. The screenshot names, the history pager and the picture
// dialog are tested without this fixture.
class Composing : public ::testing::Test {
 protected:
  RichTextEditEx input;
  ChatComposer composer{&input, nullptr};

  // Calls the composer's slot directly with the picture's path and name, so no popup has to be
  // opened for it.
  void emoticon(const char* name) {
    const QString n = QString::fromUtf8(name);
    composer.slot_movieGifLabelClicked(kitvel::emoticonGifPath(n), n);
  }
  // Inserts at the cursor in the input's current format, without key events, so neither focus nor
  // a shown window is needed.
  void type(const char* text) { input.insertPlainText(QString::fromUtf8(text)); }
};

// The same emoticon twice in a row must give two tokens, and the spaces around the pictures must
// survive as typed.
TEST_F(Composing, EmoticonPicturesBecomeTheirTokensInPlace) {
  type("a ");
  emoticon("微笑");
  emoticon("微笑");
  type(" b ");
  emoticon("大笑");
  type("c");
  emoticon("OK");
  EXPECT_EQ(composer.messageText(), QStringLiteral("a [微笑][微笑] b [大笑]c[OK]"));

  input.clear();
  emoticon("粑粑");
  EXPECT_EQ(composer.messageText(), QStringLiteral("[粑粑]")) << "an emoticon alone";
}

// A picture counts only when it is one of the emoticons. Blanks are kept around words, as in " x
// ", but a text of nothing except spaces, tabs and line breaks comes back empty.
TEST_F(Composing, ForeignPicturesAndBlanksSendNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pasted.png"));
  QImage(4, 4, QImage::Format_RGB32).save(path);
  input.addAnimation(path);
  EXPECT_EQ(composer.messageText(), QString()) << "a picture that is no emoticon";
  type(" x ");
  EXPECT_EQ(composer.messageText(), QStringLiteral(" x ")) << "does not stop the words";
  input.clear();
  type("  \n \t ");
  EXPECT_EQ(composer.messageText(), QString());
}

TEST_F(Composing, ATextGoesWithTheFontBarsChoicesAndTheSendersFields) {
  SHOW_USER_INFO self;
  self.nickName = QStringLiteral("<b>Alice</b>");
  self.vipLevel = 3;
  self.gender = 1;
  self.manageLevel = 2;
  self.nobleLevel = 4;
  // This is 2^32 + 1: cut to 32 bits it would be sent as 1.
  self.vyNum = 4294967297ull;
  // Zero stands for having no good number; once it is set to 888888 below, that number is sent in
  // place of the ordinary one.
  self.goodVyNum = 0;
  self.avatar = QStringLiteral("http://img.example/a.png");

  ChatContentInfo sent = composer.sendRecord(QStringLiteral("hi"), self);
  EXPECT_EQ(sent.content, QStringLiteral("hi"));
  EXPECT_EQ(sent.fontFamily, QStringLiteral("宋体"));
  EXPECT_EQ(sent.fontSize, QStringLiteral("15"));
  EXPECT_EQ(sent.color, QStringLiteral("#000000"));
  // The three switches are sent as "0" or "1" each; joined, one comparison checks them all, "000"
  // with everything off and "111" with everything on.
  EXPECT_EQ(sent.fontWeight + sent.fontStyle + sent.textDecoration, QStringLiteral("000"));
  EXPECT_EQ(sent.nickname, QStringLiteral("<b>Alice</b>"));
  EXPECT_EQ(sent.vipLevel, QStringLiteral("3"));
  EXPECT_EQ(sent.gender, QStringLiteral("1"));
  EXPECT_EQ(sent.nmanagelel, QStringLiteral("2"));
  EXPECT_EQ(sent.noblelel, QStringLiteral("4"));
  EXPECT_EQ(sent.vyid, QStringLiteral("4294967297")) << "no good number: the ordinary one";
  EXPECT_EQ(sent.chatPersonPic, self.avatar);
  EXPECT_EQ(sent.avater, self.avatar);

  self.goodVyNum = 888888;
  composer.slot_fontBoldChanged(true);
  composer.slot_fontItalicChanged(true);
  composer.slot_fontUnderlineChanged(true);
  composer.slot_fontColorChanged(QColor(0xc0, 0x10, 0x20));
  composer.slot_fontSizeChanged(QStringLiteral("20"));
  composer.slot_fontFamilyChanged(QFont(QStringLiteral("WenQuanYi Micro Hei")));
  sent = composer.sendRecord(QStringLiteral("hi"), self);
  EXPECT_EQ(sent.fontWeight + sent.fontStyle + sent.textDecoration, QStringLiteral("111"));
  EXPECT_EQ(sent.color, QStringLiteral("#c01020"));
  EXPECT_EQ(sent.fontSize, QStringLiteral("20"));
  EXPECT_EQ(sent.fontFamily, QStringLiteral("WenQuanYi Micro Hei"));
  EXPECT_EQ(sent.vyid, QStringLiteral("888888"));

  // The bar's bold choice counts, whatever the input's format says now.
  QTextCharFormat plain;
  plain.setFontWeight(QFont::Normal);
  // Changes only the input's format, behind the composer's back; a record built from the input
  // would now carry weight "0".
  input.mergeCurrentCharFormat(plain);
  EXPECT_EQ(composer.sendRecord(QStringLiteral("hi"), self).fontWeight, QStringLiteral("1"));
  // A size that is no number and a family without a name fall back to 12 and 微软雅黑, which are not
  // the values an untouched composer starts with (15 and 宋体).
  composer.slot_fontSizeChanged(QStringLiteral("big"));
  composer.slot_fontFamilyChanged(QFont(QString()));
  sent = composer.sendRecord(QStringLiteral("hi"), self);
  EXPECT_EQ(sent.fontSize, QStringLiteral("12"));
  EXPECT_EQ(sent.fontFamily, QStringLiteral("微软雅黑"));
}

TEST_F(Composing, AFontChangeRestylesTheWordAtTheCursorAndWhatComesNext) {
  type("one two");
  composer.slot_fontBoldChanged(true);
  QTextCursor cursor(input.document());
  // A cursor reports the format of the character before it: position 5 reads the "t" of "two",
  // position 2 the "n" of "one". The input's own cursor stands at the end, so "two" is the word
  // that changes.
  cursor.setPosition(5);
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << "the word at the cursor";
  cursor.setPosition(2);
  EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(input.currentCharFormat().fontWeight(), QFont::Bold);
}

TEST_F(Composing, TextTypedAfterAnEmoticonIsWrittenInTheChosenFont) {
  composer.slot_fontSizeChanged(QStringLiteral("21"));
  composer.slot_fontItalicChanged(true);
  type("a");
  emoticon("微笑");
  type("b");
  QTextCursor cursor(input.document());
  // At the end the cursor reads the format of the "b". Without the chosen font being set again
  // after the picture, that letter could carry the picture's format.
  cursor.movePosition(QTextCursor::End);
  EXPECT_EQ(cursor.charFormat().fontPointSize(), 21);
  EXPECT_TRUE(cursor.charFormat().fontItalic());
  EXPECT_FALSE(cursor.charFormat().isImageFormat());
  EXPECT_EQ(composer.messageText(), QStringLiteral("a[微笑]b"));
}

// A window with an input makes no popup until the user opens it: made then, it shows the font
// the input writes with, what is chosen in it applies, and an emoticon picked closes it.
TEST_F(Composing, ThePopupIsMadeAtItsFirstShowingWithTheInputsFontAndItsChoicesApply) {
  EXPECT_EQ(composer.popup(), nullptr);
  composer.slot_fontSizeChanged(QStringLiteral("12"));
  composer.showPopup(QPoint(200, 400));
  ChatFontAndEmoticons* popup = composer.popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->findChild<QComboBox*>(QStringLiteral("cb_fontSize"))->currentText(), QStringLiteral("12"));

  popup->findChild<QAbstractButton*>(QStringLiteral("btn_fontBold"))->click();
  EXPECT_TRUE(composer.bold());
  // Without an object name the first cell found is taken, which has to be 大笑 for the message text
  // checked below.
  auto* cell = popup->findChild<ChatMovieGifLable*>();
  ASSERT_NE(cell, nullptr);
  QTest::mouseClick(cell, Qt::LeftButton);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(composer.messageText(), QStringLiteral("[大笑]"));
  composer.showPopup(QPoint(200, 400));
  // The popup is hidden and shown again, not rebuilt, so a pointer to it stays good between
  // openings.
  EXPECT_EQ(composer.popup(), popup) << "made once";
}

// The tool row's font bar opens from its button, and the bar and the popup's font row show the
// one font: a switch turned on in either is on in the other. A choice in the popup closes it.
TEST_F(Composing, TheFontBarAndThePopupShowOneFont) {
  QPushButton opener;
  ChatFont bar;
  composer.addFontBar(&opener, &bar);
  EXPECT_TRUE(bar.isHidden());
  opener.click();
  EXPECT_FALSE(bar.isHidden());
  opener.click();
  EXPECT_TRUE(bar.isHidden());

  // A click flips what the row itself shows, so the composer's state afterwards tells what the row
  // showed before. Had the popup come up with bold off, its click would have left bold on.
  const auto bold = [](QWidget* row) { row->findChild<QAbstractButton*>(QStringLiteral("btn_fontBold"))->click(); };
  bold(&bar);
  EXPECT_TRUE(composer.bold());
  composer.showPopup(QPoint(200, 400));
  ChatFontAndEmoticons* popup = composer.popup();
  bold(popup);
  EXPECT_FALSE(composer.bold()) << "the popup showed bold on";
  // Lets events run until the popup is gone, since it need not be hidden yet when the click
  // returns.
  QTRY_VERIFY(!popup->isVisible());
  bold(&bar);
  EXPECT_TRUE(composer.bold()) << "the bar showed bold off";
  composer.slot_fontSizeChanged(QStringLiteral("17"));
  EXPECT_EQ(bar.findChild<QComboBox*>(QStringLiteral("cb_fontSize"))->currentText(), QStringLiteral("17"));
  EXPECT_EQ(popup->findChild<QComboBox*>(QStringLiteral("cb_fontSize"))->currentText(), QStringLiteral("17"));
}

TEST(ScreenshotNames, AreNeverOneAlreadyThere) {
  QTemporaryDir dir;
  // The folder mixes a backslash with slashes on purpose: the path that comes back must have
  // slashes only, or it would not lie in the folder made next.
  const QString folder = dir.path() + QStringLiteral("\\shots/");
  QDir().mkpath(dir.path() + QStringLiteral("/shots"));
  const QString first = chat_window::screenshotPath(folder);
  EXPECT_TRUE(first.startsWith(dir.path() + QStringLiteral("/shots/"))) << first;
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/[0-9]{17}\\.jpg\\z")).match(first).hasMatch()) << first;
  // Asking for a name creates no file, so an empty one is put there; the second call then has to
  // step past it even if it comes at once.
  QFile(first).open(QIODevice::WriteOnly);
  const QString second = chat_window::screenshotPath(folder);
  EXPECT_NE(second, first);
  EXPECT_FALSE(QFile::exists(second));
}

TEST(HistoryPages, CountsOpenOnTheNewestPage) {
  // Ten records fill a page and a begun page counts: 10 gives 1, 11 gives 2 and 25 gives 3. A
  // negative count is treated like an empty history, with page 0 as the current one.
  const struct { int count, pages; } cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {25, 3}, {1200, 120}, {-1, 0}};
  for (const auto& c : cases) {
    HistoryPager pager;
    EXPECT_EQ(pager.counted(c.count), c.pages) << c.count;
    EXPECT_EQ(pager.pageCount(), c.pages);
    EXPECT_EQ(pager.currentPage(), c.pages);
    EXPECT_EQ(pager.totalText(), QStringLiteral("页/共%1页").arg(c.pages));
  }
}

TEST(HistoryPages, TurnsStayWithinThePages) {
  HistoryPager pager;
  pager.counted(25);
  // A turn returns the page to ask for, or 0 when there is nowhere to go. With 25 records the
  // pager opens on page 3, so next and last both give 0 there, as previous and first do on page 1.
  EXPECT_EQ(pager.next(), 0);
  EXPECT_EQ(pager.last(), 0);
  EXPECT_EQ(pager.previous(), 2);
  EXPECT_EQ(pager.previous(), 1);
  EXPECT_EQ(pager.previous(), 0);
  EXPECT_EQ(pager.first(), 0);
  EXPECT_EQ(pager.currentPage(), 1);
  EXPECT_EQ(pager.last(), 3);
  EXPECT_EQ(pager.first(), 1);
  EXPECT_EQ(pager.next(), 2);

  HistoryPager empty;
  empty.counted(0);
  for (int turned : {empty.first(), empty.previous(), empty.next(), empty.last()}) EXPECT_EQ(turned, 0);
  EXPECT_EQ(empty.currentPage(), 0);
}

TEST(HistoryPages, OnlyTheLatestRequestsAnswerIsShown) {
  HistoryPager pager;
  pager.counted(25);
  // Counting already leaves one request open, the one for the newest page, so its answer is shown.
  // The two turns that follow open two more, and only the second of their answers counts.
  EXPECT_TRUE(pager.answered());
  pager.previous();
  pager.previous();
  EXPECT_FALSE(pager.answered()) << "page 2 came after the user turned to page 1";
  EXPECT_TRUE(pager.answered());
  EXPECT_FALSE(pager.answered()) << "nothing was asked";
}

}  // namespace

namespace {

// The dialog of pictures to send opens in the user's pictures folder, else his home folder, never
// at the top of the disk, and speaks Chinese once Qt's Chinese texts are loaded, as the programs
// load them.
TEST(PictureDialog, OpensInThePicturesOrHomeFolderAndSpeaksChinese) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toUtf8());
  // Qt looks in the configuration folder for a pictures folder set by the user. Pointing it at a
  // folder that does not exist leaves the default, Pictures under the home folder.
  qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
  // Makes a new dialog each time, because the folder is looked up when the dialog is made. It has
  // no parent, so the caller must delete it.
  const auto folderOf = [] {
    std::unique_ptr<QFileDialog> dialog(chat_window::pictureDialog(nullptr));
    return dialog->directory().absolutePath();
  };
  EXPECT_EQ(folderOf(), QDir(home.path()).absolutePath()) << "no pictures folder: home";
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
  EXPECT_EQ(folderOf(), QDir(home.path()).absoluteFilePath(QStringLiteral("Pictures")));
  qputenv("HOME", oldHome);
  qputenv("XDG_CONFIG_HOME", oldConfig);

  // Must come before the dialog is made, so that its labels and buttons get the Chinese texts.
  ASSERT_TRUE(qt_chinese::install(*QCoreApplication::instance()));
  std::unique_ptr<QFileDialog> dialog(chat_window::pictureDialog(nullptr));
  // A native dialog would have no Qt labels and buttons to collect the texts from.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->show();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择要发送的图片"));
  QStringList texts;
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) texts << button->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("取消"))) << texts.join(QLatin1Char('|')).toStdString();
  // Finding 取消 shows that the translation is loaded; this loop catches single labels or buttons
  // left in English.
  for (const QString& text : texts)
    for (const char* english : {"Look in", "Cancel", "Open", "File name", "Files of type"})
      EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
}

}  // namespace
