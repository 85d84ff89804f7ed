/*
 * Gives the views one place to ask for channel data and hear the answers. Requests go to the room
 * manager agent or the room agent, and the agents' answer signals are wired straight to signals of
 * the same name here, so no answer is stored. A missing agent turns its requests into no-ops.
 */
#include "stagery/channel_info_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "gearbin/logger.h"
#include "own_user.h"

#include <QMetaType>

#include <limits>
#include <optional>

namespace {

// The channel as the room server's information requests carry it, or nothing for an id they
// cannot carry.
std::optional<int> serverChannel(quint64 channelId, const char* what) {
  // The comparison is made unsigned and before the cast, so a large id cannot wrap to another
  // channel: 2147483647 still passes, 2147483648 is logged and yields nothing.
  if (channelId <= static_cast<quint64>(std::numeric_limits<int>::max())) return static_cast<int>(channelId);
  Logger::instance()->LogError(QStringLiteral("ChannelInfoView: %1 of channel %2 not sent: the request carries 31 bits")
                                   .arg(QLatin1String(what))
                                   .arg(channelId));
  return std::nullopt;
}

}  // namespace

ChannelInfoView::ChannelInfoView(QObject* parent) : QObject(parent) {
  VyClient* client = VyClient::instance();
  users_ = client->getUserInfoAgent();
  managers_ = client->getRoomManagerAgent();
  rooms_ = client->getRoomAgent();
  // The agents are fetched first because initConnect connects to the ones that were found.
  initConnect();
}

void ChannelInfoView::initConnect() {
  if (managers_) {
    connect(managers_, &RoomManagerAgent::sig_onGetShortChannelIdInfo, this,
            &ChannelInfoView::sig_onGetShortChannelIdInfo);
    connect(managers_, &RoomManagerAgent::sig_onGetChannelManagers, this, &ChannelInfoView::sig_onGetChannelManagers);
    connect(managers_, &RoomManagerAgent::sig_updateChannelCustomPhoto, this,
            &ChannelInfoView::sig_updateChannelCustomPhoto);
  }
  // Registered before the connection, since Qt must know the type to carry it across threads in a
  // queued signal.
  qRegisterMetaType<ChannelInfoAndSet>("ChannelInfoAndSet");
  if (rooms_) connect(rooms_, &RoomAgent::sig_onGetChannelInfo, this, &ChannelInfoView::sig_onGetChannelInfo);
}

void ChannelInfoView::getChannelManagers(quint64 channelId) {
  if (managers_) managers_->getChannelManagers(channelId);
}

void ChannelInfoView::getShortChanlIdInfo(quint64 channelId) {
  if (managers_) managers_->getShortChanlIdInfo(channelId);
}

quint64 ChannelInfoView::getCurUserId() { return ownUserId(users_); }

void ChannelInfoView::searchChannelInfo(quint64 channelId) {
  if (!rooms_) return;
  // The request is itself a signal of the agent, and an id that does not fit sends nothing beyond
  // the log entry.
  if (const auto channel = serverChannel(channelId, "the information")) emit rooms_->getShowChannelInfo(*channel);
}

void ChannelInfoView::setChannelInfo(quint64 channelId, QString strJson) {
  if (!rooms_) return;
  if (const auto channel = serverChannel(channelId, "new information"))
    emit rooms_->setShowChannelInfo(*channel, strJson);
}

void ChannelInfoView::uploadChannelCustomIcon(quint64 channelId, const QByteArray& picture) {
  if (managers_) managers_->uploadChannelCustomPhoto(channelId, picture);
}

void ChannelInfoView::uploadChannelSystemIcon(quint64 channelId, int iconIndex) {
  if (managers_) managers_->uploadChannelSystemIcon(channelId, iconIndex);
}
