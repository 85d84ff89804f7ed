/*
 * Builds a fixed-width title bar and decides what its close button does. The constructor creates
 * the named label and buttons, and init then finds them by object name to set pictures, hide some
 * and connect the close hint. A click on close goes to closeVy, which either acts on the answer
 * kept in the ini file or shows the hint, whose signals lead back to okCloseVy and cancleCloseVy.
 */
#include "fronvel/panel/top_title_bar.h"

#include "glimra/centred_box.h"
#include "glimra/close_vy_hint.h"
#include "glimra/vy_ini.h"
#include "kitvel/vy_push_button.h"
#include "poolrix/app_lifecycle.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace {

VyPushButton* pictureButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new VyPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromLatin1(text));
  button->setMinimumSize(26, 24);
  button->setMaximumSize(26, 24);
  return button;
}

}  // namespace

TopTitleBar::TopTitleBar(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TopTitleBar"));
  setWindowTitle(QStringLiteral("Form"));
  resize(200, 100);
  setMinimumSize(200, 0);
  // Minimum and maximum width are equal, so the width stays at 200 while the height may vary up to
  // 100.
  setMaximumSize(200, 100);
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(QStringLiteral("QLabel#lbl_version{color:rgb(255, 255, 255);}"));
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  row->addSpacing(6);
  auto* version = new QLabel(QStringLiteral("Vy 1.0"), this);
  version->setObjectName(QStringLiteral("lbl_version"));
  version->setMaximumSize(60, 22);
  version->setFont(QFont(QStringLiteral("宋体"), 12));
  row->addWidget(version);
  row->addStretch();
  row->addWidget(pictureButton(this, "pbtn_medal", "1"));
  VyPushButton* feedback = pictureButton(this, "pbtn_feedback", "2");
  feedback->setFocusPolicy(Qt::StrongFocus);
  row->addWidget(feedback);
  row->addWidget(pictureButton(this, "pbtn_skin", "3"));
  row->addWidget(pictureButton(this, "pbtn_min", "4"));
  row->addWidget(pictureButton(this, "pbtn_close", "5"));
  init();
  setWindowIcon(QIcon(QStringLiteral(":/Button/Vy")));
}

TopTitleBar::~TopTitleBar() {
  // The hint has no parent, so the bar has to free it; the QPointer is null if the hint was
  // destroyed earlier.
  if (hint_) hint_->deleteLater();
}

// Runs from the constructor once the row is filled. The findChild results are used unchecked, so
// each name looked up here must belong to an existing child. It also creates the hint and makes
// the connections, which makes it a step of the bar's setup rather than a refresh.
void TopTitleBar::init() {
  findChild<QLabel*>(QStringLiteral("lbl_version"))
      ->setStyleSheet(QStringLiteral("font: 14px \"宋体\";color:rgb(255, 255, 255);"));
  static const struct {
    const char* button;
    const char* picture;
  } kPictures[] = {{"pbtn_skin", ":/Button/skin"}, {"pbtn_min", ":/Button/min"}, {"pbtn_close", ":/Button/close"}};
  for (const auto& p : kPictures)
    findChild<VyPushButton*>(QString::fromLatin1(p.button))
        ->setPicName(QString::fromLatin1(p.picture), QStringLiteral("_hover"), QStringLiteral("_pressed"), "PNG");
  connect(findChild<VyPushButton*>(QStringLiteral("pbtn_close")), &QPushButton::clicked, this, &TopTitleBar::closeVy);
  findChild<VyPushButton*>(QStringLiteral("pbtn_feedback"))->hide();
  hint_ = new CloseVyHint(nullptr);
  connect(hint_, &CloseVyHint::sigCancle, this, &TopTitleBar::cancleCloseVy);
  connect(hint_, &CloseVyHint::sigOk, this, &TopTitleBar::okCloseVy);
  findChild<VyPushButton*>(QStringLiteral("pbtn_skin"))->hide();
}

void TopTitleBar::SetType(TitleType type) {
  QStringList hidden;
  if (type == Plain)
    hidden = QStringList{"pbtn_medal", "pbtn_feedback", "pbtn_skin"};
  else if (type == WithSkin)
    hidden = QStringList{"pbtn_medal", "pbtn_feedback"};
  // These names must match the ones given in the constructor, since the lookup result is used
  // directly.
  for (const QString& name : hidden) findChild<VyPushButton*>(name)->hide();
}

void TopTitleBar::closeVy() {
  auto ini = glimra::vyIni();
  // Both settings default to false, so a missing entry leads to the hint. With noHint true, minVy
  // true gives flag 1 and minVy false gives flag 2, the codes okCloseVy takes.
  if (ini->value(QStringLiteral("closeVy/noHint"), false).toBool()) {
    okCloseVy(ini->value(QStringLiteral("closeVy/minVy"), false).toBool() ? 1 : 2);
    return;
  }
  if (hint_) glimra::showCentredOn(hint_, this);
}

void TopTitleBar::cancleCloseVy() {
  if (hint_) hint_->hide();
}

void TopTitleBar::okCloseVy(int flag) {
  if (flag == 1) {
    if (hint_) hint_->hide();
  } else if (flag == 2) {
    // The user chose to quit: the answer is carried out, not dropped.
    AppLifecycle::quit();
  }
}
