/*
 * Shows one user's record in a popup: head picture and name on top, a form of captions and values
 * below. showUser throws away the previous rows and adds new ones through addField, which leaves
 * out empty values, so the card's height follows the data. userId_ keeps whose card it is, so a
 * picture that showHead receives later is matched to the user on show. field reads a value back by
 * its caption, through the object names addField gives.
 */
#include "member_card.h"

#include "gearbin/common_fun.h"
#include "member_row_delegate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kHead = 64;

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  // QLabel guesses the format by default and would render a nickname containing HTML tags as rich
  // text; plain text shows it as typed.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  label->setText(text);
  return label;
}

QString genderOf(int gender) { return gender == GenderMale ? QStringLiteral("男") : QStringLiteral("女"); }

}  // namespace

MemberCard::MemberCard(QWidget* parent) : RoomPopup(QStringLiteral("用户资料"), parent) {
  setObjectName(QStringLiteral("userCard"));
  // setStyleSheet replaces the whole sheet, so the rules already set are put in front to keep
  // them.
  setStyleSheet(styleSheet() + QStringLiteral("#userCard QLabel{color:#1f2d3d;font-size:13px;}"
                                              "#userCard QLabel#lbl_cardName{font-size:17px;font-weight:bold;}"));
  setFixedWidth(320);
  head_ = new QLabel(this);
  head_->setTextFormat(Qt::PlainText);
  head_->setObjectName(QStringLiteral("lbl_cardHead"));
  head_->setFixedSize(kHead, kHead);
  name_ = plainLabel(QString(), this);
  name_->setObjectName(QStringLiteral("lbl_cardName"));
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(head_);
  top->addWidget(name_, 1);
  fields_ = new QFormLayout;
  fields_->setLabelAlignment(Qt::AlignRight);
  fields_->setHorizontalSpacing(10);
  fields_->setVerticalSpacing(4);
  body()->setContentsMargins(16, 16, 16, 16);
  body()->addLayout(top);
  body()->addSpacing(8);
  body()->addLayout(fields_);
  body()->addStretch(1);
}

void MemberCard::addField(const QString& caption, const QString& value) {
  // Callers pass an empty string to leave a row out; a value of blanks only counts as empty too.
  if (value.trimmed().isEmpty()) return;
  auto* shown = plainLabel(value, this);
  // field finds the value by this name, so each caption may be used for one row only.
  shown->setObjectName(QStringLiteral("lbl_card_") + caption);
  QLabel* title = plainLabel(caption, this);
  title->setStyleSheet(QStringLiteral("color:#7a8699;"));
  fields_->addRow(title, shown);
}

void MemberCard::showUser(const SHOW_USER_INFO& user) {
  userId_ = user.userId;
  name_->setText(user.nickName.isEmpty() ? QString::number(user.vyNum) : user.nickName);
  head_->setPixmap((user.headPixmap.isNull() ? CommonFun::GetUserSysIcon(0) : user.headPixmap)
                       .scaled(kHead, kHead, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  while (fields_->rowCount() > 0) fields_->removeRow(0);
  const QString number = CommonFun::isGoodVynum(QString::number(user.goodVyNum)) ? QString::number(user.goodVyNum)
                                                                                 : QString::number(user.vyNum);
  addField(QStringLiteral("号码"), number);
  // A level of 0 becomes an empty string and so no row, while 12 shows as "12"; the other numeric
  // fields below work the same way.
  addField(QStringLiteral("等级"), user.userLevel > 0 ? QString::number(user.userLevel) : QString());
  addField(QStringLiteral("身份"), MemberRowDelegate::roleTitle(user.manageLevel));
  addField(QStringLiteral("VIP"), user.vipLevel > 0 ? QString::number(user.vipLevel) : QString());
  addField(QStringLiteral("贵族"), user.nobleLevel > 0 ? QString::number(user.nobleLevel) : QString());
  addField(QStringLiteral("签名"), user.sign);
  addField(QStringLiteral("性别"), genderOf(user.gender));
  addField(QStringLiteral("年龄"), user.age > 0 ? QString::number(user.age) : QString());
  addField(QStringLiteral("生日"), user.birthday);
  // With one name missing the join leaves a blank at one end, and with both missing a lone blank;
  // trimming removes either, and in the second case the row is dropped.
  addField(QStringLiteral("所在地"), QStringList{user.provinceName, user.cityName}.join(QLatin1Char(' ')).trimmed());
  addField(QStringLiteral("职业"), user.profession);
  addField(QStringLiteral("情感"), user.emotion);
  addField(QStringLiteral("爱好"), user.preferred);
  addField(QStringLiteral("说明"), user.explain);
  // Done after the last row, since the number of rows and the wrapped texts decide the height; the
  // width stays at 320.
  adjustSize();
}

void MemberCard::showHead(const QPixmap& picture, quint64 userId) {
  // A picture for a user shown earlier is dropped, and a null one leaves the present picture in
  // place.
  if (userId != userId_ || picture.isNull()) return;
  head_->setPixmap(picture.scaled(kHead, kHead, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString MemberCard::field(const QString& caption) const {
  // The name stands outside the form under an object name of its own, so the search by caption
  // below would not find it.
  if (caption == QStringLiteral("昵称")) return name_->text();
  // Removing a form row deletes its labels, so a value of the user shown before cannot turn up
  // here; a row left out reads as an empty string.
  const auto* shown = findChild<QLabel*>(QStringLiteral("lbl_card_") + caption);
  return shown != nullptr ? shown->text() : QString();
}
