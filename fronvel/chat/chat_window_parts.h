// The pieces both chat windows build their forms from and the small rules they share: picture
// buttons in three states, separators, the input's look, the title buttons, the left part
// (transcript, recording bar, input area), the history page, the send keys, where a screenshot
// goes and its tool, the picture dialog and the refusal of an empty message. UI thread.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "fronvel/fronvel_export.h"

class AudioRecorderWidget;
class ChatComposer;
class ChatFont;
class ChatTranscript;
class QAction;
class QEvent;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class RichTextEditEx;

namespace chat_window {

// A plain widget with an object name.
QWidget* widget(QWidget* parent, const char* name);
// A vertical layout without margins or spacing on `owner`.
QVBoxLayout* vbox(QWidget* owner);
// A 1-pixel rgb(208, 208, 208) separator.
QFrame* line(QWidget* parent, const char* name, Qt::Orientation orientation);

// A button drawn by ":/chatWindow/Resources/chatWindow/<picture>.png", "_hover.png" and
// "_pressed.png" (picture: the object name unless given), of the given geometry's size (placed
// there when it has no layout); `centred` puts the picture in the middle instead of stretching it.
QPushButton* pictureButton(QWidget* parent, const char* name, QRect geometry, bool centred = false,
                           const char* picture = nullptr);
void setButtonPictures(QPushButton* button, const QString& normal, const QString& hover, const QString& pressed,
                       bool centred);

// The input's style sheet (also the group notice's).
QString inputStyleSheet();

// The minimise, maximise and close buttons of a title area's right end ("topRight").
struct TitleButtons {
  QPushButton* min;
  QPushButton* max;
  QPushButton* close;
};
TitleButtons titleButtons(QWidget* topRight);
// The maximise button's pictures: "restore" while the window is maximised.
void setMaxButtonPictures(QPushButton* max, bool maximised);
// The maximise button pressed: maximised windows come back, others are maximised.
void toggleMaximised(QWidget* window, QPushButton* max);

// The left part of a chat window ("leftArea"): the transcript, the recording bar (hidden), the
// font bar (hidden; the composer opens it from the font button), the tool row, the input and the
// send row.
struct LeftArea {
  QWidget* area;
  ChatTranscript* transcript;
  AudioRecorderWidget* recordBar;
  ChatFont* fontBar;
  QPushButton* face;
  QPushButton* font;
  QPushButton* micphone;
  QPushButton* pic;
  QPushButton* screenCapture;
  QPushButton* record;
  RichTextEditEx* input;
  QPushButton* chatClose;
  QPushButton* send;
  QPushButton* sendMenu;
};
LeftArea leftArea(QWidget* parent, int minimumWidth);

// The history page: header with its close cross, transcript, paging bar.
struct HistoryPage {
  QPushButton* close;
  ChatTranscript* transcript;
  QPushButton* first;
  QPushButton* previous;
  QSpinBox* spinBox;
  QLabel* total;
  QPushButton* next;
  QPushButton* last;
};
HistoryPage historyPage(QWidget* page);

// The send-mode menu's two choices: Enter sends (checked at first) or Ctrl+Enter sends.
struct SendKeys {
  QAction* enter;
  QAction* ctrlEnter;
};
SendKeys addSendKeys(QMenu* menu);
// One of the two chosen: it alone is checked. Other actions change nothing.
void chooseSendKey(const SendKeys& keys, QAction* chosen);
// Whether a key press in the input sends: Return or Enter with exactly Ctrl when Ctrl+Enter is
// chosen, with any other modifiers when Enter is.
bool isSendKey(const SendKeys& keys, const QEvent* event);

// The open-file dialog of pictures to send: titled in Chinese, opening in the user's pictures
// folder (else his home folder), showing pictures. Its owner runs and deletes it.
FRONVEL_EXPORT QFileDialog* pictureDialog(QWidget* parent);
// Asks for a picture file to send; empty when the user cancels. The default runs pictureDialog.
using PictureAsker = std::function<QString(QWidget* parent)>;
FRONVEL_EXPORT QString askPicture(QWidget* parent);
// Replaces the dialog (tests, the driven host).
FRONVEL_EXPORT void setPictureAsker(PictureAsker asker);

// Shows a chat window normal and active, or hides it.
void present(QWidget* window, bool show);

// A new screenshot's file in `folder`: the time to the millisecond and, when that file exists
// already, a number, so a screenshot never replaces one sent before.
FRONVEL_EXPORT QString screenshotPath(const QString& folder);
// Starts the screenshot tool for `window`, the finished shot going to `path`; the input of
// `composer` gets the keyboard focus back when the tool closes.
void startScreenshot(QWidget* window, const QString& path, ChatComposer& composer);

// The critical box for an empty message ("提示", "发送内容不能为空！"), without blocking.
void refuseEmpty(QWidget* window);

}  // namespace chat_window
