// The nobles and guardians dialog showing a service page.
#include <QSignalSpy>
#include <QWebView>

#include "kitvel/noble_and_ward_widget.h"
#include "kitvel/vy_web_view.h"
#include "screenshot_main.h"

VY_SCREENSHOT(noble_dialog) {
  auto* dialog = new NobleAndWardWidget;
  dialog->move(40, 40);
  auto* view = dialog->findChild<VyWebView*>(QStringLiteral("webView"));
  // The spy has to be connected before the page is requested, or a load that ends early would go
  // unrecorded.
  QSignalSpy loaded(view, &QWebView::loadFinished);
  const QString page = QStringLiteral(
      "<html><body style='font-family:\"微软雅黑\";margin:24px;background:#fffaf0'>"
      "<h2 style='color:#b7608e'>开通贵族</h2>"
      "<p>骑士 · 子爵 · 伯爵 · 侯爵 · 公爵 · 国王</p>"
      "<p>守护你喜欢的主播，享受专属标识与进场特效。</p>"
      "<p><a href='#'>查看特权</a></p>"
      "<button style='padding:8px 24px;background:#37a0e8;color:white;border:none'>立即充值</button>"
      "</body></html>");
  // The page is percent-encoded because it contains '#' in its colours: unencoded, the first one
  // would begin the URL's fragment and cut the page short. The encoding works on UTF-8 bytes,
  // which matches the declared charset.
  dialog->slot_click(
      QUrl(QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding(page))));
  dialog->show();
  // Null makes the runner count a failure instead of photographing a half-loaded page.
  if (!loaded.wait(10000)) return nullptr;
  return dialog;
}
