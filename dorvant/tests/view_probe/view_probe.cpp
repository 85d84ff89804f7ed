// A view as a widget library will be one: it includes the agent library's front door only and
// links the shared library, so this builds only while the door exports what a view uses (the
// facade, an agent and its signals). It is built, never run.
#include "dorvant/agents/login_agent.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/vy_client.h"

#include <QObject>

int main() {
  VyClient* client = VyClient::instance();
  client->initConnect();
  QObject view;
  QObject::connect(client->getLoginAgent(), &LoginAgent::sig_showLoginWindow, &view, [](bool) {});
  QObject::connect(RoomSigSender::instance(), &QObject::destroyed, &view, [] {});
  return 0;
}
