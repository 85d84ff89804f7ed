// The hall program's own records: a recently visited channel and a category of the hall.
// They are not the agent library's records of the same names; the hall links none of them.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace harbel {

// One recently visited channel, from the recent-channel answer of the live API.
struct CHANNEL_INFO {
  qint64 channelId = 0;
  qint32 number = 0;  // short number, shown instead of the id when > 0
  QString channelName;
  qint32 onlineCount = 0;
  bool isLive = false;
  QString picPath;    // local picture in the hall folder; empty without one
  QString picName;    // the picture's name on the image host, as received
  qint32 iconId = 0;  // built-in head shown without a picture; < 0 the default picture
  qint32 vestLevel = 0;
};

// One category of the hall, shown as a navigation button.
struct PROGRAM_CLASS_INFO {
  QString name;
  QString norPicUrl;
  QString selPicUrl;
  QString norPicPath;  // local pictures, top-level categories only; empty for an unusable name
  QString selPicPath;
  QString url;
  bool hasSon = false;
  QList<PROGRAM_CLASS_INFO> son;
};

// Registers both records and their lists under their names, for queued connections.
void registerHallMetaTypes();

}  // namespace harbel

Q_DECLARE_METATYPE(harbel::CHANNEL_INFO)
Q_DECLARE_METATYPE(harbel::PROGRAM_CLASS_INFO)
Q_DECLARE_METATYPE(QList<harbel::CHANNEL_INFO>)
Q_DECLARE_METATYPE(QList<harbel::PROGRAM_CLASS_INFO>)
