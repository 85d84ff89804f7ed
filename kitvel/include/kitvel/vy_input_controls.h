// Input controls that keep the Tab key for themselves instead of moving the focus: a line
// edit that only hands its key and mouse presses to listeners (it does not edit by itself),
// a check box and a radio button. UI thread.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyLineEditEx : public QLineEdit {
  Q_OBJECT

 public:
  explicit VyLineEditEx(QWidget* parent = nullptr);

 signals:
  void LineEditKeyPressEvent(QKeyEvent* event);
  void LineEditMousePressEvent(QMouseEvent* event);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class KITVEL_EXPORT VyCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit VyCheckBox(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
};

class KITVEL_EXPORT VyRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit VyRadioButton(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
};
