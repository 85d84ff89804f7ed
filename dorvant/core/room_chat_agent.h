// Room chat and broadcasts. Lives on the agent thread.
// Incomplete: so far it is only built and placed on the agent thread; it sends no
// requests and handles no answers yet.
#pragma once

#include "agent_thread_mgr.h"
#include "shared_types.h"

#include <QObject>

class RoomChatAgent : public QObject {
  Q_OBJECT
 public:
  RoomChatAgent() : QObject(nullptr) {
    registerSharedTypes();
    AgentThreadMgr::moveToAgentThread(this);
  }
};
