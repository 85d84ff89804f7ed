#include "poolrix/shared_view_fun.h"

#include "dorvant/agents/process_agent.h"
#include "dorvant/vy_client.h"

SharedViewFun* SharedViewFun::m_pInstance = nullptr;

SharedViewFun* SharedViewFun::instance() {
  if (!m_pInstance) m_pInstance = new SharedViewFun();
  return m_pInstance;
}

SharedViewFun::SharedViewFun(QObject* parent) : QObject(parent) {}

SharedViewFun::~SharedViewFun() = default;

void SharedViewFun::openHall() { sendMsgToHall(QStringLiteral("OpenHall")); }

void SharedViewFun::rebackHall(const QString& name, bool flag) {
  sendMsgToHall(QStringLiteral("rebackHall:") + name);
  sendMsgToHall(QStringLiteral("rebackHallSetAnchor:") + (flag ? QLatin1Char('1') : QLatin1Char('0')));
}

void SharedViewFun::sendMsgToHall(const QString& text) {
  if (ProcessAgent* hall = VyClient::instance()->getProcessAgent()) hall->sendMsgToHarbel(text);
}
