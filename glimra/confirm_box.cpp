#include "glimra/confirm_box.h"

#include "glimra/centred_box.h"
#include "glimra/glimra_calls.h"
#include "glimra_frame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmBox::ConfirmBox(QWidget* parent) : QWidget(parent) {
  glimra::frame(this, QStringLiteral("ConfirmBox"));
  resize(360, 160);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  auto* title = glimra::titleLabel(QStringLiteral("提示"), this);
  setWindowTitle(title->text());
  question_ = glimra::messageLabel(this);
  question_->setObjectName(QStringLiteral("question"));
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("confirmButton"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  connect(ok, &QPushButton::clicked, this, &ConfirmBox::accept);
  connect(cancel, &QPushButton::clicked, this, &ConfirmBox::reject);
  layout->addWidget(title);
  layout->addWidget(question_, 1);
  glimra::addCentredButtons(layout, {ok, cancel});
}

ConfirmBox* ConfirmBox::ask(const QString& question, QWidget* over) {
  GlimraCalls::record(QStringLiteral("ConfirmBox::ask ") + question);
  auto* box = new ConfirmBox(nullptr);
  box->question_->setText(question);
  glimra::showCentredOn(box, over);
  return box;
}

QString ConfirmBox::question() const { return question_->text(); }

void ConfirmBox::accept() { answer(true); }

void ConfirmBox::reject() { answer(false); }

void ConfirmBox::answer(bool accepted) {
  if (answered_) return;
  answered_ = true;
  GlimraCalls::record(QStringLiteral("ConfirmBox::sig_answered %1").arg(accepted ? 1 : 0));
  emit sig_answered(accepted);
  close();
}

// Closed by the window manager or with its window: not agreed.
void ConfirmBox::closeEvent(QCloseEvent* event) {
  answer(false);
  QWidget::closeEvent(event);
}
