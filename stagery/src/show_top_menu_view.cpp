/*
 * Adds the current room to the user's collection, removes it or looks it up, through agents
 * fetched once at construction. Without them changes are ignored and no room counts as collected.
 */
#include "stagery/show_top_menu_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/vy_client.h"

ShowTopMenuView::ShowTopMenuView() : QObject(nullptr) {
  managers_ = VyClient::instance()->getRoomManagerAgent();
  rooms_ = VyClient::instance()->getRoomAgent();
}

void ShowTopMenuView::addCollectCurChannel() {
  if (!managers_ || !rooms_) return;
  CHANNEL_INFO channel;
  rooms_->getCurrentChannelInfo(channel);
  // Only ids shorter than nine characters are added: 12345678 passes, 123456789 is ignored without
  // notice.
  if (QString::number(static_cast<qint64>(channel.channelId)).trimmed().size() < 9)
    managers_->addCollectCurChannel(channel);
}

void ShowTopMenuView::removeCollectCurChannel() {
  if (!managers_ || !rooms_) return;
  CHANNEL_INFO channel;
  rooms_->getCurrentChannelInfo(channel);
  managers_->removeCollectCurChannel(channel.channelId);
}

bool ShowTopMenuView::isCollectChannel(quint64 channelId) {
  return managers_ && managers_->isCollectChannel(channelId);
}
