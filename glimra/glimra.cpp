#include "glimra/centred_box.h"
#include "glimra/close_vy_hint.h"
#include "glimra/glimra_calls.h"
#include "glimra/prompt_widget.h"
#include "glimra/q_create_chanel.h"
#include "glimra/vy_ini.h"
#include "glimra_frame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QStringList& calls() {
  static QStringList lines;
  return lines;
}

}  // namespace

namespace glimra {

void frame(QWidget* window, const QString& objectName, bool deleteOnClose) {
  window->setObjectName(objectName);
  window->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  window->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
  window->setStyleSheet(QStringLiteral("QWidget#%1{background:white;border:1px solid #9cc9e8;}"
                                       "QLabel#title{background:#37a0e8;color:white;padding:6px;}")
                            .arg(objectName));
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("title"));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* messageLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setContentsMargins(12, 8, 12, 8);
  return label;
}

void addCentredButtons(QBoxLayout* layout, std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout();
  row->addStretch();
  for (QWidget* button : buttons) row->addWidget(button);
  row->addStretch();
  layout->addLayout(row);
}

}  // namespace glimra

void GlimraCalls::record(const QString& line) { calls().append(line); }

QStringList GlimraCalls::take() {
  QStringList taken;
  taken.swap(calls());
  return taken;
}

std::unique_ptr<QSettings> glimra::vyIni() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vy"),
                                     QStringLiteral("vy"));
}

PromptWidget::PromptWidget(QWidget* parent) : QWidget(parent) {
  glimra::frame(this, QStringLiteral("PromptWidget"));
  resize(300, 150);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  title_ = glimra::titleLabel(QString(), this);
  content_ = glimra::messageLabel(this);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  layout->addWidget(title_);
  layout->addWidget(content_, 1);
  glimra::addCentredButtons(layout, {ok});
}

PromptWidget* PromptWidget::showPrompt(const QString& text, QWidget* over) {
  auto* box = new PromptWidget(nullptr);
  box->setTitle(QStringLiteral("提示"));
  box->setPromptContent(text);
  box->showOver(over);
  return box;
}

void PromptWidget::showOver(QWidget* over) { glimra::showCentredOn(this, over); }

void PromptWidget::setTitle(const QString& title) {
  GlimraCalls::record(QStringLiteral("PromptWidget::setTitle ") + title);
  title_->setText(title);
  setWindowTitle(title);
}

void PromptWidget::setPromptContent(const QString& content) {
  GlimraCalls::record(QStringLiteral("PromptWidget::setPromptContent ") + content);
  content_->setText(content);
}

QString PromptWidget::title() const { return title_->text(); }

QString PromptWidget::promptContent() const { return content_->text(); }

CloseVyHint::CloseVyHint(QWidget* parent) : QWidget(parent) {
  // Its caller owns it and shows it again.
  glimra::frame(this, QStringLiteral("CloseVyHint"), false);
  resize(300, 170);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  layout->addWidget(glimra::titleLabel(QStringLiteral("提示"), this));
  minimise_ = new QRadioButton(QStringLiteral("最小化到系统托盘"), this);
  quit_ = new QRadioButton(QStringLiteral("退出程序"), this);
  noHint_ = new QCheckBox(QStringLiteral("不再提示"), this);
  minimise_->setChecked(true);
  for (QWidget* choice :
       {static_cast<QWidget*>(minimise_), static_cast<QWidget*>(quit_), static_cast<QWidget*>(noHint_)})
    layout->addWidget(choice);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
  connect(ok, &QPushButton::clicked, this, &CloseVyHint::accept);
  connect(cancelButton, &QPushButton::clicked, this, &CloseVyHint::cancel);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
}

void CloseVyHint::choose(bool minimise, bool noHint) {
  (minimise ? minimise_ : quit_)->setChecked(true);
  noHint_->setChecked(noHint);
}

void CloseVyHint::accept() {
  const bool minimise = minimise_->isChecked();
  auto ini = glimra::vyIni();
  ini->setValue(QStringLiteral("closeVy/noHint"), noHint_->isChecked());
  ini->setValue(QStringLiteral("closeVy/minVy"), minimise);
  ini->sync();
  GlimraCalls::record(QStringLiteral("CloseVyHint::sigOk %1").arg(minimise ? 1 : 2));
  emit sigOk(minimise ? 1 : 2);
  hide();
}

void CloseVyHint::cancel() {
  GlimraCalls::record(QStringLiteral("CloseVyHint::sigCancle"));
  emit sigCancle();
  hide();
}

QCreateChanel::QCreateChanel(QWidget* parent) : QWidget(parent) {
  glimra::frame(this, QStringLiteral("QCreateChanel"));
  resize(300, 120);
  GlimraCalls::record(QStringLiteral("QCreateChanel::QCreateChanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  layout->addWidget(glimra::titleLabel(QStringLiteral("创建频道"), this));
  auto* text = new QLabel(QStringLiteral("创建频道"), this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text, 1);
}
