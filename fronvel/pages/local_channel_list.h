// Every channel the client has met since it started (the user's own channels, favourites,
// recent visits, search results, refreshed channels) as ready rows of the search popup, so that
// the main head's search offers local matches at once. Entries are kept by key in the ordinary
// string order: "<channel id>#<short id>#<name>#<remark>" (a remark "null" counts as none); the
// line shown is "<remark or name>(<short id, else channel id>)" without line feeds. One entry
// per channel: adding a channel again replaces its entry unless key and line are both the same
// (then only a picture that has arrived is taken). UI thread; created on first use, never deleted.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/pages/search_info.h"
#include "service_records/room_datas_def.h"

#include <QList>
#include <QMap>
#include <QObject>

class FRONVEL_EXPORT LocalChannelList : public QObject {
  Q_OBJECT
 public:
  static LocalChannelList* instance();

  void addChannel(const CHANLLISTCELLINFO& channel);
  void addChannelList(const QList<CHANLLISTCELLINFO>& channels);
  // Appends every entry whose key holds the text (case-sensitive), in key order; the list is
  // not cleared first.
  void search(const QString& text, QList<SearchInfo>& out) const;
  static QString makeKey(quint64 channelId, int shortId, const QString& name, const QString& remark);
  // The line a channel is shown with.
  static QString makeText(const CHANLLISTCELLINFO& channel);

  int size() const { return entries_.size(); }

 private:
  LocalChannelList() = default;

  QMap<QString, SearchInfo> entries_;
};
