// The nobles and guardians dialog: a fixed-size, frameless, always-on-top window with a
// light-blue head (icon, title, close button) over a VyWebView. Its owner shows a page with
// slot_click; pages of the owner's origin find the window object "NobleAndWardWidget" with
// closeWidget(), slot_click(url) (http and https only) and recharge(url) (https only, opened
// in the desktop's browser). The head drags the window. UI thread.
#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class QLabel;
class VyPushButtonEx;
class VyWebView;

namespace kitvel {
class NobleBridge;
}

class KITVEL_EXPORT NobleAndWardWidget : public QWidget {
  Q_OBJECT

 public:
  explicit NobleAndWardWidget(QWidget* parent = nullptr);
  ~NobleAndWardWidget() override;

  // The border code of a point of the dialog: the caption for the head, its icon and title,
  // a border code at their edges, HitNowhere elsewhere (the close button, the page).
  int hitTestAt(QPoint point) const;

 public slots:
  void closeWidget();
  void slot_webFrameAddJsObject();
  // Loads a page the owner chose; its origin is the one whose pages may call the dialog.
  void slot_click(const QUrl& url);
  // Opens an https address in the desktop's default browser; other addresses are refused.
  void recharge(const QString& url);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildForm();
  // A link clicked in the page: loaded when it is http or https or of the owner's origin.
  void followLink(const QUrl& url);

  QWidget* headWidget_ = nullptr;
  QWidget* layoutWidget_ = nullptr;
  QLabel* picLabel_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  VyPushButtonEx* closeBtn_ = nullptr;
  VyWebView* webView_ = nullptr;
  kitvel::NobleBridge* bridge_ = nullptr;
  QUrl ownerOrigin_;
  bool dragging_ = false;
  QPoint dragOffset_;
};
