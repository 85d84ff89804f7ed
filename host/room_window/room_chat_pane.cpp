#include "room_chat_pane.h"

#include "dorvant/thread_check.h"
#include "gearbin/file_path_mgr.h"
#include "kitvel/chat_emoticons.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace {

// The classes and pictures of the chat views' lines.
// The lines hold their parts in <i> elements, which are no emphasis here.
const char kPaneStyle[] =
    "i { font-style: normal; }"
    ".mt10 { margin-top: 6px; }"
    ".pl6 { margin-left: 4px; }"
    ".plr4 { margin-left: 2px; margin-right: 2px; }"
    ".col00425e { color: #00425e; }"
    ".colname { color: #2e6db4; font-weight: bold; }"
    ".colself { color: #c0392b; font-weight: bold; }";

// A talk line's size without a size of its own, and the gap above each line (".mt10").
constexpr int kDefaultTalkPoints = 12;
constexpr int kLineGap = 6;

// How many formats of dropped lines a document may keep, per line shown, before it is renewed:
// a picture's costs about 1 KB with its object.
constexpr int kStaleFormatsPerLine = 4;

// The longest emoticon name looked up.
constexpr int kLongestName = 8;

// The path a picture address names inside the program's resources (":/..."), or empty.
QString resourcePath(const QUrl& address) {
  QString path;
  if (address.scheme() == QLatin1String("qrc"))
    path = QLatin1Char(':') + address.path();
  else if (address.scheme().isEmpty() && address.path().startsWith(QLatin1String(":/")))
    path = address.path();
  // A line may close its picture's tag without a blank ("ico_title!.png/>"): the slash is the
  // tag's, not the name's.
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

bool inside(const QString& file, const QString& folder) {
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
  const QString root = QFileInfo(folder).canonicalFilePath();
  return !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

// The file of the user's own picture folders that a picture address names, or empty.
QString ownFolderFile(const QUrl& address) {
  if (!address.isLocalFile() && !(address.scheme().isEmpty() && QDir::isAbsolutePath(address.path()))) return QString();
  const QString file = QFileInfo(address.isLocalFile() ? address.toLocalFile() : address.path()).canonicalFilePath();
  if (file.isEmpty()) return QString();
  FilePathMgr* folders = FilePathMgr::instance();
  return inside(file, folders->getUserGiftPath()) || inside(file, folders->getUserCarPicPath()) ? file : QString();
}

// The pane's document: a document would load any local file (or a data address) a picture names
// when its browser loads nothing; this one loads only what the pane may.
class PaneDocument : public QTextDocument {
 public:
  using QTextDocument::QTextDocument;

 protected:
  // Kept once loaded, as the base class keeps what it loads: layouts and paints ask for a picture
  // each time they meet it, and decoding it anew each time would cost more than the line.
  QVariant loadResource(int type, const QUrl& name) override {
    const QVariant picture = ownPicture(type, name);
    if (picture.isValid()) addResource(type, name, picture);
    return picture;
  }
};

}  // namespace

// The pane's pictures live in this static library's resources, which nothing else would pull in.
// Outside any namespace, as Q_INIT_RESOURCE declares its function where it stands.
static void loadPanePictures() { Q_INIT_RESOURCE(show_chat); }

QString withEmoticons(const QString& html) {
  QString out;
  out.reserve(html.size());
  bool inTag = false;
  for (int i = 0; i < html.size(); ++i) {
    const QChar c = html.at(i);
    if (c == QLatin1Char('<')) inTag = true;
    if (c == QLatin1Char('>')) inTag = false;
    if (!inTag && c == QLatin1Char('[')) {
      const int end = html.indexOf(QLatin1Char(']'), i + 1);
      if (end > i + 1 && end - i - 1 <= kLongestName) {
        const QString name = html.mid(i + 1, end - i - 1);
        const QString picture = name.contains(QLatin1Char('<')) ? QString() : kitvel::emoticonGifPath(name);
        if (!picture.isEmpty()) {
          out += QStringLiteral("<img src=\"qrc") + picture + QStringLiteral("\" width=\"22\" height=\"22\">");
          i = end;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

QVariant ownPicture(int type, const QUrl& address) {
  if (type != QTextDocument::ImageResource) return QVariant();
  const QString resource = resourcePath(address);
  if (!resource.isEmpty()) return QImage(resource);
  const QString file = ownFolderFile(address);
  return file.isEmpty() ? QVariant() : QVariant(QImage(file));
}

bool isOwnPicture(const QUrl& address) {
  const QString resource = resourcePath(address);
  if (!resource.isEmpty()) return QFileInfo::exists(resource);
  return !ownFolderFile(address).isEmpty();
}

RoomChatPane::RoomChatPane(int lineLimit, QWidget* parent) : QTextBrowser(parent), lineLimit_(lineLimit) {
  loadPanePictures();
  setDocument(new PaneDocument(this));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  document()->setDefaultStyleSheet(QLatin1String(kPaneStyle));
  document()->setUndoRedoEnabled(false);
  setStyleSheet(QStringLiteral("QTextBrowser{background:#ffffff;border:none;font-size:13px;color:#1f2d3d;}"));
}

int RoomChatPane::heightForLines(int lines) const {
  QFont talk = font();
  talk.setPointSize(kDefaultTalkPoints);
  return lines * (QFontMetrics(talk).lineSpacing() + kLineGap) + 2 * frameWidth() + 8;
}

void RoomChatPane::appendLine(const QString& html) {
  VY_ASSERT_THREAD(thread());
  if (html.isEmpty()) return;
  // Only the last `lineLimit` queued lines can ever be shown: a burst the event loop is slow to
  // turn through would otherwise keep every line of it here until the turn ends, and the memory
  // it took stays with the process.
  if (!pending_.isEmpty() && pending_.size() >= lineLimit_) pending_.removeFirst();
  pending_ << html;
  if (flushQueued_) return;
  flushQueued_ = true;
  QTimer::singleShot(0, this, &RoomChatPane::flush);
}

void RoomChatPane::flush() {
  VY_ASSERT_THREAD(thread());
  flushQueued_ = false;
  if (pending_.isEmpty()) return;
  const int stale = qMax(0, lineCount() + static_cast<int>(pending_.size()) - lineLimit_);
  QScrollBar* bar = verticalScrollBar();
  const bool atBottom = bar->value() >= bar->maximum() - 2;
  const int scrolledTo = bar->value();
  QTextDocument* text = document();
  QTextCursor cursor(text);
  // The oldest lines go in an edit of their own: one edit from the top to the end would make the
  // layout redo every kept line, where two lay out only the new lines and move the kept ones up.
  const int movedUp = dropOldest(cursor, stale);
  cursor.beginEditBlock();
  for (const QString& html : qAsConst(pending_)) insertLine(cursor, withEmoticons(html));
  pending_.clear();
  cursor.endEditBlock();
  renewWhenStale();
  if (atBottom)
    bar->setValue(bar->maximum());
  else
    bar->setValue(qMax(0, scrolledTo - movedUp));
}

void RoomChatPane::insertLine(QTextCursor& cursor, const QString& html) {
  QTextDocument* text = document();
  const int before = shown_.empty() ? 0 : text->blockCount();
  cursor.movePosition(QTextCursor::End);
  if (!shown_.empty()) cursor.insertBlock();
  cursor.insertHtml(html);
  shown_.push_back({html, text->blockCount() - before});
}

int RoomChatPane::dropOldest(QTextCursor& cursor, int lines) {
  if (lines == 0) return 0;
  QTextDocument* text = document();
  if (lines >= lineCount()) {
    shown_.clear();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    return 0;
  }
  int blocks = 0;
  for (int i = 0; i < lines; ++i) {
    blocks += shown_.front().blocks;
    shown_.pop_front();
  }
  // Laid out before this batch: how far the kept lines move up.
  const QTextBlock firstKept = text->findBlockByNumber(blocks);
  const int movedUp = static_cast<int>(text->documentLayout()->blockBoundingRect(firstKept).top());
  cursor.setPosition(0);
  cursor.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  return movedUp;
}

// Laid in again, the shown lines take the blocks and the places they had: the reader's place and
// the drops to come stay as they were. Asking at every append costs nothing to speak of: the
// document hands out its own list of formats, shared, not a copy (a few nanoseconds with
// thousands of formats), and its count is exact where counting pictures would guess.
void RoomChatPane::renewWhenStale() {
  QTextDocument* text = document();
  if (text->allFormats().size() <= formatsWhenRenewed_ + kStaleFormatsPerLine * lineLimit_) return;
  std::deque<ShownLine> kept;
  kept.swap(shown_);
  text->clear();
  QTextCursor cursor(text);
  cursor.beginEditBlock();
  for (const ShownLine& line : kept) insertLine(cursor, line.html);
  cursor.endEditBlock();
  formatsWhenRenewed_ = text->allFormats().size();
}

QStringList RoomChatPane::lines() const {
  QStringList shown;
  QTextBlock block = document()->begin();
  for (const ShownLine& line : shown_) {
    QStringList parts;
    for (int i = 0; i < line.blocks && block.isValid(); ++i, block = block.next()) parts << block.text();
    shown << parts.join(QLatin1Char('\n')).remove(QChar::ObjectReplacementCharacter);
  }
  return shown;
}
