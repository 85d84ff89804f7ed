// Push buttons that look like text: a link button that points while hovered (its look comes
// from the style sheet), and two caption buttons painting a centred caption with an optional
// blue underline. UI thread.
#pragma once

#include <QPushButton>
#include <QString>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyLinkButton : public QPushButton {
  Q_OBJECT

 public:
  explicit VyLinkButton(QWidget* parent = nullptr);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

// Repaints as soon as its caption or underline changes.
class KITVEL_EXPORT VyUnderLinePushButton : public QPushButton {
  Q_OBJECT

 public:
  explicit VyUnderLinePushButton(QWidget* parent = nullptr);

  void setCaption(const QString& caption);
  void setUnderLineVisible(bool visible);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool underline_ = false;
  QString caption_;
};

// Shows caption and underline changes at its next repaint.
class KITVEL_EXPORT PushButtonReport : public QPushButton {
 public:
  explicit PushButtonReport(QWidget* parent = nullptr);

  void SetText(const QString& caption);
  void SetLineFlag(bool underline);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  bool underline_ = false;
};
