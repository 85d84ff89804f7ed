// Push buttons that stand beside the picture-state family: flat until hovered, two
// alternating pictures, colour or picture backgrounds with a rim, style-sheet pictures, and
// a button that ignores focus-in. UI thread.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include "kitvel/kitvel_export.h"

// Flat except while hovered; the style draws it.
class KITVEL_EXPORT VyPushButton2 : public QPushButton {
  Q_OBJECT

 public:
  explicit VyPushButton2(QWidget* parent = nullptr);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

// Shows one of two pictures.
class KITVEL_EXPORT VyPushButton3 : public QPushButton {
  Q_OBJECT

 public:
  // Only SecondPicture is distinguished; every other value shows the first picture.
  enum State { FirstPicture = 0, SecondPicture = 1 };

  explicit VyPushButton3(QWidget* parent = nullptr);

  // Stores both pictures, shows the first and fixes the size to it.
  void SetPicName(const QString& first, const QString& second);
  void SetCurrentPic(State state);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString first_;
  QString second_;
  QString current_;
};

// A background picture or colour with a rim, and a centred caption; the hover look while
// hovered and enabled.
class KITVEL_EXPORT VyPushButton4 : public QPushButton {
  Q_OBJECT

 public:
  explicit VyPushButton4(QWidget* parent = nullptr);

  // Stores the normal picture and fixes the size to it.
  void SetDefaultBgByPic(const QString& picture);
  void SetHoverBGBgByPic(const QString& picture);
  void SetDefaultBgByColor(const QColor& color);
  void SetHoverBgByColor(const QColor& color);
  void SetDefaultRimColor(const QColor& color);
  void SetHoverRimColor(const QColor& color);
  void SetText(const QString& caption);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString normalPicture_;
  QString hoverPicture_;
  QColor normalBackground_{240, 240, 240};
  QColor hoverBackground_{240, 240, 240};
  QColor normalRim_{220, 220, 220};
  QColor hoverRim_{36, 184, 225};
  QString caption_;
  bool hovered_ = false;
};

// State pictures given to the style sheet as border images.
class KITVEL_EXPORT VyPushButtonSheetPic : public QPushButton {
  Q_OBJECT

 public:
  explicit VyPushButtonSheetPic(QWidget* parent = nullptr);

  void setPicName(const QString& name, const QString& hoverSuffix, const QString& pressedSuffix);

 private:
  QString normalPicture_;
  QString pressedPicture_;
  QString hoverPicture_;
};

// A push button that ignores focus-in: it neither becomes its dialog's default button nor
// repaints for focus.
class KITVEL_EXPORT NofocusButton : public QPushButton {
 public:
  explicit NofocusButton(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};
