#include "glimra/friend_tips.h"

#include "glimra/glimra_calls.h"
#include "glimra/top_tittle.h"
#include "glimra_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString shownName(const Vy_FriendBaseInfoData& info) {
  const QString name = info.remark.isEmpty() ? info.nickName : info.remark;
  return QStringLiteral("%1（%2）").arg(name).arg(info.userId);
}

QString recorded(const char* what, const Vy_FriendBaseInfoData& info) {
  return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(info.userId);
}

}  // namespace

FriendTipWidget::FriendTipWidget(const QString& objectName, const QString& title, bool deleteOnClose, QWidget* parent)
    : QWidget(parent) {
  glimra::frame(this, objectName, deleteOnClose);
  setWindowTitle(title);
  resize(300, 170);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  auto* bar = new TopTittle(this);
  bar->setFixedHeight(30);
  bar->setTitle(title);
  connect(bar, &TopTittle::sig_close, this, &QWidget::close);
  layout->addWidget(bar);
  name_ = new QLabel(this);
  message_ = new QLabel(this);
  for (QLabel* label : {name_, message_}) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setContentsMargins(12, 4, 12, 0);
    layout->addWidget(label);
  }
  name_->setObjectName(QStringLiteral("nameLabel"));
  name_->setStyleSheet(QStringLiteral("font-size:13px;color:#1c1c1c;"));
  message_->setObjectName(QStringLiteral("messageLabel"));
  layout->addStretch();
  buttons_ = new QHBoxLayout();
  buttons_->setContentsMargins(12, 0, 12, 0);
  buttons_->addStretch();
  layout->addLayout(buttons_);
}

void FriendTipWidget::setFriend(const Vy_FriendBaseInfoData& friendInfo) {
  friend_ = friendInfo;
  name_->setText(shownName(friendInfo));
}

void FriendTipWidget::setMessage(const QString& text) { message_->setText(text); }

QLineEdit* FriendTipWidget::addInput(const QString& objectName) {
  auto* input = new QLineEdit(this);
  input->setObjectName(objectName);
  input->setMaxLength(100);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(12, 0, 12, 0);
  row->addWidget(input);
  // Below the texts, above the stretch and the buttons.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertLayout(layout->count() - 2, row);
  return input;
}

QPushButton* FriendTipWidget::addButton(const QString& objectName, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(objectName);
  buttons_->addWidget(button);
  return button;
}

AllowFriendTipWidget::AllowFriendTipWidget(QWidget* parent)
    : FriendTipWidget(QStringLiteral("AllowFriendTipWidget"), QStringLiteral("好友验证"), true, parent) {
  setMessage(QStringLiteral("通过了你的好友请求。"));
  connect(addButton(QStringLiteral("startChatButton"), QStringLiteral("发起会话")), &QPushButton::clicked, this,
          [this] {
            emit sig_startChat(friend_.userId);
            close();
          });
  connect(addButton(QStringLiteral("okButton"), QStringLiteral("确定")), &QPushButton::clicked, this, &QWidget::close);
}

void AllowFriendTipWidget::setFriendInfo(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(recorded("AllowFriendTipWidget::setFriendInfo", friendInfo));
  setFriend(friendInfo);
}

void AllowFriendTipWidget::setTipText(const QString& text) {
  GlimraCalls::record(QStringLiteral("AllowFriendTipWidget::setTipText ") + text);
  setMessage(text);
}

RejectFriendTipWidget::RejectFriendTipWidget(QWidget* parent)
    : FriendTipWidget(QStringLiteral("RejectFriendTipWidget"), QStringLiteral("好友验证"), true, parent) {
  setMessage(QStringLiteral("拒绝了你的好友请求。"));
  connect(addButton(QStringLiteral("okButton"), QStringLiteral("确定")), &QPushButton::clicked, this, &QWidget::close);
}

void RejectFriendTipWidget::setFriendInfo(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(recorded("RejectFriendTipWidget::setFriendInfo", friendInfo));
  setFriend(friendInfo);
}

VerifyWaitWidget::VerifyWaitWidget(QWidget* parent)
    : FriendTipWidget(QStringLiteral("VerifyWaitWidget"), QStringLiteral("好友验证"), true, parent) {
  setMessage(QStringLiteral("你的好友请求已发出，请等待对方验证。"));
  connect(addButton(QStringLiteral("okButton"), QStringLiteral("确定")), &QPushButton::clicked, this, &QWidget::close);
}

void VerifyWaitWidget::setFriendInfo(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(recorded("VerifyWaitWidget::setFriendInfo", friendInfo));
  setFriend(friendInfo);
}

VeryFriendIdTipWidget::VeryFriendIdTipWidget(QWidget* parent)
    : FriendTipWidget(QStringLiteral("VeryFriendIdTipWidget"), QStringLiteral("好友验证"), true, parent) {
  setMessage(QStringLiteral("对方需要验证你的身份，请输入验证信息："));
  input_ = addInput(QStringLiteral("verifyEdit"));
  connect(addButton(QStringLiteral("sendButton"), QStringLiteral("发送")), &QPushButton::clicked, this, [this] {
    emit sig_veryfyAnswer(input_->text(), friend_);
    close();
  });
  connect(addButton(QStringLiteral("cancelButton"), QStringLiteral("取消")), &QPushButton::clicked, this,
          &QWidget::close);
}

void VeryFriendIdTipWidget::setFriendInfo(const Vy_FriendBaseInfoData& friendInfo) {
  GlimraCalls::record(recorded("VeryFriendIdTipWidget::setFriendInfo", friendInfo));
  setFriend(friendInfo);
}

AnswerFriendQuestionTipWidget::AnswerFriendQuestionTipWidget(QWidget* parent)
    : FriendTipWidget(QStringLiteral("AnswerFriendQuestionTipWidget"), QStringLiteral("好友验证"), false, parent) {
  input_ = addInput(QStringLiteral("answerEdit"));
  result_ = new QLabel(QStringLiteral("回答错误，请重新回答。"), this);
  result_->setObjectName(QStringLiteral("resultLabel"));
  result_->setStyleSheet(QStringLiteral("color:#e0524d;"));
  result_->setContentsMargins(12, 0, 12, 0);
  result_->hide();
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(layout->count() - 2, result_);
  connect(addButton(QStringLiteral("okButton"), QStringLiteral("确定")), &QPushButton::clicked, this, [this] {
    emit sig_answerFinish(questionType_, input_->text(), friend_);
    hide();
  });
}

void AnswerFriendQuestionTipWidget::setFriendInfo(const Vy_FriendBaseInfoData& friendInfo, int questionType) {
  GlimraCalls::record(recorded("AnswerFriendQuestionTipWidget::setFriendInfo", friendInfo) +
                      QStringLiteral(" %1").arg(questionType));
  setFriend(friendInfo);
  questionType_ = questionType;
  setMessage(QStringLiteral("请回答对方设置的验证问题（第%1题）：").arg(questionType));
}

void AnswerFriendQuestionTipWidget::hideAnswerResult() {
  GlimraCalls::record(QStringLiteral("AnswerFriendQuestionTipWidget::hideAnswerResult"));
  result_->hide();
}

void AnswerFriendQuestionTipWidget::showAnswerResult() {
  GlimraCalls::record(QStringLiteral("AnswerFriendQuestionTipWidget::showAnswerResult"));
  result_->show();
}

VeryfyReplyTipWidget::VeryfyReplyTipWidget(QWidget* parent)
    : FriendTipWidget(QStringLiteral("VeryfyReplyTipWidget"), QStringLiteral("好友请求"), true, parent) {
  reason_ = addInput(QStringLiteral("reasonEdit"));
  reason_->setPlaceholderText(QStringLiteral("拒绝理由（可不填）"));
  connect(addButton(QStringLiteral("agreeButton"), QStringLiteral("同意")), &QPushButton::clicked, this, [this] {
    emit sig_veryfyIdentifyReply(1, QString(), friend_.userId);
    close();
  });
  connect(addButton(QStringLiteral("refuseButton"), QStringLiteral("拒绝")), &QPushButton::clicked, this, [this] {
    emit sig_veryfyIdentifyReply(0, reason_->text(), friend_.userId);
    close();
  });
}

void VeryfyReplyTipWidget::setFriendInfo(const Vy_FriendBaseInfoData& friendInfo, const QString& text) {
  GlimraCalls::record(recorded("VeryfyReplyTipWidget::setFriendInfo", friendInfo) + QLatin1Char(' ') + text);
  setFriend(friendInfo);
  setMessage(QStringLiteral("请求添加你为好友，验证信息：\n") + text);
}
