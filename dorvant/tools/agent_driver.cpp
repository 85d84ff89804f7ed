// vy-agent-driver: the agent library driven from standard input, so that tests can run a second
// client as a process of its own. It signs in, then runs one command a line and prints one
// result a line (flushed):
//   started with:  --http <base URL of the HTTP API> --account <account> --password <password>
//                  and with VY_MEDIA_DEVICES=virtual, the virtual devices: [--cameras <name>,...]
//                  [--mics <name>,...] [--scan-pause <ms>] (a device scan's pause, 500 by default)
//   prints:        login <result> <user id> <account number>     the sign-in's answer
//                  kicked <result>                               the server logged this client off
//                  hall <text>                                   a text from the hall program
//                  friends <user id>/<state>,... per branch "<branch id>:<name>=" ; a finished load
//                  tip <kind> <user id> [<question type>|<message>]  a friend-request tip
//                  result <request> <code> <spare code> <spare text>  a friend or branch result
//                  failed <code> <spare code> <spare text>        a request without a result signal failed
//                  branch-added <branch id> <name>
//                  presence <user id> <state>                     a friend's state push
//                  deleted-by <user id>                           another user removed this one
//                  setting <verify type> <question type> <answer>
//                  sent <code> <spare code> <kind> <content>      a send's result (local paths again)
//                  recv <from> <kind> <duration> <content>        a received message (local paths)
//                  recv-error <from> <kind> <text>
//   commands:      whoami -> user <user id> <account number> <nick name>
//                  card <user id> -> card <user id> <nick name>  (another user's card)
//                  load | add <id> | confirm <id> <code> | verify <id> <type> <message>
//                  delete <id> | remark <id> <text> | setting-set <type> <question> <answer> | setting-get
//                  branch-add <name> | branch-rename <id> <sort> <name> | branch-move <friend> <branch>
//                  branch-delete <id> | state <state>
//                  text <friend> <text> | picture <friend> <path> | voice <friend> <duration> <wav path>
//                  quit
//   and the chat-group lines and commands of group_commands.h, the room lines and commands of
//   room_commands.h.
#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/virtual_audio.h"
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "group_commands.h"
#include "line_driven.h"
#include "room_commands.h"
#include "webmule/service_endpoints.h"
#include "webmule/webmule.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void print(const QString& line) { printLine(line); }

QString option(const QStringList& arguments, const QString& name) { return optionOf(arguments, name); }

QString rest(const QString& text, int words) {
  return text.section(QLatin1Char(' '), words, -1, QString::SectionSkipEmpty);
}

QString resultLine(const QString& request, const Vy_ChatResult& result) {
  return QStringLiteral("result %1 %2 %3 %4").arg(request).arg(result.code).arg(result.spareCode).arg(result.spareMsg);
}

quint64 me() { return VyClient::instance()->getUserInfoAgent()->getCurrentUserId(); }

std::vector<std::string> listed(const QString& names) {
  std::vector<std::string> out;
  for (const QString& name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) out.push_back(name.toStdString());
  return out;
}

// The virtual devices the options name (the engine lists them when VY_MEDIA_DEVICES=virtual).
void setUpDevices(const QStringList& arguments) {
  const QString cameras = option(arguments, QStringLiteral("--cameras"));
  if (!cameras.isEmpty()) avgate::SetSyntheticCameras(listed(cameras));
  const QString mics = option(arguments, QStringLiteral("--mics"));
  if (!mics.isEmpty()) avgate::VirtualAudio::Instance().SetCaptureNames(listed(mics));
  const QString pause = option(arguments, QStringLiteral("--scan-pause"));
  if (!pause.isEmpty()) avgate::SetDeviceScanPause(std::chrono::milliseconds(pause.toInt()));
}

// Prints every friend and chat result of the agents.
void printResults(QObject* context) {
  BuddyAgent* buddy = VyClient::instance()->getBuddyAgent();
  QObject::connect(buddy, &BuddyAgent::sig_getBranchListAndDetailInfo, context,
                   [](const Vy_GetBranchListResponse& list) {
                     QString line = QStringLiteral("friends");
                     for (const quint64 id : list.branchIds) {
                       const BranchDetailInfo branch = list.branches.value(id);
                       line += QStringLiteral(" %1:%2=").arg(id).arg(branch.branchName);
                       QStringList friends;
                       for (const Vy_FriendBaseInfoData& f : branch.friends)
                         friends << QStringLiteral("%1/%2").arg(f.userId).arg(f.onlineState);
                       line += friends.join(QLatin1Char(','));
                     }
                     print(line);
                   });
  const auto tip = [context](auto signal, const char* kind) {
    QObject::connect(VyClient::instance()->getBuddyAgent(), signal, context, [kind](const Vy_FriendBaseInfoData& f) {
      print(QStringLiteral("tip %1 %2").arg(QLatin1String(kind)).arg(f.userId));
    });
  };
  tip(&BuddyAgent::sig_allowTip, "allow");
  tip(&BuddyAgent::sig_rejectTip, "reject");
  tip(&BuddyAgent::sig_veryIdentityTip, "verify-identity");
  tip(&BuddyAgent::sig_confirmAllowTip, "confirm-allow");
  tip(&BuddyAgent::sig_answerRightAllowTip, "answer-right-allow");
  tip(&BuddyAgent::sig_answerWrong, "answer-wrong");
  tip(&BuddyAgent::sig_answerRight, "answer-right");
  tip(&BuddyAgent::sig_waitVerify, "wait-verify");
  QObject::connect(buddy, &BuddyAgent::sig_answerQuestionTip, context,
                   [](const Vy_FriendBaseInfoData& f, int question) {
                     print(QStringLiteral("tip answer-question %1 %2").arg(f.userId).arg(question));
                   });
  QObject::connect(buddy, &BuddyAgent::sig_replyVeryIdentityTip, context,
                   [](const Vy_FriendBaseInfoData& f, const QString& text) {
                     print(QStringLiteral("tip reply-verify-identity %1 %2").arg(f.userId).arg(text));
                   });
  QObject::connect(buddy, &BuddyAgent::sig_addFriendConfirmResponse, context,
                   [](const Vy_ChatResult& r, const Vy_AddFriendConfirmRequest&) { print(resultLine("confirm", r)); });
  QObject::connect(buddy, &BuddyAgent::sig_deleteFrientResponse, context,
                   [](const Vy_ChatResult& r, const Vy_DeleteFrientRequest&) { print(resultLine("delete", r)); });
  QObject::connect(buddy, &BuddyAgent::sig_updateFriendRemarkResponse, context,
                   [](const Vy_ChatResult& r, const Vy_UpdateFriendRemarkRequest&) { print(resultLine("remark", r)); });
  QObject::connect(
      buddy, &BuddyAgent::sig_setFriendSettingResponse, context,
      [](const Vy_ChatResult& r, const Vy_SetFriendSettingRequest&) { print(resultLine("setting-set", r)); });
  QObject::connect(
      buddy, &BuddyAgent::sig_deleteBranchResponse, context,
      [](const Vy_ChatResult& r, const Vy_DeleteBranchRequest&) { print(resultLine("branch-delete", r)); });
  QObject::connect(
      buddy, &BuddyAgent::sig_updateBranchNameResponse, context,
      [](const Vy_ChatResult& r, const Vy_UpdateBranchNameRequest&) { print(resultLine("branch-rename", r)); });
  QObject::connect(buddy, &BuddyAgent::sig_changeBranchResponse, context,
                   [](const Vy_ChatResult& r, const Vy_ChangeBranchRequest&) { print(resultLine("branch-move", r)); });
  QObject::connect(buddy, &BuddyAgent::sig_updateOnlineStateResponse, context,
                   [](const Vy_ChatResult& r, const Vy_UpdateOnlineStateRequest&) { print(resultLine("state", r)); });
  QObject::connect(buddy, &BuddyAgent::sig_requestFailed, context, [](const Vy_ChatResult& r, const QVariant&) {
    print(QStringLiteral("failed %1 %2 %3").arg(r.code).arg(r.spareCode).arg(r.spareMsg));
  });
  QObject::connect(buddy, &BuddyAgent::sig_addBranchResponse, context,
                   [](const Vy_AddBranchResponse& r, const Vy_AddBranchRequest&) {
                     print(QStringLiteral("branch-added %1 %2").arg(r.branchId).arg(r.branchName));
                   });
  QObject::connect(buddy, &BuddyAgent::sig_getFriendSettingResponse, context,
                   [](const Vy_GetFriendSettingResponse& r, const Vy_GetFriendSettingRequest&) {
                     print(QStringLiteral("setting %1 %2 %3").arg(r.verifyType).arg(r.questionType).arg(r.answer));
                   });
  QObject::connect(buddy, &BuddyAgent::sig_friendStateNotify, context, [](const Vy_FriendStateInfo& s) {
    print(QStringLiteral("presence %1 %2").arg(s.userId).arg(s.onlineState));
  });
  QObject::connect(buddy, &BuddyAgent::sig_deleteFrientNotify, context,
                   [](const Vy_DeleteFrientNotify& n) { print(QStringLiteral("deleted-by %1").arg(n.userId)); });

  ChatAgent* chat = VyClient::instance()->getChatAgent();
  QObject::connect(
      chat, &ChatAgent::sig_onSendChatMessage, context, [](const Vy_ChatResult& r, const Vy_SendMsgRequest& q) {
        print(QStringLiteral("sent %1 %2 %3 %4").arg(r.code).arg(r.spareCode).arg(q.msgType).arg(q.content));
      });
  QObject::connect(chat, &ChatAgent::sig_recvMessage, context, [](const Vy_RecvMsgData& m) {
    print(QStringLiteral("recv %1 %2 %3 %4").arg(m.fromUserId).arg(m.msgType).arg(m.duration).arg(m.content));
  });
  QObject::connect(chat, &ChatAgent::sig_recvMessageError, context, [](const Vy_RecvMsgData& m, const QString& text) {
    print(QStringLiteral("recv-error %1 %2 %3").arg(m.fromUserId).arg(m.msgType).arg(text));
  });
}

// Runs one friend or chat command; false when the words name none.
bool runImCommand(const QStringList& words, const QString& text) {
  BuddyAgent* buddy = VyClient::instance()->getBuddyAgent();
  ChatAgent* chat = VyClient::instance()->getChatAgent();
  const QString command = words.value(0);
  const quint64 id = words.value(1).toULongLong();
  if (command == QLatin1String("load")) {
    emit buddy->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{me(), 0});
  } else if (command == QLatin1String("add")) {
    emit buddy->addFriendRequest(Vy_AddFriendRequest{me(), id});
  } else if (command == QLatin1String("confirm")) {
    emit buddy->addFriendConfirmRequest(
        Vy_AddFriendConfirmRequest{me(), id, static_cast<quint16>(words.value(2).toUInt()), QString()});
  } else if (command == QLatin1String("verify")) {
    Vy_FriendVerificationRequest request;
    request.userId = me();
    request.friendInfo.userId = id;
    request.verifyType = words.value(2).toInt();
    request.verifyMsg = rest(text, 3);
    emit buddy->sendFriendVerificationRequest(request);
  } else if (command == QLatin1String("delete")) {
    emit buddy->deleteFriendRequest(Vy_DeleteFrientRequest{me(), id});
  } else if (command == QLatin1String("remark")) {
    emit buddy->updateFriendRemarkRequest(Vy_UpdateFriendRemarkRequest{me(), id, rest(text, 2)});
  } else if (command == QLatin1String("setting-set")) {
    emit buddy->setFriendSettingRequest(Vy_SetFriendSettingRequest{me(), static_cast<quint16>(words.value(1).toUInt()),
                                                                   static_cast<quint16>(words.value(2).toUInt()),
                                                                   rest(text, 3)});
  } else if (command == QLatin1String("setting-get")) {
    emit buddy->getFriendSettingRequest(Vy_GetFriendSettingRequest{me()});
  } else if (command == QLatin1String("branch-add")) {
    emit buddy->addBranchRequest(Vy_AddBranchRequest{me(), rest(text, 1)});
  } else if (command == QLatin1String("branch-rename")) {
    emit buddy->updateBranchNameRequest(Vy_UpdateBranchNameRequest{me(), id, rest(text, 3), words.value(2).toInt()});
  } else if (command == QLatin1String("branch-move")) {
    emit buddy->changeBranchRequest(Vy_ChangeBranchRequest{me(), id, words.value(2).toULongLong()});
  } else if (command == QLatin1String("branch-delete")) {
    emit buddy->deleteBranchRequest(Vy_DeleteBranchRequest{me(), id});
  } else if (command == QLatin1String("state")) {
    emit buddy->updateOnlineStateRequest(
        Vy_UpdateOnlineStateRequest{me(), 6, static_cast<quint16>(words.value(1).toUInt())});
  } else if (command == QLatin1String("text") || command == QLatin1String("picture") ||
             command == QLatin1String("voice")) {
    Vy_FriendBaseInfoData peer;
    bool found = false;
    buddy->getFriendBaseInfo(id, peer, found);
    Vy_SendMsgRequest request;
    request.fromUserId = me();
    request.toUserId = id;
    request.mtsIp = peer.mtsIp;
    request.mtsPort = peer.mtsPort;
    request.duration = -1;
    if (command == QLatin1String("text")) {
      request.msgType = TextMessage;
      request.content = rest(text, 2);
      emit chat->sendText(request);
    } else if (command == QLatin1String("picture")) {
      request.msgType = PictureMessage;
      request.content = rest(text, 2);
      emit chat->sendPicture(request);
    } else {
      request.msgType = VoiceMessage;
      request.duration = words.value(2).toInt();
      request.content = rest(text, 3);
      emit chat->sendSound(request);
    }
  } else {
    return false;
  }
  return true;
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
  Webmule::instance()->setServerBases(
      {http + "/live", http + "/uploadapi", http + "/file", http + "/image/", http + "/balance"});

  setUpDevices(arguments);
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

  printResults(&app);
  group_commands::printResults(new group_commands::ResultLines(print, &app));
  auto* room = new room_commands::RoomWindow(client->getRoomAgent(), print, &app);

  // Commands are read on a thread of their own and run on the main thread, one at a time.
  QObject commands;
  runInputLines(commands, [room](const QString& text) {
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
    } else if (runImCommand(words, text) || group_commands::run(words, text, me()) || room->run(words, me())) {
    } else if (!words.isEmpty()) {
      print(QStringLiteral("unknown ") + text);
    }
  });

  emit login->getLogIp(account, password, 0);
  return app.exec();
}
