/*
 * Provides the channel search box: a line edit with its own context menu beside a picture button.
 * Pressing Return and clicking the button lead to the same method, which trims and percent-encodes
 * the text and emits it as a signal. Blank input is dropped there, so receivers get only
 * non-empty, already encoded text.
 */
#include "harbel/search_widget.h"

#include "harbel/vy_push_button_ex.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QUrl>

namespace harbel {

// Trims before encoding, so " a b " becomes "a%20b" and pure whitespace becomes an empty string,
// which SearchChnInfo() treats as nothing to search. The encoded bytes are plain ASCII, so the
// Latin-1 conversion loses nothing.
QString encodeSearchText(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed())); }

SeachLineEdit::SeachLineEdit(QWidget* parent) : QLineEdit(parent), m_menu(new QMenu(this)) {
  m_cut = m_menu->addAction(QStringLiteral("剪切"), this, &SeachLineEdit::slot_Cut);
  m_copy = m_menu->addAction(QStringLiteral("复制"), this, &SeachLineEdit::slot_Copy);
  m_paste = m_menu->addAction(QStringLiteral("粘贴"), this, &SeachLineEdit::slot_Paste);
  m_menu->addSeparator();
  m_selectAll = m_menu->addAction(QStringLiteral("全选"), this, &SeachLineEdit::slot_GetAll);
  connect(this, &QLineEdit::returnPressed, this, &SeachLineEdit::EnterPress);
}

// Must run before each opening, since selection, clipboard and text change in between. Whitespace
// counts as nothing: selecting only spaces hides both cut and copy.
void SeachLineEdit::updateMenuActions() {
  const bool selection = !selectedText().trimmed().isEmpty();
  m_cut->setVisible(selection);
  m_copy->setVisible(selection);
  m_paste->setVisible(!QApplication::clipboard()->text(QClipboard::Clipboard).trimmed().isEmpty());
  m_selectAll->setVisible(!text().trimmed().isEmpty());
}

void SeachLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  updateMenuActions();
  // Blocks until the menu closes. The base handler is not called, so the standard QLineEdit menu
  // doesn't open as well.
  m_menu->exec(QCursor::pos());
  event->accept();
}

void SeachLineEdit::EnterPress() { emit signal_EnterPress(); }

void SeachLineEdit::slot_Cut() {
  // The copy has to come first, because del() removes the selection it reads.
  QApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
  del();
}

void SeachLineEdit::slot_Copy() { QApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard); }

void SeachLineEdit::slot_Paste() {
  const QString pasted = QApplication::clipboard()->text(QClipboard::Clipboard);
  // Trimming serves only the test; the text goes in with its outer spaces and replaces any
  // selection.
  if (!pasted.trimmed().isEmpty()) insert(pasted);
}

void SeachLineEdit::slot_GetAll() { selectAll(); }

SearchWidget::SearchWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  setObjectName(QStringLiteral("SearchWidgetClass"));
  setWindowTitle(QStringLiteral("SearchWidget"));
  resize(271, 36);
  auto* outer = new QHBoxLayout(this);
  outer->setSpacing(6);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* skin = new QWidget(this);
  skin->setObjectName(QStringLiteral("skinWid"));
  // Lets the :hover rule below take effect when the pointer enters or leaves. The rules select by
  // object name, so the edit and button inside don't inherit the frame.
  skin->setAttribute(Qt::WA_Hover);
  skin->setStyleSheet(
      QStringLiteral("QWidget#skinWid { background: rgba(0,0,0,0); border: 2px solid #ffffff; border-radius: 5px;"
                     " border-style: outset; border-image: url(:/Harbel/box_search_nor); }"
                     "QWidget#skinWid:hover { background: rgba(0,0,0,0); border: 2px solid #ffffff; border-radius: 5px;"
                     " border-style: outset; border-image: url(:/Harbel/box_search_press); }"));
  outer->addWidget(skin);
  auto* inner = new QHBoxLayout(skin);
  inner->setSpacing(6);
  inner->setContentsMargins(1, 4, 4, 4);
  m_searchLineEdit = new SeachLineEdit(skin);
  m_searchLineEdit->setObjectName(QStringLiteral("m_searchLineEdit"));
  QFont font(QStringLiteral("微软雅黑"));
  font.setPointSize(11);
  m_searchLineEdit->setFont(font);
  m_searchLineEdit->setFocusPolicy(Qt::WheelFocus);
  m_searchLineEdit->setStyleSheet(QStringLiteral("background: transparent; border-width: 0px; border-style: outset;"));
  m_searchLineEdit->setPlaceholderText(QStringLiteral("请输入频道名称或频道ID"));
  inner->addWidget(m_searchLineEdit);
  m_searchBtn = new VyPushButtonEx(skin);
  m_searchBtn->setObjectName(QStringLiteral("m_searchBtn"));
  m_searchBtn->setNorPic(QStringLiteral(":/Harbel/Resources/but_search_nor"));
  m_searchBtn->setEntPic(QStringLiteral(":/Harbel/Resources/but_search_hot"));
  m_searchBtn->setPrePic(QStringLiteral(":/Harbel/Resources/but_search_push"));
  inner->addWidget(m_searchBtn);
  connect(m_searchBtn, &QPushButton::clicked, this, &SearchWidget::SearchChnInfo);
  connect(m_searchLineEdit, &SeachLineEdit::signal_EnterPress, this, &SearchWidget::SearchChnInfo);
}

void SearchWidget::SearchChnInfo() {
  const QString encoded = encodeSearchText(m_searchLineEdit->text());
  if (!encoded.isEmpty()) emit SearchSignal(encoded);
}

void SearchWidget::keyPressEvent(QKeyEvent* event) {
  // QLineEdit passes Return on to its parents after emitting returnPressed. Accepting it here
  // stops it from travelling further up; the search itself was already started by that signal.
  if (event->key() == Qt::Key_Return && m_searchLineEdit->hasFocus()) event->accept();
}

}  // namespace harbel
