/*
 * Frames texts as newline-ended lines for a byte stream and cuts them out again, however the bytes
 * were split on arrival.
 */
#include "hall_link/hall_link.h"

namespace hall_link {

QByteArray encodeLine(const QString& text) {
  QByteArray line = text.toUtf8();
  line.replace('\n', ' ');
  line.append('\n');
  return line;
}

bool LineReader::feed(const QByteArray& bytes, QStringList& lines) {
  pending_.append(bytes);
  int start = 0;
  for (int end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n', start)) {
    // The break leaves the overlong line at the front of pending_, so the size check below sees it
    // and fails the feed.
    if (end - start > kMaxLineBytes) break;
    lines.append(QString::fromUtf8(pending_.constData() + start, end - start));
    start = end + 1;
  }
  pending_.remove(0, start);
  if (pending_.size() > kMaxLineBytes) {
    pending_.clear();
    return false;
  }
  return true;
}

}  // namespace hall_link
