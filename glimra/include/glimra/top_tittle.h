// The title bar of small frameless windows: a plain-text title on the left and a close button
// on the right, which emits sig_close (the window decides what closing means). UI thread.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class TopTittle : public QWidget {
  Q_OBJECT
 public:
  explicit TopTittle(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;

 signals:
  void sig_close();

 private:
  QLabel* title_;
  QPushButton* close_;
};
