#include "kitvel/rich_text_edit_ex.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMovie>
#include <QTextCursor>
#include <QTextImageFormat>

RichTextEditEx::RichTextEditEx(QWidget* parent)
    : QTextEdit(parent), m_menu(new QMenu(this)), m_pasteAction(new QAction(QStringLiteral("粘贴"), this)) {
  connect(m_pasteAction, &QAction::triggered, this, &RichTextEditEx::slot_Paste);
}

void RichTextEditEx::addAnimation(const QString& path) {
  QTextImageFormat image;
  image.setName(path);
  textCursor().insertImage(image);

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QUrl url(path);
  if (m_urlList.contains(url)) return;
  m_urlList.append(url);
  auto* movie = new QMovie(this);
  movie->setFileName(path);
  movie->setCacheMode(QMovie::CacheNone);
  m_movieList.append(movie);
  // The text layout looks built-in pictures (":/...") up as "qrc:/..." resources.
  m_movieUrlHash.insert(movie, path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + path) : url);
  connect(movie, &QMovie::frameChanged, this, &RichTextEditEx::Animate);
  movie->start();
}

void RichTextEditEx::Animate(int) {
  auto* movie = qobject_cast<QMovie*>(sender());
  if (!movie) return;
  document()->addResource(QTextDocument::ImageResource, m_movieUrlHash.value(movie), movie->currentPixmap());
  // A frame has the size of the one before, so the layout stands and a repaint of the visible
  // part shows it; relaying out the whole document per frame would busy the UI thread with a
  // long text.
  viewport()->update();
}

void RichTextEditEx::slot_Paste() {
  const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  if (text.trimmed().isEmpty()) return;
  insertPlainText(text);
}

bool RichTextEditEx::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries the keypad flag; it counts as Return.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (modifiers == Qt::ControlModifier) {
        emit CtrlEnterClick();
      } else {
        emit EnterClick();
      }
      return true;
    }
    if (key->key() == Qt::Key_V && modifiers == Qt::ControlModifier) setAcceptRichText(false);
  }
  return QTextEdit::event(event);
}

void RichTextEditEx::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab) return;
  QTextEdit::keyPressEvent(event);
}

void RichTextEditEx::focusOutEvent(QFocusEvent* event) {
  emit FocusOutEvent();
  QTextEdit::focusOutEvent(event);
}

void RichTextEditEx::mouseReleaseEvent(QMouseEvent* event) {
  emit sigMouseRelease();
  // The text edit's own handling ends drag selections and places the cursor after a press on a
  // selection.
  QTextEdit::mouseReleaseEvent(event);
}

void RichTextEditEx::dropEvent(QDropEvent* event) {
  setAcceptRichText(false);
  QTextEdit::dropEvent(event);
}

void RichTextEditEx::contextMenuEvent(QContextMenuEvent*) {
  if (!m_menu->actions().contains(m_pasteAction)) m_menu->addAction(m_pasteAction);
  m_menu->exec(QCursor::pos());
}

void RichTextEditEx::insertFromMimeData(const QMimeData* source) {
  if (source && source->hasText()) insertPlainText(source->text());
}
