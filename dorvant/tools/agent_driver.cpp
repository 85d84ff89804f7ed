// vy-agent-driver: the agent library driven from standard input, so that tests can run a second
// client as a process of its own. It signs in, then runs one command a line and prints one
// result a line (flushed):
//   started with:  --http <base URL of the HTTP API> --account <account> --password <password>
//   prints:        login <result> <user id> <account number>     the sign-in's answer
//                  kicked <result>                               the server logged this client off
//                  hall <text>                                   a text from the hall program
//   commands:      whoami -> user <user id> <account number> <nick name>
//                  card <user id> -> card <user id> <nick name>  (another user's card)
//                  quit
// Later features add their commands here.
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "webmule/service_endpoints.h"
#include "webmule/webmule.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

void print(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

QString option(const QStringList& arguments, const QString& name) {
  const int at = arguments.indexOf(name);
  return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString http = option(arguments, QStringLiteral("--http"));
  const QString account = option(arguments, QStringLiteral("--account"));
  const QString password = option(arguments, QStringLiteral("--password"));
  if (http.isEmpty() || account.isEmpty()) {
    std::fprintf(stderr, "usage: vy-agent-driver --http <base URL> --account <account> --password <password>\n");
    return 2;
  }
  Webmule::instance()->setServerBases({http + "/live", http + "/uploadapi", http + "/file", http + "/image/",
                                       http + "/balance"});

  VyClient* client = VyClient::instance();
  client->initConnect();
  LoginAgent* login = client->getLoginAgent();
  UserInfoAgent* users = client->getUserInfoAgent();
  QObject::connect(login, &LoginAgent::sig_loginResponse, &app, [](const LoginResponseData& answer) {
    print(QStringLiteral("login %1 %2 %3").arg(answer.nResult).arg(answer.nUserId).arg(answer.nVyNum));
  });
  QObject::connect(login, &LoginAgent::sig_KickUserOfflineUI, &app,
                   [](const KickUserOfflineData& kick) { print(QStringLiteral("kicked %1").arg(kick.nResult)); });
  QObject::connect(client->getProcessAgent(), &ProcessAgent::sig_dataFromHall, &app,
                   [](const QString& text) { print(QStringLiteral("hall ") + text); });
  QObject::connect(users, &UserInfoAgent::sig_onGetUserVcard, &app, [](const SHOW_USER_INFO& card) {
    print(QStringLiteral("card %1 %2").arg(card.userId).arg(card.nickName));
  });

  // Commands are read on a thread of their own and run on the main thread, one at a time.
  QObject commands;
  std::thread([&app, &commands] {
    std::string line;
    while (std::getline(std::cin, line)) {
      const QString text = QString::fromStdString(line).trimmed();
      QMetaObject::invokeMethod(&commands, [text] {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        UserInfoAgent* agent = VyClient::instance()->getUserInfoAgent();
        if (words.value(0) == QLatin1String("whoami")) {
          SHOW_USER_INFO me;
          agent->getCurrentUserInfo(me);
          print(QStringLiteral("user %1 %2 %3").arg(me.userId).arg(me.vyNum).arg(me.nickName));
        } else if (words.value(0) == QLatin1String("card") && words.size() == 2) {
          agent->getUserInfo(words.at(1).toULongLong());
        } else if (words.value(0) == QLatin1String("quit")) {
          QCoreApplication::quit();
        } else if (!words.isEmpty()) {
          print(QStringLiteral("unknown ") + text);
        }
      });
    }
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit);
  }).detach();

  emit login->getLogIp(account, password, 0);
  return app.exec();
}
