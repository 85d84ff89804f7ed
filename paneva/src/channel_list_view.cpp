/*
 * Passes channel list requests on to the room manager agent and hands the signals of both agents
 * back to whoever listens. A request method makes one agent call and returns nothing, so results
 * can reach the caller only through signals. The agent pointers and connections are taken once, in
 * the constructor, and not looked up again; the client must therefore have its agents by then. No
 * list is kept here.
 */
#include "paneva/channel_list_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"

ChannelListView::ChannelListView() : QObject(nullptr) {
  VyClient* client = VyClient::instance();
  m_pRoomManagerAgent = client->getRoomManagerAgent();
  m_pRoomAgent = client->getRoomAgent();
  RoomManagerAgent* lists = m_pRoomManagerAgent;
  // The three list answers go through slots, which assert the thread before emitting. The default
  // connection type applies: direct when the agent emits on this view's thread, queued otherwise,
  // and a queued call needs argument types known to Qt's meta-type system.
  connect(lists, &RoomManagerAgent::sig_onGetMyChanlList, this, &ChannelListView::slot_onGetMyChanlList);
  connect(lists, &RoomManagerAgent::sig_onGetFavsChnlList, this, &ChannelListView::slot_onGetFavsChnlList);
  connect(lists, &RoomManagerAgent::sig_onGetRecentChnlListForIM, this, &ChannelListView::slot_onGetRecentChnlList);
  // Chained signal to signal: the arguments pass on with no slot in between, so both signatures
  // must stay compatible.
  connect(lists, &RoomManagerAgent::sig_onGetMovieDemand, this, &ChannelListView::sig_onGetMovieDemand);
  connect(lists, &RoomManagerAgent::sig_onGetLiveRecommend, this, &ChannelListView::sig_onGetLiveRecommend);
  connect(lists, &RoomManagerAgent::sig_addRecentVisit, this, &ChannelListView::sig_addRecentVisit);
  connect(lists, &RoomManagerAgent::sig_addCollectCurChannel, this, &ChannelListView::sig_addCollectCurChannel);
  connect(lists, &RoomManagerAgent::sig_removeCollectCurChannel, this, &ChannelListView::sig_removeCollectCurChannel);
  connect(lists, &RoomManagerAgent::sig_addMyChannel, this, &ChannelListView::sig_addMyChannel);
  connect(m_pRoomAgent, &RoomAgent::sig_updateVest, this, &ChannelListView::sig_updateVest);
  connect(m_pRoomAgent, &RoomAgent::sig_onGetChannelInfo, this, &ChannelListView::sig_onGetChannelInfo);
}

ChannelListView::~ChannelListView() = default;

// Without an agent the request is dropped silently and no signal tells of it; the other request
// methods keep the same guard.
void ChannelListView::getMyChannelList() {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->getMyChnList();
}

void ChannelListView::getCollectList() {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->getMyCollectList();
}

void ChannelListView::getRecentVistList() {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->getRecentChnlListIM();
}

void ChannelListView::getLiveRecommend() {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->getLiveRecommend();
}

void ChannelListView::getMovieDemand() {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->getMovieDemand();
}

void ChannelListView::addCollectChannel(quint64 channelId) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->addCollectChannel(channelId);
}

void ChannelListView::removeCollectChannel(quint64 channelId) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->removeCollectChannel(channelId);
}

void ChannelListView::addCreateChannel(quint64 channelId) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->addCreateChannel(channelId);
}

void ChannelListView::removeRecentChannel(quint64 channelId) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->removeChnlFromRecent(channelId);
}

void ChannelListView::removeAllRecentChannel() {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->clearRecentChnlList();
}

// The remark goes to the agent as given, empty text included.
void ChannelListView::modifyMyChannelRemark(quint64 channelId, QString remark) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->modifyChannelRemarkName(channelId, remark);
}

void ChannelListView::modifyMyCollectRemark(quint64 channelId, QString remark) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->modifyMyCollectRemarkName(channelId, remark);
}

// The expected thread is the one this QObject lives in, so moveToThread would change it too.
void ChannelListView::slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetMyChanlList(channelList);
}

void ChannelListView::slot_onGetFavsChnlList(QList<CHANLLISTCELLINFO> channelList) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetFavsChnlList(channelList);
}

void ChannelListView::slot_onGetRecentChnlList(QList<CHANLLISTCELLINFO> channelList) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetRecentChnlList(channelList);
}
