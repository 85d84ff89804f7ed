// The activity badge's layout, read from "hangtag.json" of an activity package by TagInfoView and
// handed to the room window: the badge's size, its open and close buttons, and one barrier per
// stage of the activity, by name. Picture names are as the file gives them; the window resolves
// them in the package folder with hangTagPicture, which refuses names that would leave it.
// Plain values, carried in QVariant.
#pragma once

#include "stagery/stagery_export.h"

#include <QMap>
#include <QMetaType>
#include <QString>

struct HangTagArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A text of the badge and how it is drawn.
struct HangTagText {
  bool show = false;
  HangTagArea area;
  QString color;
  QString fontname;
  QString fontsize;
};

struct HangTagButton {
  HangTagArea area;
  QString image;
};

struct HangTagRank {
  bool show = false;
  HangTagArea area;
};

struct HangTagProgressBar {
  bool show = false;
  HangTagArea area;
  QString progressBg;
  QString progress;
  QString bar;
};

// The score of a gift target: a text without a switch of its own.
struct HangTagGiftScore {
  HangTagArea area;
  QString color;
  QString fontname;
  QString fontsize;
};

// A gift target of the guild or of the anchor: the gift by its catalogue id.
struct HangTagGift {
  bool show = false;
  int giftId = 0;
  HangTagArea giftImg;
  HangTagText giftName;
  HangTagGiftScore giftScore;
};

struct ChnlActivityBarrierInfo {
  QString barrierName;
  QString background;
  HangTagText score;
  HangTagRank rank;
  HangTagText name;
  HangTagProgressBar progressBar;
  HangTagGift guildGift;
  HangTagGift anchorGift;
};

struct ChnlActivityPositionInfo {
  int activityId = 0;
  int width = 0;
  int height = 0;
  HangTagButton closeBtn;
  HangTagButton openBtn;
  QMap<QString, ChnlActivityBarrierInfo> barriers;  // by name
};

// The file of a picture name of the layout in the package folder; empty for an empty name, an
// absolute one, one with "\", a ".." or a control character, which would leave the folder.
STAGERY_EXPORT QString hangTagPicture(const QString& packageFolder, const QString& name);

Q_DECLARE_METATYPE(ChnlActivityPositionInfo)
