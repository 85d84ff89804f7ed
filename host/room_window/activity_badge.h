// The room's activity badge: the anchor's standing in the service's current activity (level,
// score, rank and gift targets) over the activity's background, laid out as the activity
// package's "hangtag.json" says once it is on disk (TagInfoView), in a plain card before. Shown
// on the service's activity record, updated by its pushes, hidden when the view says so. The
// package's picture names resolve only inside its folder (hangTagPicture); its colours and sizes
// apply only when they are colours and sizes. UI thread.
#pragma once

#include "dorvant/records/activity_records.h"
#include "stagery/hang_tag_records.h"

#include <QWidget>

class QLabel;
class TagInfoView;

class ActivityBadge : public QWidget {
  Q_OBJECT
 public:
  explicit ActivityBadge(TagInfoView* tag, QWidget* parent = nullptr);

 private:
  void showActivity(const ChnlActivityInfo& info);
  void updateActivity(const ChnlActivityInfo& pushed);
  void showLayout(const ChnlActivityPositionInfo& layout);
  // Places the labels by the layout, or as a card without one.
  void arrange();
  QString giftProgress(int giftId) const;

  ChnlActivityInfo info_;
  ChnlActivityPositionInfo layout_;
  bool hasLayout_ = false;
  QLabel* background_;
  QLabel* level_;
  QLabel* scoreCaption_;
  QLabel* score_;
  QLabel* rank_;
  QLabel* gifts_;
};
