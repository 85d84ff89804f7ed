/*
 * Turns user cards into tip texts and passes them on as signals. The two ask methods only start a
 * request; the answers come later as cards from MyInfoView and UserInfoView. The anchor's id is
 * kept in anchor_ and compared with each card, so a card of an earlier anchor gives no anchor tip.
 */
#include "level_tips.h"

#include "dorvant/thread_check.h"
#include "stagery/my_info_view.h"
#include "stagery/tip_box_view.h"
#include "stagery/user_info_view.h"

QString levelTip(const SHOW_USER_INFO& card, bool asAnchor) {
  if (asAnchor)
    return QStringLiteral("主播等级 %1\n主播经验 %2，距下一级还差 %3")
        .arg(card.anchorLevel)
        .arg(card.anchorExp)
        .arg(card.anchorLackExp);
  return QStringLiteral("用户等级 %1\n经验 %2，距下一级还差 %3").arg(card.userLevel).arg(card.exp).arg(card.lackExp);
}

LevelTips::LevelTips(QObject* parent)
    : QObject(parent), tips_(new TipBoxView(this)), users_(new UserInfoView(this)), me_(new MyInfoView(this)) {
  connect(me_, &MyInfoView::sig_onGetSelfVcard, this, [this](const SHOW_USER_INFO& card) {
    VY_ASSERT_THREAD(thread());
    emit sig_ownLevel(card.userLevel, levelTip(card, false));
    // The user may be the room's anchor himself; his own card then feeds both tips.
    if (anchor_ != 0 && card.userId == anchor_) emit sig_anchorLevel(levelTip(card, true));
  });
  connect(users_, &UserInfoView::sig_onGetUserVcard, this, [this](const SHOW_USER_INFO& card) {
    VY_ASSERT_THREAD(thread());
    if (anchor_ != 0 && card.userId == anchor_) emit sig_anchorLevel(levelTip(card, true));
  });
}

void LevelTips::askOwn() { tips_->getActuserLevelRequest(); }

void LevelTips::askAnchor(quint64 anchorId) {
  VY_ASSERT_THREAD(thread());
  // Set before asking, so the answer is matched against the new anchor; 0 turns the anchor's tip
  // off.
  anchor_ = anchorId;
  if (anchorId != 0) tips_->getAnchorLevleRequest();
}
