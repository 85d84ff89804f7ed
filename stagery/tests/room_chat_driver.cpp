// vy-room-chat-driver: a signed-in user's chat panes and the room views beside them, driven from
// standard input, so that end-to-end tests can run them as a client of their own beside the
// stand-in service of the test process (whose wire schemas the client's libraries carry too). It
// prints one line per view signal (flushed); HTML and names travel in base64 (UTF-8), so that
// whatever a line holds arrives whole:
//   started with:  --http <base URL of the HTTP API> --account <account> --password <password>
//   prints:        login <result> <user id>               the sign-in's answer
//                  entered <channel id>                   the room agent entered the room
//                  arrived <user id>                      a member came into the room's audience
//                  public <html>                          PublicChatDisPlayView::sig_showPublicChatHtml
//                  flower <html>                          ...::sig_showPublicChatSendFlowerHtml
//                  broadcast <html>                       ...::sig_setPublicChatUI
//                  anchor-flowers <total>                 ...::sig_updateAnchorFlowerCount
//                  partner <user id>                      PrivateChatDisplayView::sig_setCurPrivateChatUser
//                  private <html> <nickname>              PrivateChatDisplayView::sig_recvPrivateMsg
//                  live-count <count>                     LiveNoticeMeView::sig_updateAnchorLiveMeCount
//                  anchor-rank <rank>,<anchor id>,<nickname> ...   HotOrderView::sig_onGetAnchorRank
//                  rich-rank <rank>,<user id>,<nickname> ...       HotOrderView::sig_onGetRichRank
//   commands:      enter <channel id>
//                  say <text>        a public message in the show form: the text up to its first
//                                    "}" is the font header, the rest the message
//                  flowers <count>   gives the anchor flowers through the chat input
//                  notice 0|1        the going-live switch
//                  ranks             asks for both rankings
//                  quit
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "driven_client.h"
#include "stagery/chat_input_view.h"
#include "stagery/hot_order_view.h"
#include "stagery/live_notice_me_view.h"
#include "stagery/private_chat_display_view.h"
#include "stagery/public_chat_display_view.h"

#include <QGuiApplication>
#include <QStringList>

namespace {

void print(const QString& line) { printLine(line); }

QString coded(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// Prints every signal of the views.
void printViews(QObject* context, LiveNoticeMeView* notice, HotOrderView* ranks) {
  PublicChatDisPlayView* pane = PublicChatDisPlayView::instance();
  PrivateChatDisplayView* whispers = PrivateChatDisplayView::instance();
  QObject::connect(pane, &PublicChatDisPlayView::sig_showPublicChatHtml, context,
                   [](const QString& html) { print(QStringLiteral("public ") + coded(html)); });
  QObject::connect(pane, &PublicChatDisPlayView::sig_showPublicChatSendFlowerHtml, context,
                   [](const QString& html) { print(QStringLiteral("flower ") + coded(html)); });
  QObject::connect(pane, &PublicChatDisPlayView::sig_setPublicChatUI, context,
                   [](const QString& html) { print(QStringLiteral("broadcast ") + coded(html)); });
  QObject::connect(pane, &PublicChatDisPlayView::sig_updateAnchorFlowerCount, context,
                   [](qulonglong total) { print(QStringLiteral("anchor-flowers %1").arg(total)); });
  QObject::connect(whispers, &PrivateChatDisplayView::sig_setCurPrivateChatUser, context,
                   [](qulonglong partner) { print(QStringLiteral("partner %1").arg(partner)); });
  QObject::connect(whispers, qOverload<QString, QString>(&PrivateChatDisplayView::sig_recvPrivateMsg), context,
                   [](const QString& html, const QString& nickname) {
                     print(QStringLiteral("private ") + coded(html) + QLatin1Char(' ') + coded(nickname));
                   });
  QObject::connect(notice, &LiveNoticeMeView::sig_updateAnchorLiveMeCount, context,
                   [](qlonglong count) { print(QStringLiteral("live-count %1").arg(count)); });
  QObject::connect(ranks, &HotOrderView::sig_onGetAnchorRank, context, [](const QList<AnchorRank>& rows) {
    QString line = QStringLiteral("anchor-rank");
    for (const AnchorRank& row : rows)
      line += QStringLiteral(" %1,%2,%3").arg(row.rank).arg(row.anchorId).arg(coded(row.nickName));
    print(line);
  });
  QObject::connect(ranks, &HotOrderView::sig_onGetRichRank, context, [](const QList<RichRank>& rows) {
    QString line = QStringLiteral("rich-rank");
    for (const RichRank& row : rows)
      line += QStringLiteral(" %1,%2,%3").arg(row.rank).arg(row.userId).arg(coded(row.nickName));
    print(line);
  });
}

void run(const QString& text, LiveNoticeMeView* notice, HotOrderView* ranks) {
  VyClient* client = VyClient::instance();
  const QString command = text.section(QLatin1Char(' '), 0, 0);
  const QString rest = text.section(QLatin1Char(' '), 1);
  if (command == QLatin1String("enter")) {
    emit client->getRoomAgent()->enterChannel(rest.toULongLong());
  } else if (command == QLatin1String("say")) {
    CHANNEL_INFO channel;
    client->getRoomAgent()->getCurrentChannelInfo(channel);
    const int headerEnd = rest.indexOf(QLatin1Char('}')) + 1;
    emit client->getRoomChatAgent()->sendShowPublicMessage(Vy_SendShowGroupMessage{
        client->getUserInfoAgent()->getCurrentUserId(), channel.channelId, rest.mid(headerEnd), rest.left(headerEnd)});
  } else if (command == QLatin1String("flowers")) {
    ChatInputView().sendFlower(rest.toInt());
  } else if (command == QLatin1String("notice")) {
    notice->setLiveNoticeMe(rest.toInt());
  } else if (command == QLatin1String("ranks")) {
    ranks->getAnchorRank();
    ranks->getRichRank();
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
  const auto signIn = setUpDrivenClient(app.arguments(), "vy-room-chat-driver");
  if (!signIn) return 2;
  VyClient* client = VyClient::instance();
  // The room window's views, made as the window makes them once the user is signed in.
  LiveNoticeMeView notice;
  HotOrderView ranks;
  printViews(&app, &notice, &ranks);
  QObject::connect(client->getLoginAgent(), &LoginAgent::sig_loginResponse, &app, [](const LoginResponseData& answer) {
    // The panes record the signed-in user and the room as the window's entering does.
    PublicChatDisPlayView::instance()->initData();
    print(QStringLiteral("login %1 %2").arg(answer.nResult).arg(answer.nUserId));
  });
  QObject::connect(client->getRoomAgent(), &RoomAgent::sig_audienceEnter, &app,
                   [](quint64 user) { print(QStringLiteral("arrived %1").arg(user)); });
  QObject::connect(client->getRoomAgent(), &RoomAgent::sig_enterChannle, &app, [](quint64 channel) {
    PublicChatDisPlayView::instance()->initData();
    print(QStringLiteral("entered %1").arg(channel));
  });

  QObject commands;
  runInputLines(commands, [&notice, &ranks](const QString& text) { run(text, &notice, &ranks); });

  signInDrivenClient(*signIn);
  return app.exec();
}
