/*
 * Passes requests from the windows on to the agents. Texts for the hall go through one method to
 * the process agent; room actions are made by emitting the room agent's own signals, so they
 * return no result here. The agents are looked up at each call, and a request made while one is
 * missing is dropped silently.
 */
#include "poolrix/shared_view_fun.h"

#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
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
  // For the name "Blue" and a true flag the hall gets "rebackHall:Blue", then
  // "rebackHallSetAnchor:1".
  sendMsgToHall(QStringLiteral("rebackHall:") + name);
  sendMsgToHall(QStringLiteral("rebackHallSetAnchor:") + (flag ? QLatin1Char('1') : QLatin1Char('0')));
}

void SharedViewFun::sendMsgToHall(const QString& text) {
  if (ProcessAgent* hall = VyClient::instance()->getProcessAgent()) hall->sendMsgToHarbel(text);
}

void SharedViewFun::addUserToBlackList(quint64 userId, const QString& nickName, const QString& reason) {
  RoomAgent* rooms = VyClient::instance()->getRoomAgent();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  // Both agents are needed: one supplies the signed-in user, the other the channel and the way
  // out.
  if (!rooms || !users) return;
  SHOW_USER_INFO me;
  users->getCurrentUserInfo(me);
  CHANNEL_INFO channel;
  rooms->getCurrentChannelInfo(channel);
  SetChannelBlackListRequest request;
  // The uid and calias fields name the signed-in user who asks; the hacker_ fields name the user
  // being listed.
  request.uid = me.userId;
  request.calias = me.nickName;
  request.channel_id = channel.channelId;
  request.hacker_u = userId;
  request.hacker_calias = nickName;
  request.set_opt = 1;  // add to the list
  request.why = reason;
  emit rooms->setChannelBlackList(request);
}

void SharedViewFun::setKickChannelUser(qint64 userId, int duration, const QString& reason) {
  if (RoomAgent* rooms = VyClient::instance()->getRoomAgent()) emit rooms->setKickChannelUser(userId, duration, reason);
}

bool SharedViewFun::hasAuthority(AuthorityGradeClass gradeClass, int level, int function) {
  RoomAgent* rooms = VyClient::instance()->getRoomAgent();
  // Without a room agent the answer is no, so nothing is permitted by default.
  return rooms && rooms->hasAuthority(gradeClass, level, function);
}
