#include "dorvant/agents/room_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"
#include "thread_check.h"
#include "webmule/http_res_sender.h"

#include <QThread>

RoomAgent::RoomAgent(QThread* home) : QObject(nullptr) {
  registerSharedTypes();
  qRegisterMetaType<GetControlGlobalRequest>("GetControlGlobalRequest");
  connect(this, &RoomAgent::getControlGlobal, this, &RoomAgent::slot_getControlGlobal);
  connect(HttpResSender::instance(), &HttpResSender::sig_mediaServerInfo, this, &RoomAgent::slot_mediaServerInfo);
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

int RoomAgent::getSentHeart() const {
  QMutexLocker lock(&mutex_);
  return sentHearts_;
}

void RoomAgent::getCurrentAnchorInfo(ANCHOR_INFO& out) const { out = ANCHOR_INFO(); }

void RoomAgent::getCurrentChannelInfo(CHANNEL_INFO& out) const { out = CHANNEL_INFO(); }

void RoomAgent::setSentHeart(int hearts) {
  QMutexLocker lock(&mutex_);
  sentHearts_ = hearts;
}

int RoomAgent::controlGlobalRequests() const {
  QMutexLocker lock(&mutex_);
  return controlGlobalRequests_;
}

QString RoomAgent::mediaServer() const {
  QMutexLocker lock(&mutex_);
  return mediaServer_;
}

void RoomAgent::slot_mediaServerInfo(QString host, int port) {
  VY_ASSERT_THREAD(thread());
  QMutexLocker lock(&mutex_);
  mediaServer_ = host + QLatin1Char(':') + QString::number(port);
}

void RoomAgent::slot_getControlGlobal(GetControlGlobalRequest) {
  VY_ASSERT_THREAD(thread());
  QMutexLocker lock(&mutex_);
  ++controlGlobalRequests_;
}
