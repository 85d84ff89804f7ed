// A question the user answers with "确定" or "取消", framed like the prompt: a title, the
// question as plain text and the two buttons, centred on the window it belongs to as long as it
// is shown (glimra::showCentredOn). It answers once, when a button is pressed or when it is
// closed otherwise (as "取消"), and then deletes itself. UI thread.
#pragma once

#include <QWidget>

class QLabel;

class ConfirmBox : public QWidget {
  Q_OBJECT
 public:
  explicit ConfirmBox(QWidget* parent = nullptr);

  // Shows a question titled "提示" over the window of `over`.
  static ConfirmBox* ask(const QString& question, QWidget* over);

  QString question() const;
  // The buttons, for the callers' tests.
  void accept();
  void reject();

 signals:
  void sig_answered(bool accepted);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void answer(bool accepted);

  QLabel* question_;
  bool answered_ = false;
};
