// The hall program: started by the client with "/tokenuserid:<id>" and the link variables,
// it links to the client first and only then builds its window, so a bad start (exit 2) never
// builds a web view. It asks for the categories once the client has sent the token, and ends
// with the link (0 after the token, 3 without a usable link).
#include "harbel/hall_program.h"

#include "harbel/harbel_window.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"
#include "owner_files/qt_settings_file.h"
#include "qt_chinese/qt_chinese.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  // It keeps the client's umask, the user's, for a browser it opens; what it writes of its own is
  // the user's alone where it is written (its pictures, Qt's own settings).
  QApplication app(argc, argv);
  vy::KeepQtSettingsPrivate();
  qt_chinese::install(app);
  QApplication::setQuitOnLastWindowClosed(false);

  harbel::LocalSocketMgr* link = harbel::LocalSocketMgr::instance();
  QObject::connect(link, &harbel::LocalSocketMgr::sig_linkEnded, [](int code, const QString& reason) {
    std::fprintf(stderr, "Harbel: %s\n", reason.toLocal8Bit().constData());
    harbel::endHallProcess(code);
  });
  QObject::connect(link, &harbel::LocalSocketMgr::sig_linked, [] { harbel::HttpMgr::instance()->getHallBtnInfo(); });
  const int started = link->start(app.arguments().mid(1));
  if (started != 0) {
    std::fprintf(stderr, "Harbel: %s\n", link->startError().toLocal8Bit().constData());
    return started;
  }
  harbel::Harbel::instance();
  return app.exec();
}
