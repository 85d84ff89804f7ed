/*
 * Builds a popup for a chat window with a font bar on top and an emoticon panel below. The bar,
 * ChatFont, turns picks in its two boxes and clicks on its four buttons into signals.
 * ChatFontAndEmoticons passes these on unchanged, together with the panel's click signal, so an
 * opener can connect to the popup alone. initFont makes the bar show a given font, while
 * setPosition places the popup and takes the focus. Losing the focus to another window hides it
 * again.
 */
#include "kitvel/chat_font_and_emoticons.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "kitvel/chat_emoticons.h"
#include "kitvel/taskbar_entry.h"

namespace {

// The three rules of a font-bar button: plain, hover and pressed pictures, tab-separated.
QString buttonStyleSheet(const QString& name, const QString& normal, const QString& pressed) {
  const QString folder = QStringLiteral(":/chatWindow/Resources/chatWindow/");
  // The name is both the selector and the stem of the hover picture, so the sheet takes effect
  // only on a button whose objectName equals it. For btn_fontBold the hover rule loads
  // btn_fontBold_hover.png.
  return QStringLiteral(
             "QPushButton#%1{border:0px solid;background-image:url(%2%3.png);}\t\t\t"
             "QPushButton#%1:hover{background-image:url(%2%1_hover.png);}\t\t\t"
             "QPushButton#%1:pressed{background-image:url(%2%4.png);}")
      .arg(name, folder, normal, pressed);
}

// A switch that is on swaps its normal and pressed pictures.
QString switchStyleSheet(const QString& name, bool on) {
  // For btn_fontBold switched on, the resting picture is btn_fontBold_pressed.png and the held one
  // btn_fontBold.png; switched off, the two trade places.
  const QString pressed = name + QStringLiteral("_pressed");
  return on ? buttonStyleSheet(name, pressed, name) : buttonStyleSheet(name, name, pressed);
}

// The switches never take the keyboard: the text they style keeps it.
QPushButton* fontButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(24, 24);
  // The button keeps no checked state: ChatFont's flags hold it and the style sheet shows it.
  button->setCheckable(false);
  button->setAutoExclusive(false);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

ChatFont::ChatFont(QWidget* parent)
    : QWidget(parent), m_colorAsker([](QWidget* owner) {
        return QColorDialog::getColor(QColor(), owner, QString(), QColorDialog::ColorDialogOptions());
      }) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ChatFont"));
  resize(474, 26);
  setStyleSheet(QString());
  setWindowTitle(QStringLiteral("字体"));
  auto* layout = new QHBoxLayout(this);
  layout->setObjectName(QStringLiteral("horizontalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);

  m_fontFamily = new QFontComboBox(this);
  m_fontFamily->setObjectName(QStringLiteral("fcb_fontFamily"));
  m_fontFamily->setFixedWidth(120);
  layout->addWidget(m_fontFamily);

  m_fontSize = new QComboBox(this);
  m_fontSize->setObjectName(QStringLiteral("cb_fontSize"));
  m_fontSize->setEditable(false);
  m_fontSize->setMinimumSize(82, 0);
  m_fontSize->setMaximumWidth(150);
  m_fontSize->setFrame(true);
  m_fontSize->setFocusPolicy(Qt::NoFocus);  // picked with the mouse; a family may be typed
  // Adding the first item selects it, but the index signal is not connected yet, so filling the
  // list emits nothing.
  for (int size = 12; size <= 25; ++size) m_fontSize->addItem(QString::number(size));
  m_fontSize->setStyleSheet(
      QStringLiteral("QComboBox{border:1px solid #c1bdbd;border-radius:2px;min-width:80px;}"
                     "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;top:8px;right:5px;"
                     "border:none;}"
                     "QComboBox::drop-down:hover{subcontrol-origin:padding;subcontrol-position:top right;top:8px;"
                     "right:5px;border:none;}"));
  layout->addWidget(m_fontSize);
  layout->addItem(new QSpacerItem(225, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  m_fontColor = fontButton(this, "btn_fontColor");
  m_fontBold = fontButton(this, "btn_fontBold");
  m_fontItalic = fontButton(this, "btn_fontItalic");
  m_fontUnderline = fontButton(this, "btn_fontUnderline");
  m_fontUnderline->setChecked(false);
  for (QPushButton* button : {m_fontColor, m_fontBold, m_fontItalic, m_fontUnderline}) layout->addWidget(button);

  connect(m_fontColor, &QPushButton::clicked, this, &ChatFont::slot_fontColorClicked);
  connect(m_fontBold, &QPushButton::clicked, this, &ChatFont::slot_fontBoldClicked);
  connect(m_fontItalic, &QPushButton::clicked, this, &ChatFont::slot_fontItalicClicked);
  connect(m_fontUnderline, &QPushButton::clicked, this, &ChatFont::slot_fontUnderlineClicked);
  connect(m_fontFamily, &QFontComboBox::currentFontChanged, this, &ChatFont::slot_fontFamilyChanged);
  connect(m_fontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int index) { slot_fontSizeChanged(m_fontSize->itemText(index)); });

  setBtnFontColorStyleSheet();
  // Selects index 8, since the list starts at 12. The slot already runs here, though nobody
  // outside can be connected to the new object yet.
  m_fontSize->setCurrentText(QStringLiteral("20"));
  setBtnFontBoldStyleSheet(false);
  setBtnFontItalicStyleSheet(false);
  setBtnFontUnderlineStyelSheet(false);
}

// Shows the given font in the bar. A changed family or size goes through the connected slots and
// is emitted like a user's pick, whereas the three switches are set without a signal. The size
// list is not editable, so only a listed text is selected: 14 points picks index 2, while 30, or
// the -1 of a font sized in pixels, leaves the old selection.
void ChatFont::init(QFont font, QColor) {
  m_fontFamily->setCurrentFont(font);
  // Called here as well because the box sends no change signal when the family is already the
  // current one.
  showFamilyFromItsStart();
  m_fontSize->setCurrentText(QStringLiteral("%1").arg(font.pointSize()));
  setBtnFontColorStyleSheet();
  m_isBold = font.bold();
  m_isItalic = font.italic();
  m_isUnderline = font.underline();
  setBtnFontBoldStyleSheet(m_isBold);
  setBtnFontItalicStyleSheet(m_isItalic);
  setBtnFontUnderlineStyelSheet(m_isUnderline);
}

void ChatFont::setColorAsker(ColorAsker asker) { m_colorAsker = std::move(asker); }

void ChatFont::slot_fontFamilyChanged(QFont f) {
  showFamilyFromItsStart();
  emit sig_fontFamilyChanged(f);
}

// The box takes the name's width (the bar's spacer gives way), within bounds, and shows it from
// its start rather than scrolled to its end.
void ChatFont::showFamilyFromItsStart() {
  QLineEdit* shown = m_fontFamily->lineEdit();
  if (!shown) return;
  constexpr int kArrowAndFrame = 40;
  const int name = shown->fontMetrics().horizontalAdvance(m_fontFamily->currentText());
  // A name 150 pixels wide gives a box of 190; one of 60 would give 100 and is raised to 120, one
  // of 300 is held at 240.
  m_fontFamily->setFixedWidth(qBound(120, name + kArrowAndFrame, 240));
  shown->setCursorPosition(0);
}

void ChatFont::slot_fontSizeChanged(QString size) { emit sig_fontSizeChanged(size); }

void ChatFont::slot_fontColorClicked() {
  // The default dialog returns an invalid colour when cancelled, and then no signal goes out.
  const QColor color = m_colorAsker(this);
  if (color.isValid()) emit sig_fontColorChanged(color);
}

// The flag is the switch's only state: it is flipped, shown and then emitted, so receivers get the
// new value. The italic and underline slots follow the same order.
void ChatFont::slot_fontBoldClicked() {
  m_isBold = !m_isBold;
  setBtnFontBoldStyleSheet(m_isBold);
  emit sig_fontBoldChanged(m_isBold);
}

void ChatFont::slot_fontItalicClicked() {
  m_isItalic = !m_isItalic;
  setBtnFontItalicStyleSheet(m_isItalic);
  emit sig_fontItalicChanged(m_isItalic);
}

void ChatFont::slot_fontUnderlineClicked() {
  m_isUnderline = !m_isUnderline;
  setBtnFontUnderlineStyelSheet(m_isUnderline);
  emit sig_fontUnderlineChanged(m_isUnderline);
}

void ChatFont::setBtnFontBoldStyleSheet(bool on) {
  m_fontBold->setStyleSheet(switchStyleSheet(QStringLiteral("btn_fontBold"), on));
}

void ChatFont::setBtnFontItalicStyleSheet(bool on) {
  m_fontItalic->setStyleSheet(switchStyleSheet(QStringLiteral("btn_fontItalic"), on));
}

void ChatFont::setBtnFontUnderlineStyelSheet(bool on) {
  m_fontUnderline->setStyleSheet(switchStyleSheet(QStringLiteral("btn_fontUnderline"), on));
}

void ChatFont::setBtnFontColorStyleSheet() {
  m_fontColor->setStyleSheet(switchStyleSheet(QStringLiteral("btn_fontColor"), false));
}

ChatFontAndEmoticons::ChatFontAndEmoticons(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ChatFontAndEmoticons"));
  resize(474, 249);
  setFocusPolicy(Qt::ClickFocus);
  setStyleSheet(QString());
  setWindowTitle(QStringLiteral("表情"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(1, 1, 1, 1);
  m_chatFont = new ChatFont(this);
  m_chatFont->setObjectName(QStringLiteral("wdg_chatFont"));
  m_chatFont->setMinimumSize(0, 26);
  m_chatFont->setMaximumSize(QWIDGETSIZE_MAX, 26);
  layout->addWidget(m_chatFont);
  m_chatEmoticons = new ChatEmoticons(this);
  m_chatEmoticons->setObjectName(QStringLiteral("wdg_chatEmoticons"));
  m_chatEmoticons->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
  layout->addWidget(m_chatEmoticons);

  // A tool window of the chat window it opens from (the opener names that window), without a
  // taskbar entry of its own.
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  kitvel::keepOffTheTaskbar(this);
  // Replaces the click-only policy set above, so Tab can bring the focus here too.
  setFocusPolicy(Qt::StrongFocus);
  connectSignals();
}

void ChatFontAndEmoticons::connectSignals() {
  connect(m_chatEmoticons, &ChatEmoticons::sig_movieGifLabelClicked, this,
          &ChatFontAndEmoticons::sig_movieGifLabelClicked);
  connect(m_chatFont, &ChatFont::sig_fontFamilyChanged, this, &ChatFontAndEmoticons::sig_fontFamilyChanged);
  connect(m_chatFont, &ChatFont::sig_fontSizeChanged, this, &ChatFontAndEmoticons::sig_fontSizeChanged);
  connect(m_chatFont, &ChatFont::sig_fontColorChanged, this, &ChatFontAndEmoticons::sig_fontColorChanged);
  connect(m_chatFont, &ChatFont::sig_fontBoldChanged, this, &ChatFontAndEmoticons::sig_fontBoldChanged);
  connect(m_chatFont, &ChatFont::sig_fontItalicChanged, this, &ChatFontAndEmoticons::sig_fontItalicChanged);
  connect(m_chatFont, &ChatFont::sig_fontUnderlineChanged, this, &ChatFontAndEmoticons::sig_fontUnderlineChanged);
}

// Above the point, moved left or down as far as it takes to stay whole on the point's screen:
// the room's face button sits near its window's right edge, and the font bar's switches at the
// popup's right end were cut off there.
void ChatFontAndEmoticons::setPosition(QPoint p) {
  // The point is where the popup's bottom-left corner should go. QRect's right and bottom are the
  // last pixels inside, hence the + 1. On a 1920 by 1080 area at the origin, a 474 by 249 popup
  // asked for at (1700, 900) starts at (1700, 651) and is moved to x 1446. The outer qMax lets the
  // left and top edges win if the popup is larger than the area. A point on no screen is used
  // unclamped.
  QPoint at(p.x(), p.y() - height());
  if (const QScreen* screen = QGuiApplication::screenAt(p)) {
    const QRect area = screen->availableGeometry();
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - height())));
  }
  move(at);
  // focusOutEvent can hide the popup only if the popup held the focus first.
  setFocus();
}

QString ChatFontAndEmoticons::getInfoExByGifName(QString gifName) {
  return m_chatEmoticons->getInfoExByGifName(std::move(gifName));
}

QString ChatFontAndEmoticons::getGifPathByInfoEx(QString infoEx) {
  return m_chatEmoticons->getGifPathByInfoEx(std::move(infoEx));
}

void ChatFontAndEmoticons::initFont(QFont font, QColor color) { m_chatFont->init(std::move(font), std::move(color)); }

void ChatFontAndEmoticons::focusOutEvent(QFocusEvent*) {
  // The focus moving to one of our own children (the family box) leaves this window active.
  const QWidget* active = QApplication::activeWindow();
  // Both children sit inside this popup, so their window() is the popup itself. While it is still
  // the active window the focus is taken back; with another window active, or none, the popup
  // hides.
  if (active && (m_chatEmoticons->window() == active || m_chatFont->window() == active)) {
    setFocus();
    return;
  }
  hide();
}

void ChatFontAndEmoticons::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255));
  painter.drawRect(0, 0, width(), height());
  painter.setBrush(QColor(196, 236, 255));
  // The band is as high as the font bar, whose height the constructor fixes at 26.
  painter.drawRect(0, 0, width(), 26);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::gray, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  // The two-pixel pen is centred on the widget's edge, so about half of it falls inside, where the
  // layout's one-pixel margins keep the children from covering it.
  painter.drawRect(0, 0, width(), height());
}
