// What the user composes in a chat window's input, shared by the one-to-one and group windows:
// the character format the font bar sets (the bold flag apart, as the bar last reported it), the
// emoticon and font popup, the message a send takes from the input (its text, emoticon
// pictures written as their tokens, and the record that goes with it), and the texts sent and
// not yet answered: a text waits for its echo, which clears the input only while it still holds
// that text, and is not sent again while it waits. The input gets the keyboard focus back when
// the popup closes (after an emoticon or any choice of its font row, the popup's colour dialog
// included) and after what else the window opened beside it (the picture dialog, the screenshot
// tool). A window may add a font bar of its own tool row: both font rows show the one font. UI
// thread.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTextCharFormat>

#include "fronvel/fronvel_export.h"
#include "gearbin/chat_content.h"

class ChatFont;
class ChatFontAndEmoticons;
class QAbstractButton;
class RichTextEditEx;
class QTextDocument;
class QWidget;
struct SHOW_USER_INFO;

class FRONVEL_EXPORT ChatComposer : public QObject {
  Q_OBJECT

 public:
  // The input stays the window's. The popup is made at its first showing, without parent, and
  // deleted with the composer: its 60 animated cells and the font list would cost every window
  // that has an input, the room window on the way to its first picture, whether it is used or not.
  ChatComposer(RichTextEditEx* input, QObject* parent);
  ~ChatComposer() override;

  // Null until first shown.
  ChatFontAndEmoticons* popup() const { return popup_; }
  const QTextCharFormat& format() const { return format_; }
  bool bold() const { return bold_; }

  // Shows the popup placed at a global point (the emoticon button's corner), a tool window of
  // the input's window.
  void showPopup(QPoint global);
  // The font bar of the window's own tool row, hidden until `opener` (made checkable) opens it:
  // its choices apply as the popup's do and the input keeps the keyboard through them.
  void addFontBar(QAbstractButton* opener, ChatFont* bar);
  // Activates the input's window and gives the input the keyboard focus: what the user types
  // next goes into it, whatever button he clicked to open a popup, dialog or tool before.
  void focusInput();
  // Gives the input the focus back when `window` (a popup or tool opened from the input's
  // window) next hides. When the user turned to another window, that window keeps the keyboard
  // and the input has the focus once he comes back.
  void focusInputWhenHidden(QWidget* window);
  // The text a send takes: the input's words with each emoticon picture as its token and other
  // pictures left out; lines joined by "\n". Empty when nothing but blanks or foreign pictures.
  QString messageText() const;
  // The record of a text to send (font as "1"/"0" flags, the sender fields of `self`).
  ChatContentInfo sendRecord(const QString& text, const SHOW_USER_INFO& self) const;

  // A send of the text is to go: false while the same text waits for its answer.
  bool beginSend(const QString& text);
  // Its echo: the input is cleared while it still holds the text; a draft typed since stays.
  void sendEchoed(const QString& text);
  // It failed: the input keeps it and it may go again.
  void sendFailed(const QString& text);

 public slots:
  void slot_movieGifLabelClicked(QString gifPath, QString infoEx);
  void slot_fontFamilyChanged(QFont font);
  void slot_fontSizeChanged(QString size);
  void slot_fontColorChanged(QColor color);
  void slot_fontBoldChanged(bool isBold);
  void slot_fontItalicChanged(bool isItalic);
  void slot_fontUnderlineChanged(bool isUnderline);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Restyles the selection, or the word at the cursor, and what is typed next.
  void apply();
  // The popup and the font bar show the format's font, without telling it back.
  void showFontOnTheRows();
  // A choice made in the popup's font row closes it, as an emoticon picked does.
  void closePopupAfterAChoice();
  // The popup, made showing the format's font the first time.
  ChatFontAndEmoticons* madePopup();
  // Connects the six choices of a font row (the popup's or a bar) to their slots, and each then,
  // queued, to `then`: a family or size box is still closing its list when it tells its choice.
  template <typename Row>
  void connectFontRow(Row* row, void (ChatComposer::*then)() = nullptr);

  RichTextEditEx* input_;
  ChatFontAndEmoticons* popup_ = nullptr;
  ChatFont* bar_ = nullptr;
  QTextCharFormat format_;
  bool bold_ = false;
  QStringList pending_;
};

// The text of a document as a message: emoticon pictures as tokens ("[name]"), other pictures
// left out, blocks joined by "\n".
QString messageTextOf(const QTextDocument& document);
