// The remover's message boxes on a desktop (offscreen here): caption, icon, buttons, and the
// answer that each button gives.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "prompter.h"

namespace vy::setup {
namespace {

// Checks the prompter's modal message boxes with no one at the screen: answerWith queues a click,
// runs the prompter's call, and the click's callback first copies what the open box shows into
// `seen`. The tests then compare that copy, since the box itself has closed by the time the call
// returns. Each run overwrites `seen`, so its values must be checked before the next answerWith.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class BoxPrompterTest : public ::testing::Test {
 protected:
  // Made on first use and left undeleted, because Qt allows one application object per process.
  // The platform variable must be set before the constructor reads it, and argc and argv are
  // static because QApplication keeps referring to them.
  static QApplication& application() {
    static QApplication* app = [] {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "ridmore-test";
      static char* argv[] = {name, nullptr};
      return new QApplication(argc, argv);
    }();
    return *app;
  }

  // Runs `ask` and, once its box is up, notes what it shows and presses `answer`.
  template <typename Ask>
  auto answerWith(QMessageBox::StandardButton answer, Ask ask) {
    application();
    // Queued before `ask` runs, because `ask` blocks in the box's own event loop; the zero timer
    // fires in that loop, when the box is the active modal widget.
    QTimer::singleShot(0, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen.caption = box->windowTitle();
      seen.text = box->text();
      seen.icon = box->icon();
      seen.buttons = box->standardButtons();
      seen.defaultButton = box->standardButton(box->defaultButton());
      // The click comes last because it closes the box and lets `ask` return.
      box->button(answer)->click();
    });
    return ask();
  }

  BoxPrompter prompter;
  SeenBox seen;
};

TEST_F(BoxPrompterTest, ConfirmIsAWarningWithOkAndCancel) {
  const std::string question = "检测到应用程序正在运行，是否继续？";
  EXPECT_TRUE(answerWith(QMessageBox::Ok, [&] { return prompter.confirm(question); }));
  EXPECT_EQ(seen.caption, "Dude");
  EXPECT_EQ(seen.text, QString::fromStdString(question));
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);

  EXPECT_FALSE(answerWith(QMessageBox::Cancel, [&] { return prompter.confirm(question); }));
}

TEST_F(BoxPrompterTest, MessagesHaveOneButton) {
  answerWith(QMessageBox::Ok, [&] {
    prompter.tell("卸载完成!", false);
    return 0;
  });
  EXPECT_EQ(seen.caption, "Dude");
  EXPECT_EQ(seen.text, "卸载完成!");
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok);

  answerWith(QMessageBox::Ok, [&] {
    prompter.tell("kept: x", true);
    return 0;
  });
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

}  // namespace
}  // namespace vy::setup
