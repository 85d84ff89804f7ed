// One row of the search popup of the main head: a channel (or, later, a friend or a group) with
// its key, picture, the line shown and its id. Travels in QVariant.
#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QString>

enum SearchType { e_searchChannel = 0, e_searchFriend = 1, e_searchGroup = 2 };

struct SearchInfo {
  QString key;
  QPixmap picture;
  QString text;
  int kind = e_searchChannel;
  quint64 id = 0;
};

Q_DECLARE_METATYPE(SearchInfo)
