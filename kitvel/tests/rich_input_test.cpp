// The rich chat input: send keys, inline animated pictures, plain-text paste and the focus and
// mouse signals.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMovie>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>
#include <QTimer>

#include "kitvel/rich_text_edit_ex.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// Drives the chat input with synthetic keys, clipboard contents and mouse events, then checks the
// document, the signals and the child objects that result. The tests build their own widgets, so
// what can carry over between them is application-wide: the clipboard and the active window.
// Picture checks go through imageNames, which reads the document's character formats, so they see
// what was really inserted and not how it would be written as HTML.
const QString kSmile = QStringLiteral(":/exp/Resources/exp/01.gif");

// The names of the pictures in the input's text, in text order.
QStringList imageNames(const QTextEdit& edit) {
  QStringList names;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) {
        // Neighbouring characters of equal format share one fragment, so two copies of a picture
        // in a row form a single fragment of length 2. Counting fragments alone would report one
        // picture.
        for (int i = 0; i < it.fragment().length(); ++i) names << format.toImageFormat().name();
      }
    }
  }
  return names;
}

}  // namespace

TEST(RichTextEditEx, ReturnAndEnterSendInsteadOfBreakingTheLine) {
  // Only Control by itself gives the Ctrl signal. Control with Shift counts as a plain send, so
  // the widget has to compare the whole modifier set and not just test the Control bit.
  const struct {
    Qt::KeyboardModifiers modifiers;
    bool ctrl;
  } cases[] = {{Qt::NoModifier, false},
               {Qt::ControlModifier, true},
               {Qt::ShiftModifier, false},
               {Qt::ControlModifier | Qt::ShiftModifier, false},
               {Qt::AltModifier, false}};
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    for (const auto& c : cases) {
      RichTextEditEx edit;
      QSignalSpy enter(&edit, &RichTextEditEx::EnterClick);
      QSignalSpy ctrlEnter(&edit, &RichTextEditEx::CtrlEnterClick);
      // The keypad's Enter key arrives with KeypadModifier set, as on a real keyboard. The
      // expectations stay the same, so Control plus this bit must still count as Control alone.
      const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
      QTest::keyClick(&edit, key, c.modifiers | keypad);
      EXPECT_EQ(enter.count(), c.ctrl ? 0 : 1) << key << " " << c.modifiers;
      EXPECT_EQ(ctrlEnter.count(), c.ctrl ? 1 : 0) << key << " " << c.modifiers;
      // An empty document has one block; a line break let through would make it two.
      EXPECT_EQ(edit.document()->blockCount(), 1);
      EXPECT_TRUE(edit.toPlainText().isEmpty());
    }
  }
}

TEST(RichTextEditEx, TabInsertsNothingAndKeepsTheFocus) {
  QWidget window;
  auto* edit = new RichTextEditEx(&window);
  // A second focusable widget gives Tab somewhere to go; without it the focus check would pass
  // trivially.
  auto* next = new RichTextEditEx(&window);
  window.show();
  // hasFocus is true only inside the active window.
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(edit->toPlainText().isEmpty());
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_FALSE(next->hasFocus());
}

TEST(RichTextEditEx, OneMovieFeedsEveryPictureOfAPath) {
  RichTextEditEx edit;
  edit.addAnimation(kSmile);
  edit.addAnimation(kSmile);
  EXPECT_EQ(imageNames(edit), QStringList({kSmile, kSmile}));
  const QList<QMovie*> movies = edit.findChildren<QMovie*>();
  // Two insertions of the same path must share one movie, parented somewhere below the edit so
  // that findChildren sees it.
  ASSERT_EQ(movies.size(), 1);
  QMovie* movie = movies.first();
  EXPECT_EQ(movie->state(), QMovie::Running);
  EXPECT_EQ(movie->cacheMode(), QMovie::CacheNone);
  movie->setPaused(true);  // frames now come from the test only
  movie->jumpToFrame(0);
  // The resource key is the path with "qrc" in front, giving "qrc:/exp/Resources/exp/01.gif".
  const QImage first =
      edit.document()->resource(QTextDocument::ImageResource, QUrl("qrc" + kSmile)).value<QPixmap>().toImage();
  movie->jumpToNextFrame();
  const QImage second =
      edit.document()->resource(QTextDocument::ImageResource, QUrl("qrc" + kSmile)).value<QPixmap>().toImage();
  EXPECT_FALSE(first.isNull());
  EXPECT_NE(first, second) << "the shared resource follows the movie";

  edit.resize(200, 80);
  edit.show();
  // Painted while the movie stands on its second frame; going back to frame 0 must then change the
  // pixels with no edit to the text.
  const QImage before = paint(&edit);
  movie->jumpToFrame(0);
  const QImage after = paint(&edit);
  EXPECT_NE(after, before) << "the shown pictures follow the movie";
}

TEST(RichTextEditEx, MissingAndMarkupPathsInsertOnePictureAndNoMarkup) {
  RichTextEditEx edit;
  edit.addAnimation(QStringLiteral("/nonexistent/a.gif"));
  EXPECT_EQ(imageNames(edit).size(), 1);
  // A file that is missing still takes its place in the text, but no movie is kept for it.
  EXPECT_TRUE(edit.findChildren<QMovie*>().isEmpty());

  RichTextEditEx hostile;
  // Pasted unescaped into markup, the quote would end the src attribute and the rest would become
  // a second picture.
  const QString name = QStringLiteral("x'/><img src='/etc/passwd'/>.gif");
  hostile.addAnimation(name);
  EXPECT_EQ(imageNames(hostile), QStringList{name});
  EXPECT_TRUE(hostile.toHtml().contains(QStringLiteral("<img src=\"")));
  // toHtml puts attribute values in double quotes, so this form would appear only if the inner tag
  // had become a real picture.
  EXPECT_FALSE(hostile.toHtml().contains(QStringLiteral("src=\"/etc/passwd")));
}

TEST(RichTextEditEx, PasteEntryInsertsClipboardTextUnlessBlank) {
  RichTextEditEx edit;
  auto* entry = edit.findChild<QAction*>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("粘贴"));
  QGuiApplication::clipboard()->setText(QStringLiteral("  \t "));
  entry->trigger();
  EXPECT_TRUE(edit.toPlainText().isEmpty());
  // The blanks around the letter must survive: the test for blank text may not trim what gets
  // inserted.
  QGuiApplication::clipboard()->setText(QStringLiteral("  a \t"));
  entry->trigger();
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("  a \t"));

  // The context menu holds the entry once, however often it opens.
  for (int i = 0; i < 2; ++i) {
    // Queued before the event is sent, so if the menu runs an event loop of its own the popup is
    // closed from within it and sendEvent can return.
    QTimer::singleShot(0, [] {
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit.viewport(), &event);
  }
  auto* menu = edit.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  // The list equals the one entry, so reopening adds no duplicate and no standard editing action
  // is present.
  EXPECT_EQ(menu->actions(), QList<QAction*>{entry});
}

TEST(RichTextEditEx, RichClipboardArrivesAsPlainText) {
  RichTextEditEx edit;
  auto* rich = new QMimeData;
  rich->setHtml(QStringLiteral("<b>hi</b><img src=\"/etc/hosts\">"));
  rich->setText(QStringLiteral("hi"));
  // The clipboard takes ownership of the mime data, so the test does not delete it.
  QGuiApplication::clipboard()->setMimeData(rich);
  QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("hi"));
  EXPECT_TRUE(imageNames(edit).isEmpty());
  QTextCursor cursor(edit.document());
  // A cursor's charFormat describes the character before it, so position 1 reads the format of the
  // "h".
  cursor.setPosition(1);
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal);
}

TEST(RichTextEditEx, ReportsEachFocusLossOnce) {
  QWidget window;
  auto* edit = new RichTextEditEx(&window);
  auto* other = new QTextEdit(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  // The spy starts after the window is shown, so focus changes made by showing it are not counted.
  QSignalSpy lost(edit, &RichTextEditEx::FocusOutEvent);
  for (int i = 0; i < 2; ++i) {
    edit->setFocus();
    other->setFocus();
  }
  EXPECT_EQ(lost.count(), 2);
}

TEST(RichTextEditEx, ReleaseIsReportedAndEndsTheTextEditsPress) {
  RichTextEditEx edit;
  edit.resize(300, 100);
  edit.setPlainText(QStringLiteral("hello world"));
  edit.show();
  edit.selectAll();
  QSignalSpy released(&edit, &RichTextEditEx::sigMouseRelease);
  QWidget* area = edit.viewport();
  // Starts at the cursor rectangle before the first letter and moves 20 pixels right, into the
  // selected text.
  const QPoint inSelection = edit.cursorRect(QTextCursor(edit.document())).center() + QPoint(20, 0);
  mouse(area, QEvent::MouseButtonPress, inSelection);
  mouse(area, QEvent::MouseButtonRelease, inSelection, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(released.count(), 1);
  // QTextEdit keeps the selection on a press inside it, since a drag may follow, and drops it on
  // release. A release that was reported but not passed on would leave the text selected.
  EXPECT_FALSE(edit.textCursor().hasSelection()) << "a click on a selection places the cursor";
}
