// The hall program's picture button: one picture per state, an optional icon and a caption
// drawn at given points, caption colours for the normal, hovered, selected and disabled looks,
// and two optional companions (one shown on hover, one hidden when the button loses the focus
// while the pointer is outside both). Its fixed size is the size of its current picture.
// Pictures are loaded when set, so painting decodes nothing. UI thread only.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace harbel {

class VyPushButtonEx : public QPushButton {
  Q_OBJECT

 public:
  enum State { Normal = 0, Hovered = 1, Pressed = 2, NormalAgain = 3 };

  explicit VyPushButtonEx(QWidget* parent = nullptr);

  void setNorPic(const QString& path);
  void setEntPic(const QString& path);
  void setPrePic(const QString& path);
  // With `show` false these change nothing.
  void SetIcon(bool show, const QString& path, QPoint position);
  void SetText(bool show, const QString& caption, QPoint position);
  QString GetText() const { return m_caption; }
  void SetFontSize(int pixelSize, bool bold);
  void SetNormalFontColor(const QColor& color);
  void SetSelectedFontColor(const QColor& color);
  void SetActiveFontColor(const QColor& color);
  void SetSelectedState(bool selected);
  bool isSelectedState() const { return m_selected; }
  void SetButtonEnable(bool enabled);
  // 0 to 3; other values are ignored.
  void SetBtState(int state);
  int btState() const { return m_state; }
  void SetMask(bool on);
  void SetIsNeedPressEffect(bool on);
  void setHaveSlipSubWidget(bool on, QWidget* companion);
  void setHavePopSubWidget(bool on, QWidget* companion);
  // Reads the whole file as the style sheet; a file that cannot be read changes nothing.
  void SetStyleSheet(const QString& path);

  // What the next painting shows: the caption's colour and its base-line point.
  QColor captionColor() const;
  QPoint captionPosition() const;
  QString iconPath() const { return m_iconPath; }
  QString norPic() const { return m_norPath; }

 signals:
  void mouseEnter();

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const QPixmap& statePicture() const;
  // Fits the fixed size (and the mask) to the picture of the current state.
  void updateLook();

  int m_state = Normal;
  QString m_norPath, m_entPath, m_prePath;
  QPixmap m_norPic, m_entPic, m_prePic;
  bool m_showIcon = false;
  QString m_iconPath;
  QPixmap m_icon;
  QPoint m_iconPos;
  bool m_showCaption = false;
  QString m_caption;
  QPoint m_captionPos;
  QColor m_normalColor{0, 0, 0};
  QColor m_selectedColor{255, 255, 255};
  QColor m_activeColor{161, 161, 161};
  bool m_pressed = false;
  bool m_pressEffect = false;
  bool m_mask = false;
  bool m_selected = false;
  bool m_hovered = false;
  bool m_haveSlip = false;
  QPointer<QWidget> m_slipWidget;
  bool m_havePop = false;
  QPointer<QWidget> m_popWidget;
};

}  // namespace harbel
