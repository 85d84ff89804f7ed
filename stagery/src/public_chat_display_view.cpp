/*
 * Builds the lines of the public chat pane from room news: texts, broadcasts, flowers, red
 * packets, arrivals, and notices on roles and muting. Signals are caught directly on the emitting
 * thread and put into m_arrivals, either as a text or as a call to a slot; slot_showArrivals then
 * empties the batch on the view's own thread, so lines keep the order in which their news came.
 * The slots filter by room, sender or result, have the line built, and hand it on by signal.
 * Names, roles and totals are asked of the agents when a line is made.
 */
#include "stagery/public_chat_display_view.h"

#include "arrival_batch.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/chat_font_header.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "gearbin/room_chat_html.h"
#include "held_record.h"
#include "own_user.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "public_stagery_data_mgr.h"

namespace {

// Flowers drawn for one gift at the most.
constexpr int kFlowersDrawn = 5;
// Red-packet winners shown for one packet at the most.
constexpr int kLuckiestShown = 4;
// User numbers of the service's robots begin so; their comings and goings are not told.
const QString kRobotNumberPrefix = QStringLiteral("44");

RoomAgent* room() { return VyClient::instance()->getRoomAgent(); }
RoomChatAgent* roomChat() { return VyClient::instance()->getRoomChatAgent(); }

CHANNEL_INFO currentChannel() {
  CHANNEL_INFO channel;
  room()->getCurrentChannelInfo(channel);
  return channel;
}

ANCHOR_INFO currentAnchor() {
  ANCHOR_INFO anchor;
  room()->getCurrentAnchorInfo(anchor);
  return anchor;
}

bool rejected(quint64 userId) { return PublicStageryDataMgr::instance()->containsILimitWordUser(userId); }

// Gives the nickname with the user number in parentheses. The nickname goes through
// room_chat_html::text because the result is joined into a line of HTML.
QString packUserName(const PackUserInfo& user) {
  return room_chat_html::text(user.nickname) + QLatin1Char('(') + QString::number(user.user_vy) + QLatin1Char(')');
}

// Asks RoomCommonDataMgr for the channel, where currentChannel asks the room agent; the red packet
// slots use it to drop news of other rooms.
bool inCurrentChannel(quint64 channelId) {
  CHANNEL_INFO channel;
  RoomCommonDataMgr::instance()->getCurrentChannelInfo(channel);
  return channelId == channel.channelId;
}

}  // namespace

PublicChatDisPlayView* PublicChatDisPlayView::m_pInstance = nullptr;

PublicChatDisPlayView* PublicChatDisPlayView::instance() {
  // Created by the first call and bound to that thread, which is where slot_showArrivals is later
  // queued to.
  if (!m_pInstance) m_pInstance = new PublicChatDisPlayView();
  return m_pInstance;
}

PublicChatDisPlayView::PublicChatDisPlayView()
    : QObject(nullptr), m_arrivals(std::make_unique<ArrivalBatch<QString>>(kLinesShown)) {
  initData();
  // m_arrivals is already built by the initializer list, and has to be: a direct connection can
  // call into it from the agents' thread as soon as it is made. m_chatHtmlFlag may follow, since
  // it is read only in slots that run on the view's own thread.
  initConnect();
  m_chatHtmlFlag = false;
}

// Defined here, where ArrivalBatch is a complete type, which unique_ptr needs in order to delete
// it.
PublicChatDisPlayView::~PublicChatDisPlayView() = default;

void PublicChatDisPlayView::initData() {
  m_channelId = currentChannel().channelId;
  m_selfUserId = ownUserRecord().userId;
}

// Every line the pane is handed waits its turn: the agents' news comes on their thread, where a
// queued signal per kind would let a text of the batch pass a flower or an arrival that came
// before it; the shared hub's lines wait behind what came before them too.
template <typename Sender, typename Signal, typename Slot>
void PublicChatDisPlayView::connectInTurn(Sender* sender, Signal signal, Slot slot) {
  // The outer lambda runs on the emitting thread and copies the signal's arguments into the stored
  // call, so they are still there when the slot runs later. Passing the view as context ends the
  // connection when the view is destroyed.
  connect(
      sender, signal, this,
      [this, slot](auto... carried) { arrive([this, slot, carried...] { (this->*slot)(carried...); }); },
      Qt::DirectConnection);
}

void PublicChatDisPlayView::arrive(std::function<void()> news) {
  // Only a true result posts a wake-up; one run of slot_showArrivals serves the whole batch, so
  // further news needs no event of its own.
  if (m_arrivals->putCall(std::move(news)))
    QMetaObject::invokeMethod(this, &PublicChatDisPlayView::slot_showArrivals, Qt::QueuedConnection);
}

void PublicChatDisPlayView::initConnect() {
  qRegisterMetaType<GroupTextMessageNotify>("GroupTextMessageNotify");
  qRegisterMetaType<Vy_Response_SendShowGroupMessage>("Vy_Response_SendShowGroupMessage");
  RoomAgent* r = room();
  RoomChatAgent* chat = roomChat();
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  using View = PublicChatDisPlayView;
  // Room texts skip connectInTurn: they are filtered on arrival and stored as plain text rather
  // than as calls, but go into the same batch and so keep their place among the other lines.
  connect(
      chat, &RoomChatAgent::sig_onNotifyRecvGroupMsg, this,
      [this](const GroupTextMessageNotify& notify) { receiveRoomText(notify); }, Qt::DirectConnection);
  connectInTurn(chat, &RoomChatAgent::sig_onSendGroupMsg, &View::slot_onSendShowPublicMessage);
  connectInTurn(r, &RoomAgent::sig_onSetAmusementTaskFlower, &View::slot_onSetAmusementTaskFlower);
  // Shares the batch with the answer connected above, so a count noted before its answer comes is
  // also filed before that answer is handled.
  connectInTurn(r, &RoomAgent::sig_flowerSent, &View::slot_flowerSent);
  connectInTurn(r, &RoomAgent::sig_onNotifySendFlower, &View::slot_onNotifySendFlower);
  connectInTurn(chat, &RoomChatAgent::sig_onSetBroadcast, &View::slot_onSetBroadcast);
  connectInTurn(chat, &RoomChatAgent::sig_onNotifySetBroadcast, &View::slot_onNotifySetBroadcast);
  connectInTurn(hub, &SharedViewSigSender::cantGiveSelf, &View::slot_cantGiveSelt);
  connectInTurn(hub, &SharedViewSigSender::noEnoughFlower, &View::slot_noEnoughFlower);
  connectInTurn(r, &RoomAgent::sig_OpenRedPackNotify, &View::slot_OpenRedPacketNotify);
  connectInTurn(r, &RoomAgent::sig_SendRedPackNotify, &View::slot_SendRedPackNotify);
  connectInTurn(r, &RoomAgent::sig_SendRedPackResponse, &View::slot_SendRedPackResponse);
  connectInTurn(hub, &SharedViewSigSender::sig_ShowPublicChatMsg, &View::slot_ShowPublicChatMsg);
  connectInTurn(hub, &SharedViewSigSender::sig_sendFlowerCount, &View::slot_sendFlowerCount);
  connectInTurn(r, &RoomAgent::sig_audienceEnterPub, &View::slot_audienceEnterPub);
  connectInTurn(r, &RoomAgent::sig_audienceLeavePub, &View::slot_audienceLeavePub);
  connectInTurn(r, &RoomAgent::sig_showPublicWeskitTip, &View::slot_showPublicWeskitTip);
  connectInTurn(r, &RoomAgent::sig_showPublicKickUserTip, &View::slot_showPublicKickUserTip);
  connectInTurn(r, &RoomAgent::sig_channelWriteLimit, &View::slot_channelWriteLimit);
  connectInTurn(r, &RoomAgent::sig_onNotifyChannelWriteLimitTip, &View::slot_onNotifyChannelWriteLimitTip);
  connectInTurn(hub, &SharedViewSigSender::sig_channelLimitInput, &View::slot_channelLimitInput);
  connectInTurn(hub, &SharedViewSigSender::sig_noInputText, &View::slot_noInputText);
  connectInTurn(hub, &SharedViewSigSender::sig_adminControlWord, &View::slot_adminControlWord);
  connectInTurn(hub, &SharedViewSigSender::sig_ownBannedWord, &View::slot_ownBannedWord);
  connectInTurn(hub, &SharedViewSigSender::sig_audienceBannedWord, &View::slot_audienceBannedWord);
  connectInTurn(hub, &SharedViewSigSender::sig_AddInfoToPublicChat, &View::slot_AddInfoToPublicChat);
  connectInTurn(r, &RoomAgent::sig_showPublicBlackUserTip, &View::slot_showPublicBlackUserTip);
}

// Must be set before the broadcast's answer arrives: sig_onSetBroadcast carries no text, and
// slot_onSetBroadcast shows what is stored here.
void PublicChatDisPlayView::setBroadcastContent(QString text) { m_broadcastContent = text; }

void PublicChatDisPlayView::getBroadcastContent(QString& text) { text = m_broadcastContent; }

void PublicChatDisPlayView::sendChannelBroadcasteRequest(SetBroadcastRequest request) {
  emit roomChat()->sendBroadcastRequest(request);
}

QString PublicChatDisPlayView::ChannlTalk(QString text) { return chat_font::renderRoomText(text); }

// Only the name is passed through room_chat_html::text; the text is joined as it is, so callers
// must have rendered it with ChannlTalk first, as both broadcast slots do.
QString PublicChatDisPlayView::ShowChannelBroadcast(QString name, QString text) {
  return room_chat_html::noticeLine(QStringLiteral("频道广播：") + room_chat_html::text(name) + QStringLiteral("说：") +
                                    text);
}

QString PublicChatDisPlayView::flowerNumNotEnough(int seconds) {
  return room_chat_html::noticeLine(QStringLiteral("对不起，鲜花数量不足！你还有") + QString::number(seconds) +
                                    QStringLiteral("秒就可以获得一朵鲜花！"));
}

// There is no default case, so a compiler that checks enum switches can point out a level added
// later without a title.
QString PublicChatDisPlayView::getWeskit(manage_level level) {
  switch (level) {
    case VisitorLevel: return QStringLiteral("游客(U)");
    case GuestLevel: return QStringLiteral("嘉宾(VIP)");
    case MemberLevel: return QStringLiteral("会员(R)");
    case SubChannelManagerLevel: return QStringLiteral("子频道管理员(CA)");
    case ChannelManagerLevel: return QStringLiteral("全频道管理员(MA)");
    case ChiefManagerLevel: return QStringLiteral("频道总管(VP)");
    case OwnerLevel: return QStringLiteral("频道所有者(OW)");
    case PatrolManagerLevel: return QStringLiteral("巡管");
    case GeneralManagerLevel: return QStringLiteral("总管");
  }
  // Reached only by a value none of the cases names; the title is then empty.
  return QString();
}

// Takes the role as the plain number a signal carries. The range check counts on VisitorLevel
// being the lowest enumerator and GeneralManagerLevel the highest; a level added outside them
// would get an empty title.
QString PublicChatDisPlayView::titleOf(int level) {
  // A value no enumerator names is not made a manage_level.
  return level >= VisitorLevel && level <= GeneralManagerLevel ? getWeskit(static_cast<manage_level>(level))
                                                               : QString();
}

// --- Messages ------------------------------------------------------------------------------

// The rejection is asked here, as the text comes: a rejected sender's texts would otherwise take
// places in the batch from texts the pane shows.
void PublicChatDisPlayView::receiveRoomText(const GroupTextMessageNotify& notify) {
  if (rejected(notify.senderId)) return;
  // Still on the emitting thread here, so the text is only stored; the HTML is built in
  // slot_showArrivals. The font header goes in front of the text, the order the builder is given
  // for the user's own messages too.
  if (m_arrivals->put(notify.fontHeader + notify.text))
    QMetaObject::invokeMethod(this, &PublicChatDisPlayView::slot_showArrivals, Qt::QueuedConnection);
}

void PublicChatDisPlayView::slot_showArrivals() {
  VY_ASSERT_THREAD(thread());
  // The lambda gets the stored texts, and m_chatHtmlFlag is read as each is shown, so a text
  // follows the flag's value at that moment and not at its arrival.
  m_arrivals->take([this](const QString& text) {
    emit sig_showPublicChatHtml(CommonFun::generateShowPublicChatHtml(text, m_chatHtmlFlag));
  });
}

void PublicChatDisPlayView::slot_onSendShowPublicMessage(Vy_Response_SendShowGroupMessage response) {
  VY_ASSERT_THREAD(thread());
  // A refused message gets no line from this slot.
  if (response.code != 0) return;
  // The show form sends its second text first: the font header, then the message.
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicChatHtml(response.secondText + response.firstText, false));
}

void PublicChatDisPlayView::slot_ShowPublicChatMsg(qulonglong userid, QString strContent) {
  VY_ASSERT_THREAD(thread());
  // Asked when the line's turn comes, unlike in receiveRoomText: this text already holds its place
  // in the batch as a call.
  if (rejected(userid)) return;
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicChatHtml(strContent, m_chatHtmlFlag));
}

// --- Broadcasts ----------------------------------------------------------------------------

void PublicChatDisPlayView::slot_onSetBroadcast() {
  VY_ASSERT_THREAD(thread());
  const QString text = ChannlTalk(m_broadcastContent);
  // Tests the text as it was stored, not the rendered form, so an empty broadcast is dropped
  // whatever ChannlTalk makes of it.
  if (m_broadcastContent.isEmpty()) return;
  emit sig_setPublicChatUI(ShowChannelBroadcast(ownUserRecord().nickName, text));
}

void PublicChatDisPlayView::slot_onNotifySetBroadcast(SetBroadcastNotify res) {
  VY_ASSERT_THREAD(thread());
  const int ownRole = ownUserRecord().manageLevel;
  // The broadcast names the roles it is meant for, and the user sees it only if his own is among
  // them. The return after the first match keeps it to one line: with roles 2, 3, 3 and own role
  // 3, the second entry shows it and the third is never looked at.
  for (const quint32 role : res._channel_manage_level) {
    // Compared as signed 64-bit values, so an own role of -1 does not match an unsigned
    // 4294967295.
    if (static_cast<qint64>(role) != ownRole) continue;
    SHOW_USER_INFO sender;
    // The notice carries only the sender's id; without an audience record there is no name to
    // show, and the broadcast is left out.
    if (room()->getAudienceInfo(sender, res._uid)) {
      const QString text = ChannlTalk(res._broadcast_msg);
      if (!text.isEmpty()) emit sig_setPublicChatUI(ShowChannelBroadcast(sender.nickName, text));
    }
    return;
  }
}

// --- Flowers -------------------------------------------------------------------------------

void PublicChatDisPlayView::slot_onNotifySendFlower(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(thread());
  // Only the payload's type is checked before the gift is handled; err_no is looked at after that,
  // and just logged.
  if (!holds<SendFlowerNotify>(res)) return;
  const SendFlowerNotify notice = res.value<SendFlowerNotify>();
  const SHOW_USER_INFO me = ownUserRecord();
  ANCHOR_INFO anchor = currentAnchor();
  if (notice._channel_id == currentChannel().channelId) {
    // Limited while still unsigned, then cast: a gift of 12 draws 5 flowers, and 3000000000 also
    // gives 5, where casting first could turn it negative.
    const int count = static_cast<int>(qMin<quint32>(notice._flower_count, kFlowersDrawn));
    SHOW_USER_INFO giver = me;
    if (notice._uid != me.userId) {
      // Starts from an empty record so that nothing of the user's own data stays in it if the
      // lookup finds no one; the name sent with the notice then fills the gap.
      giver = SHOW_USER_INFO();
      room()->getAudienceInfo(giver, notice._uid);
      if (giver.nickName.isEmpty()) giver.nickName = notice._calias;
    }
    emit sig_showPublicChatSendFlowerHtml(CommonFun::generateShowPublicChatFlowerHtml(giver, me, anchor, count));
    // Two fields with nearly the same name: _flower_count is the size of this gift, flower_count
    // the anchor's new total. The total replaces the stored one rather than being added to it, so
    // a repeated notice does not count twice.
    anchor.roseTotal = static_cast<qint64>(notice.flower_count);
    room()->setCurrentAnchorInfo(anchor);
    emit sig_updateAnchorFlowerCount(notice.flower_count);
  }
  if (err_no != 0) Logger::instance()->LogError(QStringLiteral("通知房间用户送花失败，err_no=%1").arg(err_no));
}

// Draws the user's own gift from the shared hub's count, with the user as both giver and viewer.
// The number goes to the builder as it comes, without the limit kFlowersDrawn sets for pushed
// gifts.
void PublicChatDisPlayView::slot_sendFlowerCount(int nFlowerNum) {
  VY_ASSERT_THREAD(thread());
  const SHOW_USER_INFO me = ownUserRecord();
  emit sig_showPublicChatSendFlowerHtml(
      CommonFun::generateShowPublicChatFlowerHtml(me, me, currentAnchor(), nFlowerNum));
}

void PublicChatDisPlayView::slot_flowerSent(int cseq, int count) {
  VY_ASSERT_THREAD(thread());
  // Kept under the request's sequence number, because the service's answer is matched to its count
  // by cseq alone.
  m_pendingFlowerCounts.insert(cseq, count);
}

// Only writes to the log: the line and the stored total come from other slots, so the sum made
// here changes no record.
void PublicChatDisPlayView::slot_onSetAmusementTaskFlower(QVariant v_res, int cseq, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(thread());
  if (!holds<SetAmusementTaskFlowerResponse>(v_res)) return;
  const SHOW_USER_INFO me = ownUserRecord();
  // An answer about another user is left alone before any count is taken.
  if (v_res.value<SetAmusementTaskFlowerResponse>()._user_id != me.userId) return;
  if (err_no != 0) {
    Logger::instance()->LogError(QStringLiteral("设置个人娱乐任务花响应失败，err_no=%1").arg(err_no));
    return;
  }
  // take removes the entry and gives 0 when cseq is not known. With 9 flowers sent and a stored
  // total of 100, given is 5 and the log shows 105.
  const int given = qMin(m_pendingFlowerCounts.take(cseq), kFlowersDrawn);
  const ANCHOR_INFO anchor = currentAnchor();
  Logger::instance()->LogDebug(
      QStringLiteral("个人娱乐任务响应ShowDataManager::RecvMsg_SetAmusementTaskFlower:用户ID为：%1，用户昵称为：%2，"
                     "主播id为：%3，主播昵称为：%4,主播获取的总玫瑰花数:%5")
          .arg(me.userId)
          .arg(me.nickName)
          .arg(anchor.anchorId)
          .arg(anchor.nickName)
          .arg(anchor.roseTotal + given));
}

void PublicChatDisPlayView::slot_noEnoughFlower(int nTimeLeft) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(flowerNumNotEnough(nTimeLeft));
}

void PublicChatDisPlayView::slot_cantGiveSelt() {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(room_chat_html::noticeLine(QStringLiteral("对不起,不能给自己送花")));
}

// --- Red packets ---------------------------------------------------------------------------

// Every packet sent into the room gets its line, the sender's own too: the answer to her send
// carries no packet, and the packet list sits behind a tab she may not be looking at.
void PublicChatDisPlayView::slot_SendRedPackNotify(QVariant res) {
  VY_ASSERT_THREAD(thread());
  if (!holds<SendRedPackNotify>(res)) return;
  const SendRedPackNotify sent = res.value<SendRedPackNotify>();
  // Packets of other rooms are dropped, so the line appears only in the room the packet was sent
  // into.
  if (!inCurrentChannel(sent.group_id)) return;
  // The wish is typed by the sender, so it goes through room_chat_html::text like the nickname
  // before it is joined into the line.
  emit sig_showPublicChatHtml(room_chat_html::plainNoticeLine(
      packUserName(sent.red_pack) + QStringLiteral(" 发了一个红包：") + room_chat_html::text(sent.red_pack.wishing)));
}

// A refused packet is never pushed: without this line the sender would see nothing at all.
void PublicChatDisPlayView::slot_SendRedPackResponse(int nErrCode) {
  VY_ASSERT_THREAD(thread());
  // Success needs no line here: the packet itself then comes through slot_SendRedPackNotify.
  if (nErrCode == 0) return;
  emit sig_showPublicChatHtml(room_chat_html::noticeLine(QStringLiteral("红包没有发出（%1）").arg(nErrCode)));
}

void PublicChatDisPlayView::slot_OpenRedPacketNotify(QVariant res) {
  VY_ASSERT_THREAD(thread());
  if (!holds<OpenRedPackNotify>(res)) return;
  const OpenRedPackNotify notice = res.value<OpenRedPackNotify>();
  if (!inCurrentChannel(notice.group_id)) return;
  // Bounded by the list as well as by the limit: seven winners give four lines, two give two, and
  // an empty list none.
  for (int i = 0; i < qMin(notice.best_fortunes.size(), kLuckiestShown); ++i) {
    const FortuneInfoItem& luckiest = notice.best_fortunes.at(i);
    // The amount is written with at most six significant digits: 0.5 stays 0.5, while 1234567
    // would read 1.23457e+06.
    emit sig_showPublicChatHtml(room_chat_html::plainNoticeLine(
        packUserName(luckiest) + QStringLiteral(" 打开 ") + packUserName(notice.sender) +
        QStringLiteral(" 的红包获得了") + QString::number(luckiest.money, 'g', 6) +
        QStringLiteral("Vy币,手气排名第一！")));
  }
}

// --- Arrivals and departures ---------------------------------------------------------------

void PublicChatDisPlayView::showPresence(const QString& name, qlonglong vyNumber, bool arrived) {
  // Compares the leading decimal digits, not a range of values: 4412 is left out, 1440 is not.
  if (QString::number(vyNumber).startsWith(kRobotNumberPrefix)) return;
  // Only the anchor's own client shows who comes and goes; for everyone else in the room the news
  // ends here.
  if (ownUserRecord().userId != currentAnchor().anchorId) return;
  const QString channelName = currentChannel().channelName;
  emit sig_showPublicChatHtml(arrived ? CommonFun::generateShowPublicEnterHtml(name, channelName)
                                      : CommonFun::generateShowPublicLeaveHtml(name, channelName));
}

void PublicChatDisPlayView::slot_audienceEnterPub(QString strName, qlonglong nVynumber) {
  VY_ASSERT_THREAD(thread());
  showPresence(strName, nVynumber, true);
}

void PublicChatDisPlayView::slot_audienceLeavePub(QString strName, qlonglong nVynumber) {
  VY_ASSERT_THREAD(thread());
  showPresence(strName, nVynumber, false);
}

// --- Lines the builders make ---------------------------------------------------------------

void PublicChatDisPlayView::slot_showPublicWeskitTip(QString strUserName, QString strAdminName, int oldIdent,
                                                     int newIdent) {
  // The old and new roles arrive as plain numbers; titleOf turns each into its title, or into an
  // empty one if it is out of range.
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(
      CommonFun::generateShowPublicWeskitHtml(strUserName, strAdminName, titleOf(oldIdent), titleOf(newIdent)));
}

void PublicChatDisPlayView::slot_showPublicKickUserTip(QString strName, QString strAdminName, QString channelName,
                                                       QString strReason) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(
      CommonFun::generateShowPublicTickOutOfChannel(strName, strAdminName, channelName, strReason));
}

void PublicChatDisPlayView::slot_showPublicBlackUserTip(QString strName, QString strAdminName, QString channelName,
                                                        QString strReason) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicToBlackList(strName, strAdminName, channelName, strReason));
}

void PublicChatDisPlayView::slot_channelWriteLimit(int LimitType) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicOwnDisableWord(LimitType));
}

// The limit type comes as an unsigned 64-bit number here and is cut to int for the builder;
// slot_channelWriteLimit gets its own as an int already.
void PublicChatDisPlayView::slot_onNotifyChannelWriteLimitTip(QString strAdmin, qulonglong LimitType) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicNotifyDisableWord(strAdmin, static_cast<int>(LimitType)));
}

void PublicChatDisPlayView::slot_channelLimitInput(int LimitType) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicchannelLimitInput(LimitType));
}

void PublicChatDisPlayView::slot_noInputText() {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicnoInputText());
}

void PublicChatDisPlayView::slot_adminControlWord(bool bDis, QString strName) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicAdminControlWord(bDis, strName));
}

// The user's own ban names only the admin, while slot_audienceBannedWord also needs the name of
// the person banned; in both, bDis goes to the builder unchanged.
void PublicChatDisPlayView::slot_ownBannedWord(bool bDis, QString strAdminName) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicOwnBannedWord(bDis, strAdminName));
}

void PublicChatDisPlayView::slot_audienceBannedWord(bool bDis, QString strUserName, QString strAdminName) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(CommonFun::generateShowPublicAudienceBannedWord(bDis, strUserName, strAdminName));
}

// The one slot that shows its argument without a builder: whoever raises sig_AddInfoToPublicChat
// must hand over a line already in the form the pane displays.
void PublicChatDisPlayView::slot_AddInfoToPublicChat(QString strContent) {
  VY_ASSERT_THREAD(thread());
  emit sig_showPublicChatHtml(strContent);
}
