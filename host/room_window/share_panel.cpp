/*
 * Shows two read-only address fields, each with a copy button, and a note under them. The panel
 * hides itself when built, and showAddresses is what fills it and brings it up; calling it again
 * replaces the earlier addresses.
 */
#include "share_panel.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* address(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

SharePanel::SharePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sharePanel"));
  video_ = address(this, "edt_shareVideo");
  screen_ = address(this, "edt_shareScreen");
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("lbl_shareNote"));
  note_->setTextFormat(Qt::PlainText);
  auto* copyVideo = new QPushButton(QStringLiteral("复制"), this);
  copyVideo->setObjectName(QStringLiteral("btn_copyVideo"));
  auto* copyScreen = new QPushButton(QStringLiteral("复制"), this);
  copyScreen->setObjectName(QStringLiteral("btn_copyScreen"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("视频地址"), this), 0, 0);
  layout->addWidget(video_, 0, 1);
  layout->addWidget(copyVideo, 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("截图地址"), this), 1, 0);
  layout->addWidget(screen_, 1, 1);
  layout->addWidget(copyScreen, 1, 2);
  layout->addWidget(note_, 2, 0, 1, 3);
  // The field is read at the moment of the click, so the copy is of the address shown then.
  connect(copyVideo, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(video_->text()); });
  connect(copyScreen, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(screen_->text()); });
  hide();
}

void SharePanel::showAddresses(const QString& video, const QString& screenPicture) {
  video_->setText(video);
  screen_->setText(screenPicture);
  // Setting the text leaves the cursor at its end, and a long address would show its tail; moving
  // it back shows the beginning.
  video_->setCursorPosition(0);
  screen_->setCursorPosition(0);
  // One address is enough to leave the note blank; this also clears a note left by an earlier
  // answer.
  note_->setText(video.isEmpty() && screenPicture.isEmpty() ? QStringLiteral("暂时无法分享此直播") : QString());
  show();
}
