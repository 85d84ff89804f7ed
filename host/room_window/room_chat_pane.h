// A room chat pane: the HTML lines a chat view emits (their users' texts already escaped), shown
// with the pane's classes and pictures. Lines queue and are appended together once per turn of
// the event loop, so a burst of chat costs one layout, not one per line; the pane keeps its last
// `lineLimit` lines, dropping the oldest, and stays where the user scrolled to unless he was at
// the bottom, where it follows the new lines. What dropped lines leave in the document (the
// formats and objects of their pictures, which a text document never frees) stays bounded: now
// and then the shown lines are laid into the cleared document again. A known emoticon name
// ("[微笑]") in a line's text becomes our picture; any other name stays text.
//
// Nothing is fetched: links are not followed (a click on one does nothing) and the only pictures
// loaded are the program's own resources and files inside the user's own picture folders (gifts,
// cars); any other address, a remote one above all, gives no picture. UI thread.
#pragma once

#include "stagery/public_chat_display_view.h"

#include <QStringList>
#include <QTextBrowser>

#include <deque>

class QTextCursor;

class RoomChatPane : public QTextBrowser {
  Q_OBJECT
 public:
  // The public view holds back no more received texts than this pane shows.
  static constexpr int kPublicLineLimit = PublicChatDisPlayView::kLinesShown;
  static constexpr int kPrivateLineLimit = 200;

  explicit RoomChatPane(int lineLimit, QWidget* parent = nullptr);

  int lineLimit() const { return lineLimit_; }
  // The height that shows `lines` chat lines of the default size (12 points) with their spacing.
  int heightForLines(int lines) const;
  // The lines shown, as a reader sees them (pictures left out), oldest first.
  QStringList lines() const;
  int lineCount() const { return static_cast<int>(shown_.size()); }
  // The lines queued for the next append: never more than the limit.
  int pendingCount() const { return static_cast<int>(pending_.size()); }

 public slots:
  // Queues a line, dropping the oldest queued one beyond the limit; empty ones are ignored.
  void appendLine(const QString& html);
  // Appends what is queued, at once.
  void flush();

 private:
  struct ShownLine {
    QString html;    // as inserted, with our pictures
    int blocks = 0;  // the blocks it took
  };

  // Appends the line at the end of the document.
  void insertLine(QTextCursor& cursor, const QString& html);
  // Drops the oldest `lines` lines through the cursor; how far up the kept ones move, in pixels.
  int dropOldest(QTextCursor& cursor, int lines);
  // A document keeps the format and the object of every picture it was ever given, whatever it
  // dropped since: once those of dropped lines are many, the shown lines move to a cleared one.
  void renewWhenStale();

  const int lineLimit_;
  QStringList pending_;
  bool flushQueued_ = false;
  std::deque<ShownLine> shown_;  // oldest first
  int formatsWhenRenewed_ = 0;
};

// The line with each known emoticon name in its text (outside its tags) replaced by our picture.
QString withEmoticons(const QString& html);
// Whether the pane may load the picture at `address`: one of the program's own resources, or a
// file inside the user's gift or car picture folders.
bool isOwnPicture(const QUrl& address);
// The picture at `address` when the pane may load it, else nothing.
QVariant ownPicture(int type, const QUrl& address);
