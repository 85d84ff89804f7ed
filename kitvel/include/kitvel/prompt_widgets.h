// Two small text frames: the empty-content tip bubble (icon and two lines, by default "the
// content to send must not be empty") and the translucent banner with an anchor's full name
// that disappears when the pointer leaves it. UI thread.
#pragma once

#include <QFrame>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class QLabel;

class KITVEL_EXPORT PromptContentNull : public QFrame {
  Q_OBJECT

 public:
  explicit PromptContentNull(QWidget* parent = nullptr);

  void InitQss();
  void SetText(QString text);
  void SetContentLabel1Text(QString text);
  void SetContentLabel2Text(QString text);
  // Hiding the second line lifts the icon and the first line into the middle of the bubble.
  void SetContentLabel2Visible(bool visible);
  void SetTextVisible(bool visible);

 private:
  QLabel* m_icon;
  QLabel* m_line1;
  QLabel* m_line2;
};

class KITVEL_EXPORT AnchorFullNameWidget : public QWidget {
  Q_OBJECT

 public:
  explicit AnchorFullNameWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

  // An empty name keeps the one shown.
  void setAnchorFullName(QString name);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* m_name;
};
