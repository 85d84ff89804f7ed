// The user card, channel information and search windows and the manager of the first two.
#include "glimra/channel_info_window.h"
#include "glimra/glimra_calls.h"
#include "glimra/q_search_chanel.h"
#include "glimra/top_tittle.h"
#include "glimra/user_info_main_widget.h"
#include "glimra/window_mgr.h"
#include "glimra_frame.h"
#include "search_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// A title line whose close button closes the window.
TopTittle* closableTitle(const QString& text, QWidget* window) {
  auto* title = new TopTittle(window);
  title->setFixedHeight(30);
  title->setTitle(text);
  QObject::connect(title, &TopTittle::sig_close, window, &QWidget::close);
  return title;
}

template <typename Window, typename... Args>
Window* shownOnce(QHash<quint64, QPointer<Window>>& windows, quint64 id, Args... args) {
  QPointer<Window>& window = windows[id];
  if (!window) window = new Window(id, args...);
  window->showNormal();
  window->raise();
  return window;
}

}  // namespace

UserInfoMainWidget::UserInfoMainWidget(quint64 userId, QWidget* parent) : QWidget(parent), userId_(userId) {
  glimra::frame(this, QStringLiteral("UserInfoMainWidget"));
  resize(320, 180);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  layout->addWidget(closableTitle(QStringLiteral("个人资料"), this));
  auto* body = new QHBoxLayout();
  body->setContentsMargins(12, 8, 12, 0);
  picture_ = new QLabel(this);
  picture_->setFixedSize(64, 64);
  picture_->setStyleSheet(QStringLiteral("background:#e8eef3;"));
  auto* texts = new QVBoxLayout();
  nickname_ = plainLabel(this);
  nickname_->setStyleSheet(QStringLiteral("font-size:14px;color:#1c1c1c;"));
  numbers_ = plainLabel(this);
  signature_ = plainLabel(this);
  signature_->setStyleSheet(QStringLiteral("color:#666666;"));
  nickname_->setText(QStringLiteral("用户 %1").arg(userId));
  for (QLabel* label : {nickname_, numbers_, signature_}) texts->addWidget(label);
  texts->addStretch();
  body->addWidget(picture_);
  body->addLayout(texts, 1);
  layout->addLayout(body, 1);
}

void UserInfoMainWidget::setUserInfo(const SHOW_USER_INFO& info) {
  GlimraCalls::record(QStringLiteral("UserInfoMainWidget::setUserInfo %1").arg(info.userId));
  nickname_->setText(info.nickName);
  numbers_->setText(QStringLiteral("Vy号：%1").arg(info.vyNum));
  signature_->setText(info.sign);
}

void UserInfoMainWidget::setUserImage(const QPixmap& picture) {
  picture_->setPixmap(picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

ChannelInfoWindow::ChannelInfoWindow(quint64 channelId, int vest, QWidget* parent)
    : QWidget(parent), channelId_(channelId), vest_(vest) {
  glimra::frame(this, QStringLiteral("ChannelInfoWindow"));
  resize(300, 140);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  layout->addWidget(closableTitle(QStringLiteral("频道信息"), this));
  name_ = plainLabel(this);
  auto* id = plainLabel(this);
  id->setText(QStringLiteral("频道号：%1").arg(channelId));
  for (QLabel* label : {name_, id}) {
    label->setContentsMargins(12, 4, 12, 0);
    layout->addWidget(label);
  }
  layout->addStretch();
}

void ChannelInfoWindow::updateChannelName(const QString& name, const QString& picName, int shortId) {
  name_->setText(name);
  emit sig_updateChannelName(name, picName, channelId_, shortId);
}

WindowMgr* WindowMgr::instance() {
  static WindowMgr* manager = new WindowMgr();
  return manager;
}

UserInfoMainWidget* WindowMgr::openUserInfo(quint64 userId) {
  GlimraCalls::record(QStringLiteral("WindowMgr::openUserInfo %1").arg(userId));
  return shownOnce(users_, userId);
}

ChannelInfoWindow* WindowMgr::openChannelInfo(quint64 channelId, int vest) {
  GlimraCalls::record(QStringLiteral("WindowMgr::openChannelInfo %1 %2").arg(channelId).arg(vest));
  return shownOnce(channels_, channelId, vest);
}

QSearchChanel* QSearchChanel::instance(const QString& pageAddress) {
  static QSearchChanel* window = new QSearchChanel();
  GlimraCalls::record(QStringLiteral("QSearchChanel::instance ") + pageAddress);
  window->load(pageAddress);
  return window;
}

bool QSearchChanel::follows(const QUrl& link, const QUrl& page) {
  const QString scheme = link.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  return link.host().compare(page.host(), Qt::CaseInsensitive) == 0 && link.port() == page.port();
}

QSearchChanel::QSearchChanel() {
  glimra::frame(this, QStringLiteral("QSearchChanel"), false);
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(closableTitle(QStringLiteral("查找"), this));
  // The page may go where follows() lets it and nowhere else; refusals are recorded.
  view_ = SearchView::make(
      this, [this](const QUrl& link) { return follows(link, QUrl(address_)); },
      [](const QUrl& link) { GlimraCalls::record(QStringLiteral("QSearchChanel::refused ") + link.toString()); });
  layout->addWidget(view_->widget(), 1);
}

void QSearchChanel::EnterAddFriend(quint64 account) {
  GlimraCalls::record(QStringLiteral("QSearchChanel::EnterAddFriend ") + QString::number(account));
  QUrl page(address_);
  QUrlQuery query(page);
  query.addQueryItem(QStringLiteral("uid"), QString::number(account));
  page.setQuery(query);
  if (follows(page, QUrl(address_))) view_->load(page);
  showNormal();
  activateWindow();
}

void QSearchChanel::load(const QString& pageAddress) {
  address_ = pageAddress;
  const QUrl page(pageAddress);
  if (!follows(page, page)) {
    GlimraCalls::record(QStringLiteral("QSearchChanel::refused ") + pageAddress);
    view_->clear();
    return;
  }
  view_->load(page);
}
