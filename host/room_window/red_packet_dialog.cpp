/*
 * Collects the total, the number of shares and the wish for a red packet and turns them into a
 * request record. The constructor builds the form and ties its buttons to accept and reject;
 * nothing is sent from here. packet() reads the widgets as they stand at the call, so it belongs
 * after the dialog was accepted and before it is destroyed.
 */
#include "red_packet_dialog.h"

#include "kitvel/taskbar_entry.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr quint32 kLuckRule = 1;  // shares of chance, the service's first rule
constexpr quint32 kSentFromRoom = 1;

// The longest start of the text that fits `bytes` of UTF-8.
QString fitting(const QString& text, int bytes) {
  // Each pass drops one character from the end, both halves of a surrogate pair together. A wish
  // of 100 characters at three bytes each takes 300 bytes, so 15 go and 85 remain, exactly 255
  // bytes.
  QString kept = text;
  while (kept.toUtf8().size() > bytes) kept.chop(kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
  return kept;
}

}  // namespace

RedPacketDialog::RedPacketDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("redPacketDialog"));
  setWindowTitle(QStringLiteral("发红包"));
  // The room window's own dialog, above it, with no taskbar entry of its own.
  kitvel::keepOffTheTaskbar(this);
  money_ = new QDoubleSpinBox(this);
  money_->setObjectName(QStringLiteral("spn_redPacketMoney"));
  // The spin box clamps to this range, so packet() needs no check of its own on the total.
  money_->setRange(1, 100000);
  money_->setDecimals(2);
  money_->setValue(10);
  money_->setSuffix(QStringLiteral(" 元"));
  shares_ = new QSpinBox(this);
  shares_->setObjectName(QStringLiteral("spn_redPacketShares"));
  shares_->setRange(1, 100);
  shares_->setValue(5);
  wish_ = new QLineEdit(this);
  wish_->setObjectName(QStringLiteral("edt_redPacketWish"));
  wish_->setPlaceholderText(QStringLiteral("恭喜发财，大吉大利"));
  // The hint whole, and room for a wish twice as long before it scrolls.
  wish_->setMinimumWidth(2 * wish_->fontMetrics().horizontalAdvance(wish_->placeholderText()));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("塞钱进红包"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btn_sendRedPacket"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("总金额"), money_);
  form->addRow(QStringLiteral("红包个数"), shares_);
  form->addRow(QStringLiteral("祝福语"), wish_);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

SendRedPackInfo RedPacketDialog::packet() const {
  SendRedPackInfo info;
  info.rule_id = kLuckRule;
  info.total_money = money_->value();
  // The range set above starts at 1, so the cast never meets a negative number.
  info.total_num = static_cast<quint32>(shares_->value());
  info.source = kSentFromRoom;
  // An untouched wish sends the greeting shown as the hint. Blanks alone count as a wish and go as
  // typed.
  const QString wish = wish_->text().isEmpty() ? wish_->placeholderText() : wish_->text();
  info.wishing = fitting(wish, kMostWishBytes);
  return info;
}
