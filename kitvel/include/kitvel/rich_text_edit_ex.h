// The chat windows' text input: animated GIF pictures inline (one movie per picture path),
// Return and Ctrl+Return as send signals instead of line breaks, focus-loss and mouse-release
// signals, and a context menu with a single plain-text paste entry. UI thread.
#pragma once

#include <QHash>
#include <QList>
#include <QTextEdit>
#include <QUrl>

#include "kitvel/kitvel_export.h"

class QMenu;
class QMovie;

class KITVEL_EXPORT RichTextEditEx : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextEditEx(QWidget* parent = nullptr);

  // Inserts a picture of `path` at the cursor and, when the file reads, makes every picture of
  // that path animate with one shared movie. The path becomes the picture's name as it is, never
  // markup.
  void addAnimation(const QString& path);

 signals:
  void EnterClick();
  void CtrlEnterClick();
  void FocusOutEvent();
  void sigMouseRelease();

 private slots:
  void Animate(int frame);
  void slot_Paste();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Whatever is pasted or dropped arrives as plain text: rich clipboard content could carry
  // pictures of any local file into what the chat window sends.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QList<QUrl> m_urlList;
  QList<QMovie*> m_movieList;
  QHash<QMovie*, QUrl> m_movieUrlHash;
  QMenu* m_menu;
  QAction* m_pasteAction;
};
