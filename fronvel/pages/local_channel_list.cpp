/*
 * Keeps search rows for channels in a map ordered by key. Adding a channel builds its key, line
 * and picture, then drops the row held for the same id if key or line has changed. Searching
 * compares only the keys, not the lines shown.
 */
#include "fronvel/pages/local_channel_list.h"

#include "fronvel/pages/page_texts.h"
#include "gearbin/common_fun.h"

LocalChannelList* LocalChannelList::instance() {
  static LocalChannelList* index = new LocalChannelList();
  return index;
}

// Name and remark both go into the key, so a channel shown by its remark is still found by its
// name. Channel 1234 with short id 56, name "Music" and remark "null" gives "1234#56#Music#".
QString LocalChannelList::makeKey(quint64 channelId, int shortId, const QString& name, const QString& remark) {
  const QString kept = page_texts::hasRemark(remark) ? remark : QString();
  // Filled one after another, so a "%1" in a name stays a name.
  return QString::number(channelId) + QLatin1Char('#') + QString::number(shortId) + QLatin1Char('#') + name +
         QLatin1Char('#') + kept;
}

QString LocalChannelList::makeText(const CHANLLISTCELLINFO& channel) {
  const QString shown = page_texts::hasRemark(channel.remark) ? channel.remark : channel.channelName;
  const QString number = CommonFun::roomNumber(channel.channelId, channel.shortId);
  QString text = shown + QLatin1Char('(') + number + QLatin1Char(')');
  text.remove(QLatin1Char('\n'));
  return text;
}

void LocalChannelList::addChannel(const CHANLLISTCELLINFO& channel) {
  SearchInfo entry;
  entry.key = makeKey(channel.channelId, channel.shortId, channel.channelName, channel.remark);
  const QString picture = channel.headerPicId.isEmpty() ? QString::number(channel.iconId) : channel.headerPicId;
  entry.picture = CommonFun::downloadPixmap(picture, CommonFun::ChannelPicture, nullptr);
  entry.text = makeText(channel);
  entry.kind = e_searchChannel;
  entry.id = channel.channelId;
  // The old row is looked for by id, because a new name or remark changes the key and a plain
  // insert would leave the former row beside the new one.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id != channel.channelId) continue;
    if (it.key() == entry.key && it->text == entry.text) {
      if (!entry.picture.isNull()) it->picture = entry.picture;
      return;
    }
    // Erasing invalidates the iterator, so the loop must end here; there is at most one row per id
    // anyway.
    entries_.erase(it);
    break;
  }
  entries_.insert(entry.key, entry);
}

void LocalChannelList::addChannelList(const QList<CHANLLISTCELLINFO>& channels) {
  for (const CHANLLISTCELLINFO& channel : channels) addChannel(channel);
}

// An empty text matches every entry. Keys are ordered as strings, so channel 10 comes before
// channel 9.
void LocalChannelList::search(const QString& text, QList<SearchInfo>& out) const {
  for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it)
    if (it.key().contains(text, Qt::CaseSensitive)) out.append(it.value());
}
