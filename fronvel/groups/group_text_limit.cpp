/*
 * Keeps a Qt text field below a UTF-8 byte limit: Utf8Limit remembers the last text that fitted,
 * and the change handlers write it back when an edit goes too far.
 */
#include "fronvel/groups/group_text_limit.h"

#include <QLineEdit>
#include <QTextEdit>

#include <memory>

bool Utf8Limit::accept(const QString& text) {
  // Bytes count, not characters: under a limit of 64, 21 three-byte characters (63 bytes) pass and
  // 22 (66) are refused.
  if (text.toUtf8().size() >= bytes_) return false;
  last_ = text;
  return true;
}

void limitUtf8(QLineEdit* edit, int bytes) {
  auto limit = std::make_shared<Utf8Limit>(bytes);
  limit->accept(edit->text());
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
    // Writing the old text back emits textChanged again; that nested call finds a text that fits
    // and ends there.
    if (!limit->accept(text)) edit->setText(limit->lastAccepted());
  });
}

void limitUtf8(QTextEdit* edit, int bytes) {
  auto limit = std::make_shared<Utf8Limit>(bytes);
  limit->accept(edit->toPlainText());
  QObject::connect(edit, &QTextEdit::textChanged, edit, [edit, limit] {
    if (limit->accept(edit->toPlainText())) return;
    edit->setPlainText(limit->lastAccepted());
    edit->moveCursor(QTextCursor::End);
  });
}
