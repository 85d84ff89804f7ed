// The hall window as the user sees it after the client has linked: categories with their
// icons, the client's skin in the title area and the current-show bar of an open channel; and
// after a click on another site's link where the desktop has no browser.
#include "harbel/harbel_window.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"

#include <screenshot_main.h>

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWebView>

namespace {

QString skinPicture() {
  QImage skin(420, 50, QImage::Format_ARGB32);
  skin.fill(Qt::transparent);
  QPainter painter(&skin);
  QLinearGradient fade(0, 0, 420, 0);
  fade.setColorAt(0, QColor(255, 255, 255, 0));
  fade.setColorAt(1, QColor(255, 255, 255, 110));
  painter.fillRect(skin.rect(), fade);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 70));
  for (int i = 0; i < 6; ++i) painter.drawEllipse(QPoint(40 + i * 60, 12 + (i % 2) * 24), 16, 16);
  painter.end();
  const QString path = QDir::temp().filePath(QStringLiteral("hall_screenshot_skin.png"));
  skin.save(path);
  return path;
}

harbel::Harbel* hallWindow(harbel::Harbel::BrowserOpener browser = nullptr) {
  auto* link = new harbel::LocalSocketMgr;
  auto* http = new harbel::HttpMgr(
      harbel::HallSettings::defaults(), [] { return harbel::HallCredentials{}; }, harbel::FilePathMgr::instance());
  auto* window = new harbel::Harbel(link, http, harbel::HallSettings::defaults(), nullptr, std::move(browser));
  link->setParent(window);
  http->setParent(window);
  QList<harbel::PROGRAM_CLASS_INFO> categories;
  const char* names[] = {"娱乐表演", "动听电台", "官方活动", "Vy会员", "我的Vy", "排行榜"};
  for (const char* name : names) {
    harbel::PROGRAM_CLASS_INFO category;
    category.name = QString::fromUtf8(name);
    category.norPicPath = QStringLiteral(":/Harbel/Resources/but_hot_nor");
    categories << category;
  }
  window->slot_HallSubClass(categories);
  window->slot_changeSkinColor(QStringLiteral("#3d7fc4"));
  window->slot_changeSkin(skinPicture());
  window->slot_rebackHall(QStringLiteral("星光音乐厅 8801"));
  window->webView()->setHtml(
      QStringLiteral("<body style='font-family: sans-serif; margin: 24px'><h2>热门推荐</h2>"
                     "<p><a href='http://127.0.0.1:8090/room/801'>Demo room 801</a> · 12 在线</p></body>"));
  window->resize(1250, 720);
  return window;
}

}  // namespace

VY_SCREENSHOT(hall_window) { return hallWindow(); }

VY_SCREENSHOT(hall_window_page_not_opened) {
  harbel::Harbel* window = hallWindow([](const QUrl&) { return false; });
  window->slot_linkClicked(QUrl(QStringLiteral("http://other.example/page")));
  return window;
}
