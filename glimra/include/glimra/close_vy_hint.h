// Asks what closing the main panel does: minimise to the tray (1) or quit (2), and whether to
// ask again. OK writes "closeVy/minVy" (true for minimise) and "closeVy/noHint" to vy.ini and
// emits sigOk with the choice; Cancel emits sigCancle. UI thread.
#pragma once

#include <QWidget>

class QCheckBox;
class QRadioButton;

class CloseVyHint : public QWidget {
  Q_OBJECT
 public:
  explicit CloseVyHint(QWidget* parent = nullptr);

  // The buttons, for the caller's tests.
  void choose(bool minimise, bool noHint);
  void accept();
  void cancel();

 signals:
  void sigCancle();
  void sigOk(int choice);

 private:
  QRadioButton* minimise_;
  QRadioButton* quit_;
  QCheckBox* noHint_;
};
