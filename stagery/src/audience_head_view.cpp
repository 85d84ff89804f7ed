/*
 * Forwards a channel's write limit straight to the room agent, fetched anew for the call; it keeps
 * no state.
 */
#include "stagery/audience_head_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"

AudienceHeadView::AudienceHeadView(QObject* parent) : QObject(parent) {}

void AudienceHeadView::setChannelWriteLimit(quint64 userId, quint64 channelId, qint64 limitType) {
  emit VyClient::instance()->getRoomAgent()->setChannelWriteLimit(userId, channelId, limitType);
}
