/*
 * Shows the standing in an activity on a small card, fed by the signals of a TagInfoView. A full
 * record, a push and a layout each store their part in `info_` or `layout_` and then call
 * arrange(), which sets up the labels again from that stored state. `hasLayout_` decides there
 * between the built-in card and the package's own layout. Only a full record makes the badge
 * visible; a push or a layout arriving while it is hidden updates it without showing it.
 */
#include "activity_badge.h"

#include "stagery/tag_info_view.h"

#include <QLabel>
#include <QPixmap>
#include <QStringList>

namespace {

constexpr int kCardWidth = 210;
constexpr int kCardHeight = 118;

QLabel* badgeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The area's right and bottom lie just outside it, while QRect counts its second point as inside,
// hence the minus one: left 10 and right 60 give a width of 50. normalized() swaps edges given in
// reverse.
QRect areaOf(const HangTagArea& area) {
  return QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)).normalized();
}

// The package's look of a text, where it is a colour and a size; ours otherwise.
void styleText(QLabel* label, const QString& colour, const QString& size) {
  const QColor checked(colour);
  // A text that is no number becomes 0 and so falls outside 6 to 72: "20" gives 20px, "200" or
  // "big" gives 13px. Only checked numbers enter the style sheet, not the package's own strings.
  const int points = size.toInt();
  const QColor shown = checked.isValid() ? checked : QColor(Qt::white);
  label->setStyleSheet(QStringLiteral("color:rgba(%1,%2,%3,%4);font-size:%5px;font-weight:bold;background:transparent;")
                           .arg(shown.red())
                           .arg(shown.green())
                           .arg(shown.blue())
                           .arg(shown.alpha())
                           .arg(points >= 6 && points <= 72 ? points : 13));
}

}  // namespace

ActivityBadge::ActivityBadge(TagInfoView* tag, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("activityBadge"));
  setAttribute(Qt::WA_StyledBackground);
  background_ = new QLabel(this);
  background_->setObjectName(QStringLiteral("lbl_badgeBackground"));
  background_->setScaledContents(true);
  level_ = badgeLabel(this, "lbl_badgeLevel");
  scoreCaption_ = badgeLabel(this, "lbl_badgeScoreCaption");
  scoreCaption_->setText(QStringLiteral("积分"));
  score_ = badgeLabel(this, "lbl_badgeScore");
  rank_ = badgeLabel(this, "lbl_badgeRank");
  gifts_ = badgeLabel(this, "lbl_badgeGifts");
  gifts_->setWordWrap(true);
  hide();
  // The signals carry a QVariant; one holding another type than the slot expects is ignored.
  connect(tag, &TagInfoView::sig_httpTagInfo, this, [this](const QVariant& record) {
    if (record.canConvert<ChnlActivityInfo>()) showActivity(record.value<ChnlActivityInfo>());
  });
  connect(tag, &TagInfoView::sig_updateShowNotifyTagInfo, this, [this](const QVariant& record) {
    if (record.canConvert<ChnlActivityInfo>()) updateActivity(record.value<ChnlActivityInfo>());
  });
  connect(tag, &TagInfoView::sig_activityPositionInfo, this, [this](const QVariant& layout) {
    if (layout.canConvert<ChnlActivityPositionInfo>()) showLayout(layout.value<ChnlActivityPositionInfo>());
  });
  connect(tag, &TagInfoView::sig_hideTag, this, &QWidget::hide);
}

void ActivityBadge::showActivity(const ChnlActivityInfo& info) {
  // A layout must therefore arrive after the record that names its package: a record with a
  // different folder drops the stored one, and the built-in card is used until showLayout() runs
  // again. A record with the same folder keeps it.
  if (info.unpackFolder != info_.unpackFolder) hasLayout_ = false;  // another package's layout
  info_ = info;
  arrange();
  show();
}

// A push brings the standing and the gifts' counts, not the package.
void ActivityBadge::updateActivity(const ChnlActivityInfo& pushed) {
  info_.ranking = pushed.ranking;
  info_.score = pushed.score;
  info_.levelName = pushed.levelName;
  // An empty path in a push means no new picture, so the stored one stays.
  if (!pushed.pictureLocalPath.isEmpty()) info_.pictureLocalPath = pushed.pictureLocalPath;
  // Merged by gift id: a pushed gift replaces its stored entry, and gifts the push does not name
  // keep theirs.
  for (auto gift = pushed.gifts.begin(); gift != pushed.gifts.end(); ++gift) info_.gifts.insert(gift.key(), *gift);
  arrange();
}

void ActivityBadge::showLayout(const ChnlActivityPositionInfo& layout) {
  layout_ = layout;
  // A layout without a positive width and height is not used, and arrange() falls back to the
  // built-in card.
  hasLayout_ = layout.width > 0 && layout.height > 0;
  arrange();
}

// An unknown id yields a default gift, whose empty progress text leads to an empty result.
QString ActivityBadge::giftProgress(int giftId) const {
  const ActivityGiftInfo gift = info_.gifts.value(giftId);
  return gift.progressText.isEmpty() ? QString() : gift.giftName + QLatin1Char(' ') + gift.progressText;
}

void ActivityBadge::arrange() {
  level_->setText(info_.levelName);
  score_->setText(info_.score);
  // Places 1 to 50 are shown as a number; 0, a negative value or 51 reads as not ranked.
  rank_->setText(info_.ranking > 0 && info_.ranking <= 50 ? QStringLiteral("第%1名").arg(info_.ranking)
                                                          : QStringLiteral("未上榜"));
  QStringList progress;
  for (const ActivityGiftInfo& gift : info_.gifts)
    if (!gift.progressText.isEmpty()) progress << gift.giftName + QLatin1Char(' ') + gift.progressText;
  // The built-in card lists each gift that has progress, one per line; with a layout this text is
  // replaced at the end.
  gifts_->setText(progress.join(QLatin1Char('\n')));

  if (!hasLayout_) {
    setFixedSize(kCardWidth, kCardHeight);
    setStyleSheet(
        QStringLiteral("#activityBadge{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #7b4397,"
                       "stop:1 #dc2430);border-radius:6px;} QLabel{color:#ffffff;background:transparent;}"));
    const QPixmap picture(info_.pictureLocalPath);
    background_->setPixmap(picture);
    background_->setGeometry(rect());
    level_->setGeometry(8, 6, kCardWidth - 16, 20);
    scoreCaption_->setGeometry(8, 28, 60, 22);
    score_->setGeometry(64, 26, kCardWidth - 72, 26);
    score_->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
    rank_->setGeometry(8, 54, kCardWidth - 16, 18);
    // Starting at 74 with a height of 118 - 78 = 40, the list ends at 114, 4 pixels above the
    // card's lower edge.
    gifts_->setGeometry(8, 74, kCardWidth - 16, kCardHeight - 78);
    // An earlier layout may have hidden some of these labels, and it hides the score's caption in
    // every case, so they are shown again.
    for (QLabel* label : {level_, scoreCaption_, score_, rank_, gifts_}) label->show();
    return;
  }
  setFixedSize(layout_.width, layout_.height);
  setStyleSheet(QStringLiteral("#activityBadge{background:transparent;}"));
  // The barrier is looked up by level name, and an unknown level takes the first one. first() must
  // not be called on an empty map, so that case goes through value() and gives a default barrier.
  const ChnlActivityBarrierInfo barrier = layout_.barriers.contains(info_.levelName) || layout_.barriers.isEmpty()
                                              ? layout_.barriers.value(info_.levelName)
                                              : layout_.barriers.first();
  background_->setPixmap(QPixmap(hangTagPicture(info_.unpackFolder, barrier.background)));
  background_->setGeometry(rect());
  const auto place = [](QLabel* label, bool shown, const HangTagArea& area) {
    label->setVisible(shown);
    label->setGeometry(areaOf(area));
  };
  place(score_, barrier.score.show, barrier.score.area);
  styleText(score_, barrier.score.color, barrier.score.fontsize);
  place(level_, barrier.name.show, barrier.name.area);
  styleText(level_, barrier.name.color, barrier.name.fontsize);
  place(rank_, barrier.rank.show, barrier.rank.area);
  scoreCaption_->hide();
  // The anchor's gift goes before the guild's. When neither is to be shown, `target` is the
  // guild's gift, and its `show` hides the label.
  const HangTagGift& target = barrier.anchorGift.show ? barrier.anchorGift : barrier.guildGift;
  place(gifts_, target.show, target.giftScore.area);
  styleText(gifts_, target.giftScore.color, target.giftScore.fontsize);
  // Replaces the full list set above with the target gift's line alone.
  gifts_->setText(giftProgress(target.giftId));
}
