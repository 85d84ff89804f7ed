// One skin of the client's windows, kept and passed by value. The hall link reads its
// background picture and colour; the skin list fills the rest when it is read.
#pragma once

#include <QMetaType>
#include <QString>

struct SkinData {
  QString id;
  QString name;
  QString backgroundPicture;  // path of the windows' background image
  QString backgroundColor;    // colour text beginning with "#"
};

Q_DECLARE_METATYPE(SkinData)
