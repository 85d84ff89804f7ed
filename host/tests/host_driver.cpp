// vy-host-driven: vy-host with a console on standard input, so that end-to-end tests can use
// its windows as a person would. One command a line:
//   set <object> <text>      the text of a line edit (the rest of the line; may be empty)
//   tick <object> 0|1        clicks a check box until it shows that state
//   click <object>           clicks a button
//   page                     prints "page <index of the login window's pages>"
//   quit
// Objects are found by name among the top-level windows.
#include "host_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QTextStream>

#include <unistd.h>
#include <cstdio>

namespace {

template <typename W>
W* find(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name)
      if (auto* w = qobject_cast<W*>(top)) return w;
    if (auto* w = top->findChild<W*>(name)) return w;
  }
  return nullptr;
}

void reply(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void run(const QString& line) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const QString name = line.section(QLatin1Char(' '), 1, 1);
  const QString rest = line.section(QLatin1Char(' '), 2);
  if (command == QLatin1String("set")) {
    if (auto* edit = find<QLineEdit>(name)) return edit->setText(rest);
  } else if (command == QLatin1String("tick")) {
    if (auto* box = find<QCheckBox>(name)) {
      if (box->isChecked() != (rest == QLatin1String("1"))) box->click();
      return;
    }
  } else if (command == QLatin1String("click")) {
    if (auto* button = find<QAbstractButton>(name)) return button->click();
  } else if (command == QLatin1String("page")) {
    auto* pages = find<QStackedWidget>(QStringLiteral("stackedWidget"));
    return reply(QStringLiteral("page %1").arg(pages ? pages->currentIndex() : -1));
  } else if (command == QLatin1String("quit")) {
    return QCoreApplication::quit();
  }
  reply(QStringLiteral("no such thing: ") + line);
}

}  // namespace

int main(int argc, char** argv) {
  return runHost(argc, argv, [](Host&) {
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [input] {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        input->setEnabled(false);
        return;
      }
      static QByteArray pending;
      pending.append(buffer, int(n));
      int end;
      while ((end = pending.indexOf('\n')) >= 0) {
        run(QString::fromUtf8(pending.left(end)));
        pending.remove(0, end + 1);
      }
    });
  });
}
