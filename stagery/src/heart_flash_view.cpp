/*
 * Turns the room agent's heart pushes and answers into signals for the display. A push about a
 * heart somebody gave goes on only when it was meant for the current anchor; the answer to the
 * user's own heart yields the number left, followed by the same sig_sendHeart in the user's name.
 * Both slots check the error number and the record type before they read the variant.
 */
#include "stagery/heart_flash_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "held_record.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QSettings>

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

// Without a room agent the result is a default-made record, so callers get an anchorId in either
// case.
ANCHOR_INFO currentAnchor() {
  ANCHOR_INFO anchor;
  if (RoomAgent* room = rooms()) room->getCurrentAnchorInfo(anchor);
  return anchor;
}

// The debug switch, read afresh each time a debug line could be written.
bool heartDebugOn() {
  const QString file = FilePathMgr::instance()->getUserSettingPath() + QStringLiteral("heartinfo.ini");
  return QSettings(file, QSettings::IniFormat).value(QStringLiteral("/writeheartinfo/write")).toString() ==
         QLatin1String("1");
}

}  // namespace

HeartFlashView::HeartFlashView(QObject* parent) : QObject(parent) {
  RoomAgent* room = rooms();
  if (!room) return;
  connect(room, &RoomAgent::sig_onNotifyClickHeart, this, &HeartFlashView::slot_onNotifyClickHeart);
  connect(room, &RoomAgent::sig_onSetAmusementTaskHeart, this, &HeartFlashView::slot_onSetAmusementTaskHeart);
  // Neither end of this connection is the view: the shared sender receives the agent's signal
  // directly, and the connection stays after the view is gone.
  connect(room, &RoomAgent::sig_updateHeartCount, SharedViewSigSender::instance(),
          &SharedViewSigSender::sig_updateHeartCount);
}

HeartFlashView::~HeartFlashView() = default;

void HeartFlashView::slot_onNotifyClickHeart(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // Tested before the error number, so a push holding another record is dropped without a log
  // line, even when it reports an error.
  if (!holds<ClickHeartNotify>(res)) return;
  if (err_no != 0) {
    Logger::instance()->LogError(QStringLiteral("通知房间用户点心失败,err_no 等于%1").arg(err_no));
    return;
  }
  // The giver is the heart's user; the anchor who got it, its operator.
  const ClickHeartNotify heart = res.value<ClickHeartNotify>();
  if (heart._operator_uid != currentAnchor().anchorId) return;
  if (heartDebugOn())
    Logger::instance()->LogDebug(
        QStringLiteral("通知房间用户点心,点心用户ID为：%1,点心用户昵称为：%2").arg(heart._uid).arg(heart._calias));
  emit sig_sendHeart(heart._uid, heart._calias);
}

void HeartFlashView::slot_onSetAmusementTaskHeart(QVariant v_res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // Either failure is logged here, so a line with err_no 0 means that the variant held another
  // record.
  if (err_no != 0 || !holds<SetAmusementTaskHeartResponse>(v_res)) {
    Logger::instance()->LogError(QStringLiteral("获取点心响应失败，err_no等于%1").arg(err_no));
    return;
  }
  const SetAmusementTaskHeartResponse answer = v_res.value<SetAmusementTaskHeartResponse>();
  SHOW_USER_INFO me;
  if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent()) users->getCurrentUserInfo(me);
  const int level = static_cast<int>(answer._task._amusement_level);
  const int given = static_cast<int>(answer._task._heart);
  // A user of level 5 who has given 2 hearts has 5 - 2 + 3 = 6 left. The level comes from the
  // user's own record; the one in the answer goes only into the debug line.
  const int heartNum = me.userLevel - given + 3;
  if (heartDebugOn())
    Logger::instance()->LogDebug(
        QStringLiteral("点心响应用户ID为：%1,主播ID为：%2，剩余心的个数为：%3,个人娱乐等级为：%4,当天点心数:%5")
            .arg(me.userId)
            .arg(currentAnchor().anchorId)
            .arg(heartNum)
            .arg(level)
            .arg(given));
  emit sig_updateHeartNum(heartNum);
  emit sig_sendHeart(me.userId, me.nickName);
}
