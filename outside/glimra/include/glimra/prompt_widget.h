// A small frameless message box with a title, a text and an OK button; deletes itself when
// closed. Plain text only. UI thread.
#pragma once

#include <QWidget>

class QLabel;

class PromptWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PromptWidget(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  void setPromptContent(const QString& content);
  QString title() const;
  QString promptContent() const;

 private:
  QLabel* title_;
  QLabel* content_;
};
