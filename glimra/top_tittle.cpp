#include "glimra/top_tittle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TopTittle::TopTittle(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  // By class: the window that holds the bar names it as it likes, and the bar's own button
  // keeps its look whatever the window gives its other buttons.
  setStyleSheet(
      QStringLiteral("TopTittle{background:#37a0e8;}"
                     "TopTittle QLabel{color:white;font-size:12px;background:transparent;}"
                     "TopTittle QPushButton#closeButton{border:none;border-image:none;color:white;"
                     "font-size:16px;background:transparent;}"
                     "TopTittle QPushButton#closeButton:hover{background:#e0524d;}"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  close_ = new QPushButton(QStringLiteral("×"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  close_->setFixedSize(30, 30);
  close_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(title_, 1);
  layout->addWidget(close_);
  connect(close_, &QPushButton::clicked, this, &TopTittle::sig_close);
}

void TopTittle::setTitle(const QString& title) { title_->setText(title); }

QString TopTittle::title() const { return title_->text(); }
