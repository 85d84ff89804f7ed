#include "view_rig.h"

#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "dorvant_test_seam.h"
#include "qt_test_support.h"
#include "test_home.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The client the process's agents send through; never destroyed, as they are not.
RecordingKorvo* processKorvo() {
  static RecordingKorvo* const korvo = [] {
    auto* made = new RecordingKorvo;
    if (!holdSignallingClientForTests(*made))
      ADD_FAILURE() << "the signalling holder was made before the rig: make the rig before the agents";
    return made;
  }();
  return korvo;
}

std::string jsonText(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    if (c == '"' || c == '\\')
      escaped += '\\' + QString(c);
    else if (c.unicode() < 0x20)
      escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
    else
      escaped += c;
  }
  return ('"' + escaped + '"').toStdString();
}

// The user's card as the service gives it, with further members (each with its leading ",").
std::string cardOf(quint64 userId, const QString& nickname, const QString& members) {
  const std::string id = jsonText(QString::number(userId));
  return "{\"userID\":" + id + ",\"nickName\":" + jsonText(nickname) +
         ",\"userName\":" + jsonText(QStringLiteral("user%1").arg(userId)) + ",\"sex\":\"女\",\"Vynum\":" + id +
         ",\"goodVynum\":\"0\",\"sign\":\"\",\"logo\":\"\",\"smalllogo\":\"\",\"biglogo\":\"\",\"viplevel\":\"0\","
         "\"userLevel\":1" +
         members.toStdString() + "}";
}

}  // namespace

ViewRig::ViewRig(ViewRigOptions options, QMap<quint64, QString> otherCards)
    : options_(std::move(options)), home_(QFile::decodeName(vytest::privateHome().c_str())) {
  // The user's home is the process's own, entered at the program's start before Qt read any
  // path: Qt keeps the settings folder it found at the first QSettings of the process, so a home
  // chosen here would hold the client's files but not its settings once anything made in the
  // test before the rig had read one.
  if (home_.isEmpty()) ADD_FAILURE() << "the test program was started without a home of its own (testing/home)";
  if (QCoreApplication::instance() == nullptr) testApp();
  korvo_ = processKorvo();
  // No hall program is started: the link listens, the start fails and is logged.
  QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", "/nonexistent/hall");

  EXPECT_GT(http_.start(), 0);
  QMap<quint64, QString> cards = std::move(otherCards);
  cards.insert(options_.userId, options_.nickname);
  http_.setProfileStore(
      [cards, members = cardMembers_](std::uint64_t id) {
        if (!cards.contains(id)) return std::optional<std::string>();
        std::lock_guard<std::mutex> lock(members->mutex);
        return std::optional<std::string>(cardOf(id, cards.value(id), members->byUser.value(id)));
      },
      [](std::uint64_t, const std::map<std::string, std::string>&) {});
  http_.setLoginAddress("127.0.0.1", 9);  // never connected: the client is the recording one
  const QString base = QString::fromStdString(http_.baseUrl());
  Webmule::instance()->setServerBases(
      {base + "/live", base + "/uploadapi", base + "/file", base + "/image/", base + "/balance"});

  if (options_.startAgents)
    options_.startAgents();
  else
    VyClient::instance()->initConnect();
  signIn();
}

ViewRig::~ViewRig() {
  for (QObject* probe : probes_) probe->deleteLater();
}

void ViewRig::signIn() {
  LoginAgent* login = VyClient::instance()->getLoginAgent();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  SignalRecorder<LoginResponseData> answers(login, &LoginAgent::sig_loginResponse);
  SignalRecorder<SHOW_USER_INFO> card(users, &UserInfoAgent::sig_onGetSelfVcard);
  emit login->getLogIp(QStringLiteral("alice"), QStringLiteral("alice123"), Online);
  ASSERT_TRUE(waitForRequest("Login")) << "the sign-in never reached the signalling client";
  const int cseq = lastCseq("Login");
  play([&](IKorvoCallBackNotify& server) {
    LoginResponse_s answer{};
    answer.code = 0;
    answer.user_id = options_.userId;
    answer.vy_number = options_.userId;
    put(answer.nick_name, options_.nickname);
    put(answer.token, QStringLiteral("view-rig-token"));
    put(answer.msg, QStringLiteral("ok"));
    server.RecvMsg_LoginResponse(reinterpret_cast<const char*>(&answer), cseq);
  });
  ASSERT_TRUE(answers.waitFor()) << "no sign-in result";
  ASSERT_EQ(std::get<0>(answers.last()).nResult, 0);
  // The own card comes over HTTP after the sign-in; views copy the user when they are made.
  ASSERT_TRUE(card.waitFor()) << "the own card never came";
  ASSERT_EQ(users->getCurrentUserId(), options_.userId);
  settle();
}

void ViewRig::setCardMembers(quint64 userId, const QString& members) {
  std::lock_guard<std::mutex> lock(cardMembers_->mutex);
  cardMembers_->byUser.insert(userId, members);
}

void ViewRig::play(const std::function<void(IKorvoCallBackNotify& server)>& serverSide) {
  IKorvoCallBackNotify* server = korvo_->notify();
  ASSERT_NE(server, nullptr) << "the client was never given its callback object";
  std::thread callbackThread([&] { serverSide(*server); });
  callbackThread.join();
}

void ViewRig::settle(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (QThread* thread : runningAgentThreadsForTests()) roundTrip(thread);
    QCoreApplication::processEvents();
  }
}

void ViewRig::roundTrip(QThread* thread) {
  QObject* probe = nullptr;
  for (QObject* candidate : probes_)
    if (candidate->thread() == thread) probe = candidate;
  if (probe == nullptr) {
    probe = new QObject;
    probe->moveToThread(thread);
    probes_ << probe;
  }
  const auto returned = std::make_shared<std::atomic<bool>>(false);
  QMetaObject::invokeMethod(
      probe, [returned] { QMetaObject::invokeMethod(QCoreApplication::instance(), [returned] { *returned = true; }); },
      Qt::QueuedConnection);
  EXPECT_TRUE(waitUntil([&] { return returned->load(); })) << "a library thread did not come back";
}

bool ViewRig::waitForRequest(const std::string& method, size_t count) { return korvo_->WaitFor(method, count); }

int ViewRig::lastCseq(const std::string& method) const {
  return korvo_->Read([&](const std::vector<RecordedRequest>& calls) {
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
      if (call->method == method) return call->cseq;
    return 0;
  });
}
