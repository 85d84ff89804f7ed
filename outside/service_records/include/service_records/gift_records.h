// The room's gift events as the gift view hands them to the chat line makers and the room window:
// a gift received (or the end of a run of one gift) and a gift to animate, with the noble levels
// the room service names. Plain values, copied across threads in queued signals.
#pragma once

#include <QMetaType>
#include <QString>

// A user's noble title, as the room service numbers them.
enum NobleLel : int {
  null_lvl = 0,
  Lord_lvl = 1,
  baron_lvl = 2,
  viscount_lvl = 3,
  count_lvl = 4,
  marquis_lvl = 5,
  duke_lvl = 6,
  kingliness_lvl = 7,
};

// A gift sent to the anchor, or the end of a continuous gift (comboEnd).
struct ReciveGiftInfo {
  quint64 senderId = 0;
  QString senderName;  // the alias, or the number in decimal
  NobleLel senderNoble = null_lvl;
  int anchorLevel = 0;  // 0 while the anchor's card has not come
  quint64 receiverId = 0;
  QString receiverName;
  NobleLel receiverNoble = null_lvl;
  int giftId = 0;
  QString giftGifPath;  // the gift's animated picture in the user's gift folder, or empty
  qint64 count = 0;     // the room service counts in 32 bits without a sign
  qint64 continueCount = 0;
  bool continuous = false;
  bool comboEnd = false;
};

// A gift the room window animates.
struct ReciveGiftContinueInfo {
  quint64 senderId = 0;
  int senderNoble = 0;
  QString senderName;
  qint64 giftId = 0;
  QString giftPicture;  // the gift's picture in the user's gift folder, or empty
  qint64 effectId = 0;  // the effect of `count` gifts at once, 0 for none
  qint64 count = 0;
  qint64 continueCount = 0;
};

Q_DECLARE_METATYPE(ReciveGiftInfo)
Q_DECLARE_METATYPE(ReciveGiftContinueInfo)
