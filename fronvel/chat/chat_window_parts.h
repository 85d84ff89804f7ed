// The pieces both chat windows build their forms from and the small rules they share: picture
// buttons in three states, separators, the input's look, the history page, where a screenshot
// goes and the refusal of an empty message. UI thread.
#pragma once

#include <QRect>
#include <QString>

#include "fronvel/fronvel_export.h"

class ChatWebView;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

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

// The history page: header with its close cross, transcript, paging bar.
struct HistoryPage {
  QPushButton* close;
  ChatWebView* transcript;
  QPushButton* first;
  QPushButton* previous;
  QSpinBox* spinBox;
  QLabel* total;
  QPushButton* next;
  QPushButton* last;
};
HistoryPage historyPage(QWidget* page);

// A new screenshot's file in `folder`: the time to the millisecond and, when that file exists
// already, a number, so a screenshot never replaces one sent before.
FRONVEL_EXPORT QString screenshotPath(const QString& folder);

// The critical box for an empty message ("提示", "发送内容不能为空！"), without blocking.
void refuseEmpty(QWidget* window);

}  // namespace chat_window
