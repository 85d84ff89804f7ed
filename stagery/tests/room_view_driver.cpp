// vy-room-view-driver: a client whose room lists are shown by the test room window, driven from
// standard input, so that end-to-end tests run it as a process of its own beside the stand-in
// service (whose wire schemas the client's libraries carry too). It signs in, makes the room data
// cache and the window, then prints one line per change (flushed) and runs one command a line:
//   started with:  --http <base URL of the HTTP API> --account <account> --password <password>
//   prints:        login <result> <user id>
//                  ready                                   the cache and the window are made
//                  audience <id>/<lamp> ...                the audience as the window shows it
//                  count <n>                               the hub's audience count
//                  hub <signal> <arguments...>             the hub's limit lines
//                  managers <sort key> ...                 the managers as the window shows them
//                  contributions <nickname>:<sum> ...
//                  vip <nickname>:<noble level> ...
//   commands:      enter <channel id>
//                  self -> self <noble level>              the signed-in user's own record
//                  cars -> car <id> <local picture file> ... then cars-end
//                  quit
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "driven_client.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/admin_list_view.h"
#include "stagery/audiences_view.h"
#include "stagery/contribution_list_view.h"
#include "stagery/vip_box_list_view.h"
#include "test_room_window.h"

#include <QGuiApplication>
#include <QStringList>

#include <memory>

namespace {

void print(const QString& line) { printLine(line); }

// Prints what the window shows whenever one of its lists changes.
void printChanges(TestRoomWindow& window) {
  const auto audience = [&window] {
    QStringList shown;
    for (const quint64 id : window.audienceIds())
      shown << QStringLiteral("%1/%2").arg(id).arg(window.audienceRecord(id).extInt4);
    print(QStringLiteral("audience ") + shown.join(QLatin1Char(' ')));
  };
  // Connected after the window's own connections, so the window has handled each one.
  QObject::connect(window.audience(), &AudiencesView::sig_updateAudience, &window, audience);
  QObject::connect(window.audience(), &AudiencesView::sig_audienceEnter, &window, audience);
  QObject::connect(window.audience(), &AudiencesView::sig_audienceLeave, &window, audience);
  const auto managers = [&window] { print(QStringLiteral("managers ") + window.managerKeys().join(QLatin1Char(' '))); };
  QObject::connect(window.managers(), &AdminListView::sig_updateChannelManage, &window, managers);
  QObject::connect(window.managers(), &AdminListView::sig_channelManageUserLeave, &window, managers);
  QObject::connect(window.contributions(), &ContributionListView::sig_updateExpendTopUser, &window, [&window] {
    QStringList shown;
    for (const ExpendTopUser& entry : window.contributionList)
      shown << QStringLiteral("%1:%2").arg(entry._calias).arg(entry._expend_kb_sum);
    print(QStringLiteral("contributions ") + shown.join(QLatin1Char(' ')));
  });
  QObject::connect(window.vipBox(), &VipBoxListView::sig_updateVipUsers, &window, [&window] {
    QStringList shown;
    for (const SHOW_USER_INFO& entry : window.vipList)
      shown << QStringLiteral("%1:%2").arg(entry.nickName).arg(entry.nobleLevel);
    print(QStringLiteral("vip ") + shown.join(QLatin1Char(' ')));
  });
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  QObject::connect(hub, &SharedViewSigSender::sig_updateAudienceCount, &window,
                   [](int count) { print(QStringLiteral("count %1").arg(count)); });
  QObject::connect(hub, &SharedViewSigSender::sig_adminControlWord, &window, [](bool on, QString user) {
    print(QStringLiteral("hub adminControlWord %1 %2").arg(on).arg(user));
  });
  QObject::connect(hub, &SharedViewSigSender::sig_ownBannedWord, &window,
                   [](bool on, QString admin) { print(QStringLiteral("hub ownBannedWord %1 %2").arg(on).arg(admin)); });
  QObject::connect(hub, &SharedViewSigSender::sig_audienceBannedWord, &window,
                   [](bool on, QString user, QString admin) {
                     print(QStringLiteral("hub audienceBannedWord %1 %2 %3").arg(on).arg(user, admin));
                   });
}

void runCommand(const QString& text) {
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString command = words.value(0);
  if (command == QLatin1String("enter") && words.size() == 2) {
    emit VyClient::instance()->getRoomAgent()->enterChannel(words.at(1).toULongLong());
  } else if (command == QLatin1String("self")) {
    SHOW_USER_INFO me;
    VyClient::instance()->getUserInfoAgent()->getCurrentUserInfo(me);
    print(QStringLiteral("self %1").arg(me.nobleLevel));
  } else if (command == QLatin1String("cars")) {
    QMap<int, CARCONFIG> cars;
    RoomCommonDataMgr::instance()->getCarConfig(cars);
    for (const CARCONFIG& car : qAsConst(cars))
      print(QStringLiteral("car %1 %2").arg(car.carId).arg(RoomCommonDataMgr::instance()->getCarLocalPath(car.carId)));
    print(QStringLiteral("cars-end"));
  } else if (command == QLatin1String("quit")) {
    QCoreApplication::quit();
  } else if (!command.isEmpty()) {
    print(QStringLiteral("unknown ") + text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const auto signIn = setUpDrivenClient(app.arguments(), "vy-room-view-driver");
  if (!signIn) return 2;
  VyClient* client = VyClient::instance();
  std::unique_ptr<TestRoomWindow> window;
  QObject::connect(client->getLoginAgent(), &LoginAgent::sig_loginResponse, &app,
                   [&window](const LoginResponseData& answer) {
                     print(QStringLiteral("login %1 %2").arg(answer.nResult).arg(answer.nUserId));
                     if (answer.nResult != 0 || window) return;
                     RoomCommonDataMgr::instance();  // asks for the car catalogue
                     window = std::make_unique<TestRoomWindow>();
                     printChanges(*window);
                     print(QStringLiteral("ready"));
                   });

  QObject commands;
  runInputLines(commands, &runCommand);

  signInDrivenClient(*signIn);
  const int code = app.exec();
  window.reset();
  return code;
}
