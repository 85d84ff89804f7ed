// A benchmark's process as a client of the facade's agents, against a RoomService of its own:
// its private folders under a temporary home, virtual media devices, offscreen unless
// QT_QPA_PLATFORM says otherwise, log lines made but not written, and the sign-in.
#pragma once

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include "agent_thread_mgr.h"
#include "api_at_stand_in.h"
#include "client_home.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/vy_client.h"
#include "event_loop_until.h"
#include "gearbin/logger.h"
#include "room_service.h"

namespace vybench {

// Before the application object.
inline void liveAsAgentClient(const QTemporaryDir& home) {
  client_home::liveIn(home, QStringLiteral("/nonexistent/hall"));
  qputenv("VY_MEDIA_DEVICES", "virtual");
  qputenv("VY_LOG_DIR", QDir(home.path()).filePath("log").toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Starts the agents on the service's HTTP API and signs the account in; false when it is not.
inline bool signInThroughTheAgents(const RoomService& service, const char* account, const char* password) {
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
  serveApiFrom(service.http);
  VyClient::instance()->initConnect();
  LoginAgent* login = VyClient::instance()->getLoginAgent();
  bool signedIn = false;
  QObject context;
  QObject::connect(login, &LoginAgent::sig_loginResponse, &context,
                   [&](const LoginResponseData& answer) { signedIn = answer.nResult == 0; });
  emit login->getLogIp(account, password, 0);
  return Until([&] { return signedIn; });
}

// Returns once the media thread ran what the agents handed it so far (the room's close after a
// leave, above all): a bare client of the engine in this process shares the engine's one media
// connection with them.
inline void waitForTheRoomsMedia() {
  QObject there;
  there.moveToThread(AgentThreadMgr::getMediaThread());
  QMetaObject::invokeMethod(
      &there, [] {}, Qt::BlockingQueuedConnection);
}

}  // namespace vybench
