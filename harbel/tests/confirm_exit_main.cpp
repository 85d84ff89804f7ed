// A hall window whose "leave the channel?" box is open when the link goes down: linked like
// the hall program, it opens the current-show bar on the microphone, asks to close it and
// prints "confirm-open" once the box is up. The link's end must still end the process.
#include "harbel/hall_program.h"
#include "harbel/harbel_window.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  harbel::LocalSocketMgr* link = harbel::LocalSocketMgr::instance();
  QObject::connect(link, &harbel::LocalSocketMgr::sig_linkEnded,
                   [](int code, const QString&) { harbel::endHallProcess(code); });
  if (link->start(app.arguments().mid(1)) != 0) return 2;
  harbel::Harbel* window = harbel::Harbel::instance();
  QObject::connect(link, &harbel::LocalSocketMgr::sig_linked, window, [window] {
    window->slot_rebackHall(QStringLiteral("频道"));
    window->slot_rebackHallSetAnchor(QStringLiteral("1"));
    auto* watch = new QTimer(window);
    QObject::connect(watch, &QTimer::timeout, watch, [watch] {
      if (!QApplication::activeModalWidget()) return;
      watch->stop();
      std::puts("confirm-open");
      std::fflush(stdout);
    });
    watch->start(20);
    QTimer::singleShot(0, window, &harbel::Harbel::on_closeLiveButton_clicked);
  });
  return app.exec();
}
