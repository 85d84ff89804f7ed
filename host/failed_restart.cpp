/*
 * Builds a fresh application object, shows the reason in a prompt, and runs an event loop that
 * ends once that prompt is destroyed.
 */
#include "failed_restart.h"

#include "client_application.h"
#include "glimra/prompt_widget.h"
#include "host.h"
#include "kitvel/chinese_fonts.h"
#include "qt_chinese/qt_chinese.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

PromptWidget* showTheFailedRestart(const QString& reason) {
  const QString text = QStringLiteral("Vy未能重新启动（%1），请再次打开Vy。").arg(reason);
  PromptWidget* notice = PromptWidget::showPrompt(text, nullptr);
  say(QStringLiteral("prompt: ") + text);
  return notice;
}

void tellTheRestartFailed(const QList<QByteArray>& arguments, const QString& reason,
                          const std::function<void()>& onApplication) {
  std::fprintf(stderr, "vy-host: cannot start the client again: %s\n", reason.toLocal8Bit().constData());
  // The application takes its own options out of the list: it gets a copy.
  std::vector<QByteArray> texts(arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers reach into the buffers of `texts`, which must not be resized from here on and is
  // declared before the application so that it outlives it.
  for (QByteArray& text : texts) argv.push_back(text.data());
  // A null ends the list as in main's argv, and argc does not count it.
  argv.push_back(nullptr);
  int argc = static_cast<int>(texts.size());
  const std::unique_ptr<QApplication> app = makeClientApplication(argc, argv.data());
  qt_chinese::install(*app);
  kitvel::drawUnnamedTextInTheFormsFace();
  // A closed notice deletes itself, and that ends exec() below.
  QObject::connect(showTheFailedRestart(reason), &QObject::destroyed, app.get(), &QCoreApplication::quit);
  if (onApplication) onApplication();
  app->exec();
}
