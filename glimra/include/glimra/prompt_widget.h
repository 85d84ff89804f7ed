// A small frameless message box with a title, a text and an OK button; deletes itself when
// closed. Plain text only. UI thread.
#pragma once

#include <QWidget>

class QLabel;

class PromptWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PromptWidget(QWidget* parent = nullptr);

  // Shows a prompt titled "提示" with text, centred on the window of `over` as long as it is
  // shown (glimra::showCentredOn). The box deletes itself when closed.
  static PromptWidget* showPrompt(const QString& text, QWidget* over);
  // Shows this box so, as it stands (a box kept and shown again).
  void showOver(QWidget* over);

  void setTitle(const QString& title);
  void setPromptContent(const QString& content);
  QString title() const;
  QString promptContent() const;

 private:
  QLabel* title_;
  QLabel* content_;
};
