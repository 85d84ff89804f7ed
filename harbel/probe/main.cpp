// harbel-probe: the hall program's core without its window, for process tests. It starts
// like the hall program (the only argument "/tokenuserid:<id>", the link variables), links
// to the client, asks for the categories once the token has come, and prints every signal as
// one line on stdout. Lines on stdin drive it:
//   send <text>        sends <text> to the client
//   recent             asks for the recent channels
//   download <address> fetches the address into the hall folder
// Exit codes: 2 bad start, 3 no usable link, 0 link down after the token.
#include "harbel/file_path_mgr.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

using harbel::CHANNEL_INFO;
using harbel::HttpMgr;
using harbel::LocalSocketMgr;
using harbel::PROGRAM_CLASS_INFO;

namespace {

void printLine(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  // Flushed line by line, because stdout to a pipe is buffered in blocks and a waiting test would
  // see nothing.
  std::fflush(stdout);
}

void runCommand(const QString& line) {
  const QString verb = line.section(QLatin1Char(' '), 0, 0);
  // Everything after the first space, further spaces included: "send a b" gives the verb "send"
  // and the text "a b".
  const QString rest = line.section(QLatin1Char(' '), 1);
  if (verb == QLatin1String("send")) {
    LocalSocketMgr::instance()->sendMsg(rest);
  } else if (verb == QLatin1String("recent")) {
    HttpMgr::instance()->getRecentChannel();
  } else if (verb == QLatin1String("download")) {
    harbel::HttpDownLoad* download =
        HttpMgr::instance()->downloadFile(rest, harbel::FilePathMgr::instance()->getHallPath());
    // Without a download object there is no result to wait for, so the line is printed at once,
    // with a fixed code and a word in place of the path.
    if (!download) {
      printLine(QStringLiteral("downloaded 1 refused"));
      return;
    }
    const QString target = download->targetPath();
    // If the target was already being fetched, this is the running download, and each command adds
    // its own line when it ends. HttpMgr's handler was connected earlier and runs first, but it
    // only schedules the deletion, so result() can still be read here.
    QObject::connect(download, &harbel::HttpDownLoad::signal_downFinished, download, [download, target] {
      printLine(QStringLiteral("downloaded %1 %2").arg(download->result()).arg(target));
    });
  } else if (!verb.isEmpty()) {
    printLine(QStringLiteral("unknown %1").arg(verb));
  }
}

void watchStdin(QCoreApplication* app) {
  auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, app);
  // Shared with the handler, which outlives this function; it holds the text of a line not yet
  // ended.
  auto pending = std::make_shared<std::string>();
  QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier, pending] {
    char buffer[4096];
    // One read for each activation. If more than 4096 bytes wait, the notifier fires again for the
    // rest.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      // At end of input the descriptor stays readable, so the notifier would fire without pause.
      // Only the commands stop; the link goes on.
      notifier->setEnabled(false);
      return;
    }
    pending->append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = pending->find('\n')) != std::string::npos) {
      // Only whole lines are decoded, so a UTF-8 character split between two reads stays intact.
      // From "recent\nsen" the first command runs and "sen" waits for more.
      runCommand(QString::fromUtf8(pending->data(), static_cast<int>(end)));
      pending->erase(0, end + 1);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  LocalSocketMgr* link = LocalSocketMgr::instance();
  // The handlers are connected before link->start, so no signal of the link is missed.
  QObject::connect(link, &LocalSocketMgr::sig_linkEnded, &app, [](int code, const QString& reason) {
    printLine(QStringLiteral("linkEnded %1 %2").arg(code).arg(reason));
    QCoreApplication::exit(code);
  });
  QObject::connect(link, &LocalSocketMgr::sig_linked, &app, [] {
    printLine(QStringLiteral("linked"));
    // Asked only now because HttpMgr reads its credentials from the link for each request, and the
    // token has just come.
    HttpMgr::instance()->getHallBtnInfo();
  });
  QObject::connect(link, &LocalSocketMgr::sig_openHall, &app, [] { printLine(QStringLiteral("openHall")); });
  QObject::connect(link, &LocalSocketMgr::sig_rebackHall, &app,
                   [](const QString& name) { printLine(QStringLiteral("rebackHall ") + name); });
  QObject::connect(link, &LocalSocketMgr::sig_rebackHallSetAnchor, &app,
                   [](const QString& flag) { printLine(QStringLiteral("rebackHallSetAnchor ") + flag); });
  QObject::connect(link, &LocalSocketMgr::sig_changeSkin, &app,
                   [](const QString& path) { printLine(QStringLiteral("changeSkin ") + path); });
  QObject::connect(link, &LocalSocketMgr::sig_changeSkinColor, &app,
                   [](const QString& color) { printLine(QStringLiteral("changeSkinColor ") + color); });
  QObject::connect(
      HttpMgr::instance(), &HttpMgr::sig_HallSubClass, &app, [](const QList<PROGRAM_CLASS_INFO>& categories) {
        QStringList names;
        for (const PROGRAM_CLASS_INFO& category : categories) names << category.name;
        // Two categories A and B print as "hallSubClass 2 A,B".
        printLine(QStringLiteral("hallSubClass %1 %2").arg(categories.size()).arg(names.join(QLatin1Char(','))));
      });
  QObject::connect(HttpMgr::instance(), &HttpMgr::sig_RecentChannel, &app, [](const QList<CHANNEL_INFO>& channels) {
    QStringList ids;
    for (const CHANNEL_INFO& channel : channels) ids << QString::number(channel.channelId);
    printLine(QStringLiteral("recentChannel %1 %2").arg(channels.size()).arg(ids.join(QLatin1Char(','))));
  });

  // The program's own name is dropped, as readLinkStart wants exactly one argument.
  const int started = link->start(app.arguments().mid(1));
  if (started != 0) {
    // Goes to stderr, which keeps stdout for the signal lines.
    std::fprintf(stderr, "harbel-probe: %s\n", link->startError().toLocal8Bit().constData());
    return started;
  }
  // Commands are read only after a good start. A "send" before the token has come is still dropped
  // by sendMsg.
  watchStdin(&app);
  return app.exec();
}
