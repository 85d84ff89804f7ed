// The chat windows' popup: a font bar (family, size, colour, bold, italic, underline) in a
// light-blue band above the emoticon grid. It relays every choice as a signal, places itself
// above a point and hides when the user turns to another window. UI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

#include "kitvel/kitvel_export.h"

class ChatEmoticons;
class QComboBox;
class QFontComboBox;
class QPushButton;

class KITVEL_EXPORT ChatFont : public QWidget {
  Q_OBJECT

 public:
  // Asks the user for a colour; an invalid colour means cancelled.
  using ColorAsker = std::function<QColor(QWidget* parent)>;

  explicit ChatFont(QWidget* parent = nullptr);

  // Presets family, size and the three switches from `font`, emitting no switch signal; a size
  // the box does not offer leaves it as it is. The colour is not shown.
  void init(QFont font, QColor color);

  // Replaces the standard colour dialog (tests, other platforms).
  void setColorAsker(ColorAsker asker);

 signals:
  void sig_fontFamilyChanged(QFont font);
  void sig_fontSizeChanged(QString size);
  void sig_fontColorChanged(QColor color);
  void sig_fontBoldChanged(bool isBold);
  void sig_fontItalicChanged(bool isItalic);
  void sig_fontUnderlineChanged(bool isUnderline);

 private slots:
  void slot_fontFamilyChanged(QFont f);
  void slot_fontSizeChanged(QString size);
  void slot_fontColorClicked();
  void slot_fontBoldClicked();
  void slot_fontItalicClicked();
  void slot_fontUnderlineClicked();

 private:
  void setBtnFontBoldStyleSheet(bool on);
  void setBtnFontItalicStyleSheet(bool on);
  void setBtnFontUnderlineStyelSheet(bool on);
  void setBtnFontColorStyleSheet();
  // A long family name shows whole, from its first letter.
  void showFamilyFromItsStart();

  bool m_isBold = false;
  bool m_isItalic = false;
  bool m_isUnderline = false;
  QFontComboBox* m_fontFamily;
  QComboBox* m_fontSize;
  QPushButton* m_fontColor;
  QPushButton* m_fontBold;
  QPushButton* m_fontItalic;
  QPushButton* m_fontUnderline;
  ColorAsker m_colorAsker;
};

class KITVEL_EXPORT ChatFontAndEmoticons : public QWidget {
  Q_OBJECT

 public:
  explicit ChatFontAndEmoticons(QWidget* parent = nullptr);

  void connectSignals();
  // Puts the popup's bottom-left corner at `p` and takes the keyboard focus.
  void setPosition(QPoint p);
  QString getInfoExByGifName(QString gifName);
  QString getGifPathByInfoEx(QString infoEx);
  void initFont(QFont font, QColor color);

 signals:
  void sig_movieGifLabelClicked(QString gifPath, QString infoEx);
  void sig_fontFamilyChanged(QFont font);
  void sig_fontSizeChanged(QString size);
  void sig_fontColorChanged(QColor color);
  void sig_fontBoldChanged(bool isBold);
  void sig_fontItalicChanged(bool isItalic);
  void sig_fontUnderlineChanged(bool isUnderline);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ChatFont* m_chatFont;
  ChatEmoticons* m_chatEmoticons;
};
