/*
 * Shows web pages in a frameless fixed-size dialog and lets them call back through a bridge
 * object. The owner starts with slot_click, which records the page's origin and loads it; when the
 * frame clears its script object, the bridge is added again if the page still has that origin.
 * Clicked links come back to followLink, and top-up addresses leave for the desktop's browser. An
 * event filter on the head supplies the dragging that a frameless window lacks.
 */
#include "kitvel/noble_and_ward_widget.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWindow>

#include "gearbin/logger.h"
#include "kitvel/hit_test.h"
#include "kitvel/vy_push_button_ex.h"
#include "kitvel/vy_web_view.h"
#include "noble_bridge.h"

namespace {

const char kStyle[] =
    "QWidget#NobleAndWardWidget{border-radius:5px;background-color: rgba(255, 255, 255, 255);border-radius:5px;"
    "border-color: rgba(139,214,254,255);border:1px solid #8bd6fe;}\n"
    "QWidget#headWidget{border-top-right-radius: 5px;border-top-left-radius:5px;"
    "background-color: rgba(139,214,254, 255);border:1px solid rgba(139,214,254, 255);}\n"
    "QWidget#bodyWidget{border-bottom-right-radius: 5px;border-bottom-left-radius:5px;}\n"
    "QLabel#titleLabel{font: 10pt \"宋体\";color: rgb(255, 255, 255);}";

}  // namespace

NobleAndWardWidget::NobleAndWardWidget(QWidget* parent) : QWidget(parent) {
  // Creates the child widgets, so it has to run before the lines below use their pointers.
  buildForm();
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Lets the corners outside the rounded border show what lies behind the dialog.
  setAttribute(Qt::WA_TranslucentBackground);
  closeBtn_->setNorPic(QStringLiteral(":/but_tclose_nor"));
  closeBtn_->setEntPic(QStringLiteral(":/but_tclose_nor"));
  closeBtn_->setPrePic(QStringLiteral(":/but_tclose_nor"));
  closeBtn_->show();
  picLabel_->setPixmap(QPixmap(QStringLiteral(":/ico_set")));
  // Needs the finished web view. The bridge takes the dialog as its QObject parent and is
  // destroyed with it.
  bridge_ = new kitvel::NobleBridge(this, webView_);

  connect(closeBtn_, &QPushButton::clicked, this, &NobleAndWardWidget::closeWidget);
  // WebKit clears the script window object for a new page, so the bridge has to be added on this
  // signal; adding it once here would not survive the first load.
  connect(webView_->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
          &NobleAndWardWidget::slot_webFrameAddJsObject);
  // With delegation the view reports a click through linkClicked and does not navigate by itself,
  // which gives followLink the decision.
  webView_->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
  connect(webView_, &QWebView::linkClicked, this, &NobleAndWardWidget::followLink);
  for (QWidget* handle : {headWidget_, static_cast<QWidget*>(picLabel_), static_cast<QWidget*>(titleLabel_)}) {
    handle->installEventFilter(this);
  }
}

NobleAndWardWidget::~NobleAndWardWidget() = default;

int NobleAndWardWidget::hitTestAt(QPoint point) const {
  // childAt gives null where no child lies, which also ends as HitNowhere.
  const QWidget* under = childAt(point);
  if (under != headWidget_ && under != picLabel_ && under != titleLabel_) return kitvel::HitNowhere;
  // The border is tested before the caption, so a point on the head's outer rim counts as border.
  const int border = kitvel::hitTest(point, size());
  return border == kitvel::HitNowhere ? kitvel::HitCaption : border;
}

void NobleAndWardWidget::closeWidget() { close(); }

// Only pages of the owner's origin get the window object; a page reached from there on
// another site does not.
void NobleAndWardWidget::slot_webFrameAddJsObject() {
  QWebFrame* frame = webView_->page()->mainFrame();
  // A frame that has no address yet is judged by the one it was asked for.
  const QUrl page = frame->url().isEmpty() ? frame->requestedUrl() : frame->url();
  // Until slot_click has run the origin is empty and no page gets the object.
  if (ownerOrigin_.isEmpty() || kitvel::originOf(page) != ownerOrigin_) return;
  // Script sees the dialog's name, but the object behind it is the bridge. The listed names have
  // to match the bridge's slots.
  kitvel::addFrozenWindowObject(
      frame, QStringLiteral("NobleAndWardWidget"), bridge_,
      {QStringLiteral("closeWidget"), QStringLiteral("slot_click"), QStringLiteral("recharge")});
}

void NobleAndWardWidget::slot_click(const QUrl& url) {
  // Set before the load starts, because the check made when the script object is cleared compares
  // against it.
  ownerOrigin_ = kitvel::originOf(url);
  webView_->load(url);
}

void NobleAndWardWidget::recharge(const QString& url) {
  // Tolerant parsing may correct the text, so the check and the opening both use this parsed
  // address and not the string.
  const QUrl address(url, QUrl::TolerantMode);
  if (!kitvel::isSecureWebAddress(address)) {
    Logger::instance()->LogError(QStringLiteral("nobles dialog: a top-up address must be https; refused"));
    return;
  }
  QDesktopServices::openUrl(address);
}

void NobleAndWardWidget::followLink(const QUrl& url) {
  // The second test lets an owner page with another scheme still link within its own origin.
  if (kitvel::isWebAddress(url) || kitvel::originOf(url) == ownerOrigin_) {
    webView_->load(url);
  } else {
    Logger::instance()->LogError(
        QStringLiteral("nobles dialog: a link to a %1 address was not followed").arg(url.scheme()));
  }
}

// The head, its icon and its title drag the window (the window manager moves it, or the
// dialog does where there is none).
bool NobleAndWardWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove &&
      event->type() != QEvent::MouseButtonRelease) {
    return QWidget::eventFilter(watched, event);
  }
  // The cast is valid because other event types have already returned.
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease) {
    dragging_ = false;
    // Not consumed, so the head widgets still see the release.
    return false;
  }
  if (event->type() == QEvent::MouseMove) {
    if (dragging_) move(mouse->globalPos() - dragOffset_);
    return dragging_;
  }
  if (mouse->button() != Qt::LeftButton) return false;
  // The event's own position is relative to the watched widget; going through global coordinates
  // gives the dialog position that hitTestAt expects.
  const int code = hitTestAt(mapFromGlobal(mouse->globalPos()));
  QWindow* window = windowHandle();
  if (code != kitvel::HitCaption) {
    if (window != nullptr) window->startSystemResize(kitvel::edgesOf(code));
    return true;
  }
  if (window == nullptr || !window->startSystemMove()) {
    dragging_ = true;
    // The cursor's offset within the dialog stays constant during the drag. Pressed at (500, 300)
    // with the dialog at (400, 250), it is (100, 50); a cursor at (520, 310) then puts the dialog
    // at (420, 260).
    dragOffset_ = mouse->globalPos() - pos();
  }
  return true;
}

void NobleAndWardWidget::buildForm() {
  setObjectName(QStringLiteral("NobleAndWardWidget"));
  setFixedSize(639, 483);
  setStyleSheet(QString::fromUtf8(kStyle));
  setWindowTitle(QStringLiteral("贵族与守护者"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  // The left margin leaves 638 pixels of width, the maximum set for both children. In height, 483
  // less 2 below and 25 for the head leaves 456 for the view.
  layout->setContentsMargins(1, 0, 0, 2);

  headWidget_ = new QWidget(this);
  headWidget_->setObjectName(QStringLiteral("headWidget"));
  headWidget_->setMinimumHeight(25);
  headWidget_->setMaximumSize(638, 25);
  headWidget_->setAttribute(Qt::WA_StyledBackground);
  layoutWidget_ = new QWidget(headWidget_);
  layoutWidget_->setObjectName(QStringLiteral("layoutWidget_2"));
  layoutWidget_->setGeometry(0, 0, 131, 31);
  auto* row = new QHBoxLayout(layoutWidget_);
  row->setSpacing(6);
  // The bottom margin of 6 reduces the 31 pixel row to the head's 25, which keeps the icon and
  // title inside it.
  row->setContentsMargins(2, 0, 0, 6);
  picLabel_ = new QLabel(layoutWidget_);
  picLabel_->setObjectName(QStringLiteral("picLabel"));
  picLabel_->setFixedSize(22, 22);
  row->addWidget(picLabel_);
  titleLabel_ = new QLabel(QStringLiteral("贵族与守护者"), layoutWidget_);
  titleLabel_->setObjectName(QStringLiteral("titleLabel"));
  titleLabel_->setMaximumWidth(100);
  row->addWidget(titleLabel_);
  closeBtn_ = new VyPushButtonEx(headWidget_);
  closeBtn_->setObjectName(QStringLiteral("closeBtn"));
  closeBtn_->setGeometry(609, 0, 20, 20);
  closeBtn_->setIconSize(QSize(25, 25));
  layout->addWidget(headWidget_);

  webView_ = new VyWebView(this);
  webView_->setObjectName(QStringLiteral("webView"));
  webView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  webView_->setMaximumSize(638, 457);
  webView_->setLayoutDirection(Qt::LeftToRight);
  webView_->setAutoFillBackground(false);
  layout->addWidget(webView_);
}
