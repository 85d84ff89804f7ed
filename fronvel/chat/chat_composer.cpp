#include "fronvel/chat/chat_composer.h"

#include "gearbin/common_fun.h"
#include "kitvel/chat_emoticons.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/rich_text_edit_ex.h"
#include "service_records/user_info_datas_def.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>

namespace {

// The token of an emoticon picture's name (":/exp/Resources/exp/NN.gif", "qrc" before it as the
// layout may write it); empty for any other picture.
QString tokenOf(const QString& pictureName) {
  static const QRegularExpression emoticon(QStringLiteral("\\A(?:qrc)?:/exp/Resources/exp/([0-9]{2})\\.gif\\z"));
  const QRegularExpressionMatch match = emoticon.match(pictureName);
  if (!match.hasMatch()) return QString();
  const QString name = kitvel::emoticonName(match.captured(1).toInt());
  return name.isEmpty() ? QString() : QLatin1Char('[') + name + QLatin1Char(']');
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A dialog opened from the window (the popup's colour dialog from its font row).
bool openedFrom(const QWidget* dialog, const QObject* window) {
  for (const QWidget* w = dialog->parentWidget(); w != nullptr; w = w->parentWidget())
    if (w == window) return true;
  return false;
}

}  // namespace

QString messageTextOf(const QTextDocument& document) {
  QString out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) out += QLatin1Char('\n');
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isImageFormat()) {
        out += fragment.text();
        continue;
      }
      // Neighbouring pictures of one name share a fragment: one token per picture.
      const QString token = tokenOf(format.toImageFormat().name());
      for (int i = 0; i < fragment.length(); ++i) out += token;
    }
  }
  return out;
}

ChatComposer::ChatComposer(RichTextEditEx* input, QObject* parent) : QObject(parent), input_(input) {
  format_.setFont(QFont(QStringLiteral("宋体")));
  format_.setFontPointSize(15);
  format_.setFontWeight(QFont::Normal);
  format_.setFontItalic(false);
  format_.setFontUnderline(false);
  format_.setForeground(QBrush(QColor(0, 0, 0, 255), Qt::SolidPattern));
  apply();
}

ChatComposer::~ChatComposer() { delete popup_; }

template <typename Row>
void ChatComposer::connectFontRow(Row* row, void (ChatComposer::*then)()) {
  const auto each = [&](auto signal, auto slot) {
    connect(row, signal, this, slot);
    if (then != nullptr) connect(row, signal, this, then, Qt::QueuedConnection);
  };
  each(&Row::sig_fontFamilyChanged, &ChatComposer::slot_fontFamilyChanged);
  each(&Row::sig_fontSizeChanged, &ChatComposer::slot_fontSizeChanged);
  each(&Row::sig_fontColorChanged, &ChatComposer::slot_fontColorChanged);
  each(&Row::sig_fontBoldChanged, &ChatComposer::slot_fontBoldChanged);
  each(&Row::sig_fontItalicChanged, &ChatComposer::slot_fontItalicChanged);
  each(&Row::sig_fontUnderlineChanged, &ChatComposer::slot_fontUnderlineChanged);
}

ChatFontAndEmoticons* ChatComposer::madePopup() {
  if (popup_ != nullptr) return popup_;
  popup_ = new ChatFontAndEmoticons();
  connect(popup_, &ChatFontAndEmoticons::sig_movieGifLabelClicked, this, &ChatComposer::slot_movieGifLabelClicked);
  connectFontRow(popup_, &ChatComposer::closePopupAfterAChoice);
  showFontOnTheRows();
  return popup_;
}

void ChatComposer::showPopup(QPoint global) {
  ChatFontAndEmoticons* popup = madePopup();
  // The window manager keeps a tool window above the window it belongs to.
  if (QWindow* owner = input_->window()->windowHandle()) {
    popup->winId();
    popup->windowHandle()->setTransientParent(owner);
  }
  popup->show();
  popup->setPosition(global);
  popup->show();
  focusInputWhenHidden(popup);
}

void ChatComposer::addFontBar(QAbstractButton* opener, ChatFont* bar) {
  bar_ = bar;
  bar->hide();
  opener->setCheckable(true);
  connect(opener, &QAbstractButton::toggled, this, [this, bar](bool open) {
    bar->setVisible(open);
    focusInput();
  });
  connectFontRow(bar);
  showFontOnTheRows();
}

void ChatComposer::closePopupAfterAChoice() {
  if (popup_ != nullptr && popup_->isVisible()) popup_->hide();
}

void ChatComposer::showFontOnTheRows() {
  QTextCharFormat shown = format_;
  if (shown.fontPointSize() <= 0) shown.clearProperty(QTextFormat::FontPointSize);  // no size the rows offer
  const QFont font = shown.font();
  const QColor colour = format_.foreground().color();
  if (popup_ != nullptr) {
    const QSignalBlocker quiet(popup_);
    popup_->initFont(font, colour);
  }
  if (bar_ != nullptr) {
    const QSignalBlocker quiet(bar_);
    bar_->init(font, colour);
  }
}

// The button that opened a popup took the window's focus when it was clicked, and a window
// manager may give the activation to no window at all when the popup goes.
void ChatComposer::focusInput() {
  input_->window()->activateWindow();
  input_->setFocus(Qt::OtherFocusReason);
}

void ChatComposer::focusInputWhenHidden(QWidget* window) { window->installEventFilter(this); }

bool ChatComposer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    // Still active (the popup hid itself after a pick), or the user clicked into the input's
    // own window: the input's window takes the keyboard. A dialog the popup opened hid it: the
    // keyboard comes back once that dialog goes, whether it gave a choice or not.
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr || active == watched || active == input_->window())
      focusInput();
    else if (openedFrom(active, watched))
      focusInputWhenHidden(active);
    else
      input_->setFocus(Qt::OtherFocusReason);
  }
  return QObject::eventFilter(watched, event);
}

QString ChatComposer::messageText() const {
  const QString text = messageTextOf(*input_->document());
  return text.trimmed().isEmpty() ? QString() : text;
}

ChatContentInfo ChatComposer::sendRecord(const QString& text, const SHOW_USER_INFO& self) const {
  ChatContentInfo info;
  info.content = text;
  info.fontWeight = flag(bold_);
  info.fontStyle = flag(format_.fontItalic());
  info.textDecoration = flag(format_.fontUnderline());
  info.color = format_.foreground().color().name();
  info.fontFamily = format_.fontFamily().isEmpty() ? QStringLiteral("微软雅黑") : format_.fontFamily();
  const int points = int(format_.fontPointSize());
  info.fontSize = QString::number(points == 0 ? 12 : points);
  info.nickname = self.nickName;
  info.vipLevel = QString::number(self.vipLevel);
  info.gender = QString::number(self.gender);
  info.nmanagelel = QString::number(self.manageLevel);
  info.noblelel = QString::number(self.nobleLevel);
  const QString second = QString::number(self.goodVyNum);
  info.vyid = CommonFun::isGoodVynum(second) ? second : QString::number(self.vyNum);
  info.chatPersonPic = self.avatar.isEmpty() ? self.headerPicId : self.avatar;
  info.avater = info.chatPersonPic;
  return info;
}

bool ChatComposer::beginSend(const QString& text) {
  if (pending_.contains(text)) return false;
  pending_ << text;
  return true;
}

void ChatComposer::sendEchoed(const QString& text) {
  if (pending_.removeOne(text) && messageText() == text) input_->clear();
}

void ChatComposer::sendFailed(const QString& text) { pending_.removeOne(text); }

void ChatComposer::slot_movieGifLabelClicked(QString gifPath, QString) {
  if (popup_ != nullptr) popup_->hide();
  input_->addAnimation(gifPath);
  // Text typed after a picture would take the picture's format, which names no font.
  input_->setCurrentCharFormat(format_);
}

void ChatComposer::slot_fontFamilyChanged(QFont font) {
  format_.setFontFamily(font.family());
  apply();
}

void ChatComposer::slot_fontSizeChanged(QString size) {
  format_.setFontPointSize(size.toInt());  // not a number: 0, sent as 12
  apply();
}

void ChatComposer::slot_fontColorChanged(QColor color) {
  format_.setForeground(QBrush(color, Qt::SolidPattern));
  apply();
}

void ChatComposer::slot_fontBoldChanged(bool isBold) {
  bold_ = isBold;
  format_.setFontWeight(isBold ? QFont::Bold : QFont::Normal);
  apply();
}

void ChatComposer::slot_fontItalicChanged(bool isItalic) {
  format_.setFontItalic(isItalic);
  apply();
}

void ChatComposer::slot_fontUnderlineChanged(bool isUnderline) {
  format_.setFontUnderline(isUnderline);
  apply();
}

void ChatComposer::apply() {
  QTextCursor cursor = input_->textCursor();
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  cursor.mergeCharFormat(format_);
  input_->mergeCurrentCharFormat(format_);
  input_->setFocus();
  showFontOnTheRows();
}
