/*
 * Builds the parts of a chat window and holds the small rules that go with them. The builders
 * create widgets under the given parent and return structs of plain pointers, so the parent owns
 * the widgets and the caller connects their signals. Most buttons find their pictures through
 * their object name. The send key has no variable of its own: the check marks of two menu actions
 * hold it, set by chooseSendKey and read by isSendKey. Picture choice goes through one replaceable
 * function shared by all windows.
 */
#include "fronvel/chat/chat_window_parts.h"

#include "fronvel/chat/audio_recorder_widget.h"
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_transcript.h"
#include "gearbin/common_fun.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/rich_text_edit_ex.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <memory>
#include <utility>

namespace chat_window {

namespace {

const QString kPictures = QStringLiteral(":/chatWindow/Resources/chatWindow/");

// One style rule for one button state, where an empty state means the normal look. Centred
// pictures are drawn with image and keep their own size in the middle of the button; the others
// use border-image, which stretches them over the whole button.
QString picturesRule(const QString& state, const QString& file, bool centred) {
  return centred ? QStringLiteral("QPushButton%1{image:url(%2%3);border:none;background:transparent;}")
                       .arg(state, kPictures, file)
                 : QStringLiteral("QPushButton%1{border-image:url(%2%3);border:none;}").arg(state, kPictures, file);
}

// The name serves twice, as object name and as picture stem: "btn_chatLog_first" takes
// btn_chatLog_first.png and btn_chatLog_first_hover.png. There is no picture for the pressed
// state.
QPushButton* pagerButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(24, 24);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1%2.png);border:none;}"
                                       "QPushButton:hover{border-image:url(%1%2_hover.png);}")
                            .arg(kPictures, QLatin1String(name)));
  return button;
}

}  // namespace

QWidget* widget(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// Constructing the layout with its owner installs it there, and a widget takes only one layout, so
// call this once for each widget. Margins and spacing are zeroed because the style's defaults
// would leave gaps between the parts.
QVBoxLayout* vbox(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QFrame* line(QWidget* parent, const char* name, Qt::Orientation orientation) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QLatin1String(name));
  frame->setFrameShape(QFrame::NoFrame);
  // Only the thickness is fixed; the length comes from the layout that holds the line.
  if (orientation == Qt::Horizontal)
    frame->setFixedHeight(1);
  else
    frame->setFixedWidth(1);
  frame->setStyleSheet(QStringLiteral("background-color:rgb(208,208,208);"));
  return frame;
}

// The position in the geometry counts only where no layout places the button, as in titleButtons;
// in a layout just the fixed size remains. Pass a picture when the file stem differs from the
// object name: resource paths are case-sensitive, so btn_sendMenu has to name btn_sendmenu.
QPushButton* pictureButton(QWidget* parent, const char* name, QRect geometry, bool centred, const char* picture) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setFixedSize(geometry.size());
  button->setFlat(true);
  const QString base = QLatin1String(picture ? picture : name);
  setButtonPictures(button, base + QStringLiteral(".png"), base + QStringLiteral("_hover.png"),
                    base + QStringLiteral("_pressed.png"), centred);
  return button;
}

// Replaces the button's whole style sheet, so extra rules have to be added after this call. The
// order matters too: a pressed button is usually also hovered, and between rules of equal weight
// the later one wins.
void setButtonPictures(QPushButton* button, const QString& normal, const QString& hover, const QString& pressed,
                       bool centred) {
  button->setStyleSheet(picturesRule(QString(), normal, centred) +
                        picturesRule(QStringLiteral(":hover"), hover, centred) +
                        picturesRule(QStringLiteral(":pressed"), pressed, centred));
}

// The add and sub lines get no height, which removes the arrow buttons. The handle never shrinks
// below 50 pixels, so it can still be gripped in a long text, and its radius of half the bar's
// width rounds the ends.
QString inputStyleSheet() {
  return QStringLiteral(
      "QTextEdit{border:none;background:transparent;padding:4px;}"
      "QScrollBar:vertical{width:10px;background:#ffffff;margin:0px;}"
      "QScrollBar::handle:vertical{background:#d8dfe5;border-radius:5px;min-height:50px;}"
      "QScrollBar::handle:vertical:hover{background:#b8c0c6;}"
      "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}");
}

TitleButtons titleButtons(QWidget* topRight) {
  // The buttons are placed, not laid out: without a height of its own the holder, aligned to
  // the top of the title area, is laid out 0 pixels high and clips them.
  topRight->setFixedSize(110, 30);
  // The buttons end at 37, 72 and 105 pixels, inside the holder's 110.
  return {pictureButton(topRight, "btn_min", {5, 0, 32, 30}, true),
          pictureButton(topRight, "btn_max", {40, 0, 32, 30}, true),
          pictureButton(topRight, "btn_close", {75, 0, 30, 30}, true)};
}

void setMaxButtonPictures(QPushButton* max, bool maximised) {
  setButtonPictures(max, maximised ? QStringLiteral("btn_recovery_nor.png") : QStringLiteral("btn_max.png"),
                    maximised ? QStringLiteral("btn_recovery_hover.png") : QStringLiteral("btn_max_hover.png"),
                    maximised ? QStringLiteral("btn_recovery_pressed.png") : QStringLiteral("btn_max_pressed.png"),
                    true);
}

void toggleMaximised(QWidget* window, QPushButton* max) {
  const bool maximised = window->isMaximized();
  // The flag tells the state before the switch, so the pictures are set for its opposite: a window
  // about to be maximised gets the restore pictures.
  setMaxButtonPictures(max, !maximised);
  if (maximised)
    window->showNormal();
  else
    window->showMaximized();
}

// Builds the column of transcript, record bar and input. The parent gets no layout here, so the
// caller has to place the returned area. The record bar and the font bar start hidden and take up
// no room until shown.
LeftArea leftArea(QWidget* parent, int minimumWidth) {
  LeftArea parts{};
  parts.area = widget(parent, "leftArea");
  parts.area->setMinimumWidth(minimumWidth);
  auto* left = vbox(parts.area);
  QWidget* show = widget(parts.area, "show");
  show->setMinimumHeight(240);
  // This makes only the light frame; the web view inside it comes with the first show.
  parts.transcript = ChatTranscript::make(show);
  parts.transcript->widget()->setObjectName(QStringLiteral("webView_showMsg"));
  vbox(show)->addWidget(parts.transcript->widget());
  parts.recordBar = new AudioRecorderWidget(parts.area);
  parts.recordBar->setObjectName(QStringLiteral("widget_record"));
  parts.recordBar->setMinimumHeight(30);
  parts.recordBar->hide();
  QWidget* inputArea = widget(parts.area, "inputArea");
  inputArea->setMinimumHeight(150);
  inputArea->setMaximumHeight(250);
  // Extra height goes to the transcript; the input keeps its least.
  inputArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  auto* input = vbox(inputArea);
  // The font bar in the popup's light-blue band, over the tool row that opens it.
  parts.fontBar = new ChatFont(inputArea);
  parts.fontBar->setObjectName(QStringLiteral("widget_font"));
  parts.fontBar->setFixedHeight(26);
  // A plain QWidget subclass does not paint a style sheet background without this attribute.
  parts.fontBar->setAttribute(Qt::WA_StyledBackground);
  parts.fontBar->setStyleSheet(QStringLiteral("ChatFont#widget_font{background:rgb(196,236,255);}"));
  // Relies on ChatFont having set its own layout in its constructor.
  parts.fontBar->layout()->setContentsMargins(5, 0, 5, 0);
  parts.fontBar->hide();
  QWidget* inputTop = widget(inputArea, "inputTop");
  inputTop->setFixedHeight(30);
  auto* tools = new QHBoxLayout(inputTop);
  tools->setContentsMargins(5, 0, 5, 0);
  tools->setSpacing(5);
  parts.face = pictureButton(inputTop, "btn_face", {0, 0, 24, 24});
  // The extra rule has to follow pictureButton, which sets the whole style sheet. Standing last,
  // it also wins over the hover picture while the button is checked.
  parts.font = pictureButton(inputTop, "btn_font", {0, 0, 24, 24});
  // Open, the font button keeps its pressed look.
  parts.font->setStyleSheet(parts.font->styleSheet() +
                            picturesRule(QStringLiteral(":checked"), QStringLiteral("btn_font_pressed.png"), false));
  parts.micphone = pictureButton(inputTop, "btn_micphone", {0, 0, 24, 24});
  parts.pic = pictureButton(inputTop, "btn_pic", {0, 0, 24, 24});
  parts.screenCapture = pictureButton(inputTop, "btn_screenCapture", {0, 0, 24, 24});
  parts.record = pictureButton(inputTop, "btn_record", {0, 0, 74, 24});
  // The order here is also the order in the tool row. The record button is left out because it
  // goes behind the stretch, at the right edge, and has no tip.
  const std::pair<QPushButton*, const char*> tips[] = {{parts.face, "表情"},
                                                       {parts.font, "字体"},
                                                       {parts.micphone, "语音消息"},
                                                       {parts.pic, "发送图片"},
                                                       {parts.screenCapture, "截图"}};
  for (const auto& [button, tip] : tips) {
    button->setToolTip(QString::fromUtf8(tip));
    tools->addWidget(button);
  }
  tools->addStretch();
  tools->addWidget(parts.record);
  QWidget* inputCenter = widget(inputArea, "inputCenter");
  parts.input = new RichTextEditEx(inputCenter);
  parts.input->setObjectName(QStringLiteral("textEdit_chat"));
  parts.input->setStyleSheet(inputStyleSheet());
  // Ignored makes the layout disregard the editor's own height hint, so the editor takes what the
  // rows leave. With the area at its least of 150 pixels that is 90, or 64 once the 26-pixel font
  // bar is open.
  parts.input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  vbox(inputCenter)->addWidget(parts.input);
  QWidget* inputBottom = widget(inputArea, "inputBottom");
  inputBottom->setFixedHeight(30);
  auto* send = new QHBoxLayout(inputBottom);
  send->setContentsMargins(0, 0, 0, 0);
  send->setSpacing(0);
  parts.chatClose = pictureButton(inputBottom, "btn_chatClose", {0, 0, 70, 24});
  parts.send = pictureButton(inputBottom, "btn_send", {0, 0, 61, 24});
  parts.sendMenu = pictureButton(inputBottom, "btn_sendMenu", {0, 0, 27, 24}, false, "btn_sendmenu");
  // The stretch of 20 against 1 pushes the buttons to the right; their own stretch cannot widen
  // them, as their size is fixed.
  send->addStretch(20);
  send->addWidget(parts.chatClose, 1);
  send->addSpacerItem(new QSpacerItem(9, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  send->addWidget(parts.send, 1);
  send->addWidget(parts.sendMenu, 1);
  send->addStretch(1);
  // The input keeps the keyboard through a click on any button beside it: what the user types
  // next goes into it (the input drops Tab, so the buttons are never reached by the keyboard).
  for (QPushButton* button : {parts.face, parts.font, parts.micphone, parts.pic, parts.screenCapture, parts.record,
                              parts.chatClose, parts.send, parts.sendMenu})
    button->setFocusPolicy(Qt::NoFocus);
  input->addWidget(parts.fontBar);
  input->addWidget(inputTop);
  input->addWidget(inputCenter, 1);
  input->addWidget(inputBottom);
  // Only the transcript's holder has a stretch factor, so it takes the height gained when the
  // window grows.
  left->addWidget(show, 1);
  left->addWidget(parts.recordBar);
  left->addWidget(line(parts.area, "line", Qt::Horizontal));
  left->addWidget(inputArea);
  return parts;
}

// Fills the given page, which must not have a layout yet. Its transcript is separate from the one
// in leftArea, with its own queue and page.
HistoryPage historyPage(QWidget* page) {
  HistoryPage parts{};
  auto* column = vbox(page);
  QWidget* header = widget(page, "widget_3");
  header->setFixedHeight(30);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(6, 0, 8, 0);
  auto* title = new QLabel(QStringLiteral("消息记录"), header);
  title->setObjectName(QStringLiteral("label"));
  title->setStyleSheet(QStringLiteral("color:#333333;"));
  parts.close = pictureButton(header, "btn_chatLogClose", {0, 0, 10, 9});
  headerRow->addWidget(title);
  headerRow->addStretch();
  headerRow->addWidget(parts.close);
  QWidget* holder = widget(page, "widget_5");
  parts.transcript = ChatTranscript::make(holder);
  parts.transcript->widget()->setObjectName(QStringLiteral("webView_chatLog"));
  vbox(holder)->addWidget(parts.transcript->widget());
  QWidget* bar = widget(page, "widget_4");
  bar->setFixedHeight(40);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 0, 6, 0);
  row->setSpacing(4);
  parts.first = pagerButton(bar, "btn_chatLog_first");
  parts.previous = pagerButton(bar, "btn_chatLog_prev");
  auto* at = new QLabel(QStringLiteral("第"), bar);
  at->setObjectName(QStringLiteral("label_2"));
  parts.spinBox = new QSpinBox(bar);
  parts.spinBox->setObjectName(QStringLiteral("spinBox"));
  parts.spinBox->setFixedWidth(52);
  // Zero has to be allowed, to go with the total of 0 pages shown before any history is known.
  parts.spinBox->setRange(0, INT_MAX);  // it shows the page; editing it turns none
  parts.total = new QLabel(QStringLiteral("页/共0页"), bar);
  parts.total->setObjectName(QStringLiteral("label_totalPage"));
  parts.total->setMinimumWidth(80);
  parts.next = pagerButton(bar, "btn_chatLog_next");
  parts.last = pagerButton(bar, "btn_chatLog_last");
  row->addStretch();
  // The labels stand around the spin box so that the row reads as one phrase, "第 n 页/共0页".
  for (QWidget* w : std::initializer_list<QWidget*>{parts.first, parts.previous, at, parts.spinBox, parts.total,
                                                    parts.next, parts.last})
    row->addWidget(w);
  row->addStretch();
  column->addWidget(header);
  column->addWidget(holder, 1);
  column->addWidget(bar);
  return parts;
}

// The two actions belong to the menu and are not in an exclusive group, so Qt does not keep them
// apart. The caller must pass a triggered action to chooseSendKey to keep exactly one mark.
SendKeys addSendKeys(QMenu* menu) {
  SendKeys keys{menu->addAction(QStringLiteral("按Enter键发送消息")),
                menu->addAction(QStringLiteral("按Ctrl+Enter键发送消息"))};
  keys.enter->setCheckable(true);
  keys.ctrlEnter->setCheckable(true);
  keys.enter->setChecked(true);
  return keys;
}

void chooseSendKey(const SendKeys& keys, QAction* chosen) {
  if (chosen != keys.enter && chosen != keys.ctrlEnter) return;
  // Both marks are written, even if the choice is unchanged. Clicking the marked Enter action
  // makes Qt clear its mark first; here it is set again, where otherwise neither action would be
  // marked.
  keys.enter->setChecked(chosen == keys.enter);
  keys.ctrlEnter->setChecked(chosen == keys.ctrlEnter);
}

// The event type is tested first, since the cast is valid only for key events. With the Enter
// action marked, plain Return gives true and Ctrl+Return false; with the other action marked it is
// the reverse.
bool isSendKey(const SendKeys& keys, const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  return (key->modifiers() == Qt::ControlModifier ? keys.ctrlEnter : keys.enter)->isChecked();
}

namespace {

// Returns a reference to the one stored function, so that setPictureAsker can assign to it. The
// default is put in on first use and blocks until its dialog closes; a cancelled dialog gives an
// empty string.
PictureAsker& pictureAsker() {
  static PictureAsker asker = [](QWidget* parent) {
    // Frees the dialog on return; with the parent alone as owner, one more dialog would stay in
    // memory after each question.
    std::unique_ptr<QFileDialog> dialog(pictureDialog(parent));
    return dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty() ? dialog->selectedFiles().first()
                                                                                     : QString();
  };
  return asker;
}

}  // namespace

// Returns the dialog configured but not opened. The first filter covers all four endings together,
// and the ExistingFile mode limits the choice to a single file that exists.
QFileDialog* pictureDialog(QWidget* parent) {
  auto* dialog = new QFileDialog(
      parent, QStringLiteral("选择要发送的图片"), CommonFun::userPicturesFolder(),
      QStringLiteral("图片 (*.png *.bmp *.jpg *.jpeg);;PNG (*.png);;BMP (*.bmp);;JPG (*.jpg);;JPEG (*.jpeg)"));
  dialog->setObjectName(QStringLiteral("pictureDialog"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  return dialog;
}

QString askPicture(QWidget* parent) { return pictureAsker()(parent); }

// Holds for every later askPicture, whichever window asks.
void setPictureAsker(PictureAsker asker) { pictureAsker() = std::move(asker); }

void present(QWidget* window, bool show) {
  if (show) {
    window->activateWindow();
    // Also brings back a minimised window, and takes a maximised one to its normal size.
    window->showNormal();
  } else {
    window->hide();
  }
}

// Picks a free name but does not create the file. The time is joined to the folder without a
// separator, so the folder must end in one.
QString screenshotPath(const QString& folder) {
  QString base = folder;
  base.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString stem = base + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  QString path = stem + QStringLiteral(".jpg");
  // Two shots within the same millisecond would share a name: when stem.jpg exists, stem_1.jpg is
  // tried, then stem_2.jpg, until one is free.
  for (int n = 1; QFileInfo::exists(path); ++n) path = QStringLiteral("%1_%2.jpg").arg(stem).arg(n);
  return path;
}

void startScreenshot(QWidget* window, const QString& path, ChatComposer& composer) {
  fullScreenLabel* tool = fullScreenLabel::instance();
  // The tool is a shared instance, so the window and path are set anew before every start.
  tool->setShotPixmap(window, path);
  tool->beginShotPixmap();
  // Where the screen cannot be grabbed nothing opened.
  if (tool->isVisible()) composer.focusInputWhenHidden(tool);
}

void refuseEmpty(QWidget* window) {
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("提示"), QStringLiteral("发送内容不能为空！"),
                              QMessageBox::Ok, window);
  // Since open returns at once, nobody is left to delete the box; it deletes itself when closed.
  // Until then it blocks input to its window.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace chat_window
