/*
 * Builds the hall window by hand and ties it to the client link, the web client and the page view.
 * The constructor creates the widgets, dresses them, connects them and then loads the first page,
 * and each step uses what the one before it made. Button clicks end in loadPage, the one place
 * that gives the view an address, while clicked links come back through slot_linkClicked and
 * become a channel message or a browser page. The current and previous button pointers carry the
 * navigation selection. The title area's mouse and skin painting are handled in the event filter,
 * because those widgets are plain Qt ones.
 */
#include "harbel/harbel_window.h"

#include "harbel/hall_pages.h"
#include "harbel/http_mgr.h"
#include "harbel/local_socket_mgr.h"
#include "harbel/recent_widget.h"
#include "harbel/search_widget.h"
#include "harbel/ui_resources.h"
#include "harbel/vy_push_button_ex.h"

#include <QApplication>
#include <QBitmap>
#include <QDebug>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>
#include <QWindow>

namespace harbel {

namespace {

const QString kRes = QStringLiteral(":/Harbel/Resources/");
const QString kNavNormal = QStringLiteral(":/Harbel/Resources/but_navigation_nor");
const QString kNavPushed = QStringLiteral(":/Harbel/Resources/but_navigation_push");
const QPoint kIconAt(3, 6);
// A button that has been selected keeps its icon here after losing the selection too; kIconAt is
// for icons not yet touched by a click.
const QPoint kSelectedIconAt(8, 6);
const QPoint kCaptionAt(32, 22);

QSize primaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the fallback leads to the small 1250 x 720 window.
  return screen ? screen->size() : QSize(1280, 800);
}

VyPushButtonEx* makeButton(QWidget* parent, const char* name, QSize size, const QString& tip = QString()) {
  auto* button = new VyPushButtonEx(parent);
  button->setObjectName(QLatin1String(name));
  // The size holds only until a picture is set, since the button then takes the size of its
  // picture.
  button->setFixedSize(size);
  button->setToolTip(tip);
  return button;
}

// The hovered picture serves for the pressed state too. Callers pass the "_hot" file as the normal
// picture and the "_nor" file as the hovered one, so go by the argument order and not by the file
// names.
void setPictures(VyPushButtonEx* button, const QString& normal, const QString& hovered) {
  button->setNorPic(normal);
  button->setEntPic(hovered);
  button->setPrePic(hovered);
}

// Navigation buttons look the same in every state; their selection is shown by swapping the whole
// set.
void setAllPictures(VyPushButtonEx* button, const QString& picture) { setPictures(button, picture, picture); }

}  // namespace

QNetworkReply* HallPageNetwork::createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) {
  const QString scheme = request.url().scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
    return QNetworkAccessManager::createRequest(operation, request, body);
  }
  qInfo("hall page: refused a %s request", qPrintable(scheme));
  QNetworkRequest refused(request);
  // The caller must get a reply object in any case, so the request still goes to the base class,
  // but with an empty address that cannot be fetched and without the body.
  refused.setUrl(QUrl());
  return QNetworkAccessManager::createRequest(operation, refused, nullptr);
}

Harbel* Harbel::instance() {
  // Created on the first call, which therefore needs a running QApplication, and never deleted, so
  // its destructor does not run at exit.
  static Harbel* const window = new Harbel(LocalSocketMgr::instance(), HttpMgr::instance(), HallSettings::installed());
  return window;
}

// The link and the web client are kept as bare pointers and must outlive the window. The order of
// the calls below matters: buildForm creates the widgets that the later steps dereference without
// a check.
Harbel::Harbel(LocalSocketMgr* link, HttpMgr* http, const HallSettings& settings, QNetworkAccessManager* pages,
               BrowserOpener browser)
    : QWidget(nullptr),
      m_link(link),
      m_http(http),
      m_settings(settings),
      m_browser(browser ? std::move(browser)
                        : BrowserOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {
  initUiResources();
  const QSize screen = primaryScreenSize();
  m_screenWidth = screen.width();
  m_screenHeight = screen.height();
  adjustMinSize();
  buildForm();
  setAttribute(Qt::WA_TranslucentBackground);
  // Set before the first show, because changing the flags of a visible window hides it.
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
  setWindowIcon(QIcon(kRes + QStringLiteral("Vy.ico")));
  connect(m_http, &HttpMgr::sig_HallSubClass, this, &Harbel::slot_HallSubClass);
  initWidgets();
  initConnect();
  initWebView(pages);
  // Hot is both current and previous at the start, so the first click on a category finds a button
  // to turn back to the normal look.
  m_preBtn = m_curBtn = m_hotBtn;
  title->installEventFilter(this);
  m_capPicLabel->installEventFilter(this);
  m_mCapPicLabel->installEventFilter(this);
  m_liveMovie = std::make_unique<QMovie>(kRes + QStringLiteral("pic_audio.gif"));
  liveMovieLabel->setMovie(m_liveMovie.get());
  m_liveMovie->start();
  // The bar stays hidden until slot_rebackHall brings a show's name.
  liveWidget->hide();
  liveNameLabel->installEventFilter(this);
  initWindowSize();
}

// The widgets are children of the window and go with it; the movie has no parent and is freed by
// its unique_ptr.
Harbel::~Harbel() = default;

// Creates the whole widget tree and its layouts, but no button pictures and no connections. The
// texts given to the navigation buttons here are read back by initWidgets as their drawn captions.
void Harbel::buildForm() {
  setObjectName(QStringLiteral("HarbelClass"));
  setWindowTitle(QStringLiteral("Rozu"));
  auto* vertical = new QVBoxLayout(this);
  vertical->setSpacing(0);
  vertical->setContentsMargins(1, 1, 1, 1);

  title = new QWidget(this);
  title->setObjectName(QStringLiteral("title"));
  title->setFixedHeight(50);
  title->setAttribute(Qt::WA_StyledBackground);
  // The selector names the object, so the colour does not spread to the child widgets.
  title->setStyleSheet(QStringLiteral("QWidget#title { background-color: rgb(241, 245, 246); }"));
  auto* top = new QHBoxLayout(title);
  top->setSpacing(15);
  top->setContentsMargins(10, 1, 10, 1);
  m_capPicLabel = new QLabel(title);
  m_capPicLabel->setObjectName(QStringLiteral("m_capPicLabel"));
  m_capPicLabel->setPixmap(QPixmap(kRes + QStringLiteral("pic_logo.png")));
  top->addWidget(m_capPicLabel);
  liveWidget = new QWidget(title);
  liveWidget->setObjectName(QStringLiteral("liveWidget"));
  auto* live = new QHBoxLayout(liveWidget);
  live->setSpacing(10);
  live->setContentsMargins(0, 0, 0, 0);
  liveMovieLabel = new QLabel(liveWidget);
  liveMovieLabel->setObjectName(QStringLiteral("liveMovieLabel"));
  liveMovieLabel->setFixedSize(22, 22);
  // The text is replaced by slot_rebackHall before the bar is shown.
  liveNameLabel = new QLabel(QStringLiteral("TextLabel"), liveWidget);
  liveNameLabel->setObjectName(QStringLiteral("liveNameLabel"));
  liveNameLabel->setStyleSheet(QStringLiteral("font: 75 14px \"宋体\"; font-weight: bold; color: rgb(255, 255, 255);"));
  closeLiveButton = makeButton(liveWidget, "closeLiveButton", QSize(22, 22));
  live->addWidget(liveMovieLabel);
  live->addWidget(liveNameLabel);
  live->addWidget(closeLiveButton);
  top->addWidget(liveWidget);
  // This stretch and the one after the search box share the spare width equally, which keeps the
  // box floating between the left part and the window buttons.
  top->addStretch();
  m_mCapPicLabel = new QLabel(title);
  m_mCapPicLabel->setObjectName(QStringLiteral("m_mCapPicLabel"));
  m_mCapPicLabel->setFixedSize(1, 31);
  top->addWidget(m_mCapPicLabel);
  searchwidget = new SearchWidget(title);
  searchwidget->setObjectName(QStringLiteral("searchwidget"));
  searchwidget->setFixedSize(455, 38);
  top->addWidget(searchwidget);
  top->addStretch();
  m_recentBtn = makeButton(title, "m_recentBtn", QSize(22, 22), QStringLiteral("最近浏览"));
  top->addWidget(m_recentBtn);
  m_sepLab = new QLabel(title);
  m_sepLab->setObjectName(QStringLiteral("m_sepLab"));
  top->addWidget(m_sepLab);
  m_minBtn = makeButton(title, "m_minBtn", QSize(22, 22), QStringLiteral("最小化"));
  m_maxBtn = makeButton(title, "m_maxBtn", QSize(22, 22), QStringLiteral("最大化"));
  m_closeBtn = makeButton(title, "m_closeBtn", QSize(22, 22), QStringLiteral("关闭"));
  top->addWidget(m_minBtn);
  top->addWidget(m_maxBtn);
  top->addWidget(m_closeBtn);
  vertical->addWidget(title);

  titlebar = new QWidget(this);
  titlebar->setObjectName(QStringLiteral("titlebar"));
  titlebar->setAttribute(Qt::WA_StyledBackground);
  titlebar->setStyleSheet(QStringLiteral("QWidget#titlebar { background-color: rgb(255, 255, 255); }"));
  auto* navigation = new QHBoxLayout(titlebar);
  navigation->setSpacing(33);
  navigation->setContentsMargins(110, 8, 1, 8);
  navigation->addStretch();
  const char* names[] = {"m_hotBtn",       "m_firstClassBtn", "m_secondClassBtn", "m_thirdClassBtn",
                         "m_fourClassBtn", "m_fiveClassBtn",  "m_RankingListBtn"};
  const QString captions[] = {QStringLiteral("热门推荐"), QStringLiteral("娱乐表演"), QStringLiteral("动听电台"),
                              QStringLiteral("官方活动"), QStringLiteral("Vy会员"),   QStringLiteral("我的Vy"),
                              QStringLiteral("排行榜")};
  QPalette grey;
  grey.setColor(QPalette::Active, QPalette::WindowText, QColor(161, 161, 161));
  grey.setColor(QPalette::Inactive, QPalette::WindowText, QColor(161, 161, 161));
  grey.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
  // Index 0 is the hot button and 1 to 6 fill m_classBtns from 0, so the ranking list, index 6,
  // lands in slot 5. The positions used by initConnect and categoryClick depend on this order.
  for (int i = 0; i < 7; ++i) {
    VyPushButtonEx* button = makeButton(titlebar, names[i], QSize(100, 32));
    button->setText(captions[i]);
    button->setFont(QFont(QStringLiteral("微软雅黑")));
    if (i < 2) button->setPalette(grey);
    navigation->addWidget(button);
    if (i == 0) {
      m_hotBtn = button;
    } else {
      m_classBtns[static_cast<std::size_t>(i - 1)] = button;
    }
  }
  navigation->addStretch();
  m_refreshBtn = makeButton(titlebar, "m_refreshBtn", QSize(100, 32));
  m_refreshBtn->setText(QStringLiteral("刷新"));
  m_refreshBtn->setFont(QFont(QStringLiteral("微软雅黑")));
  navigation->addWidget(m_refreshBtn);
  vertical->addWidget(titlebar);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(1);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  line->setStyleSheet(QStringLiteral("background-color: rgb(170, 0, 0);"));
  vertical->addWidget(line);

  m_pageNotice = new QLabel(this);
  m_pageNotice->setObjectName(QStringLiteral("lbl_pageNotOpened"));
  // The notice quotes an address taken from a web page. Left to guess the format, QLabel could
  // render markup inside it.
  m_pageNotice->setTextFormat(Qt::PlainText);
  m_pageNotice->setWordWrap(true);
  // A long address wraps or is cut; it never widens the window.
  m_pageNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_pageNotice->setStyleSheet(QStringLiteral(
      "QLabel#lbl_pageNotOpened { background-color: rgb(255, 244, 214); color: rgb(120, 72, 0); padding: 6px 12px; "
      "border-bottom: 1px solid rgb(236, 206, 140); }"));
  // A hidden widget takes no room in the layout, so the web view closes the gap.
  m_pageNotice->hide();
  vertical->addWidget(m_pageNotice);

  m_hallWebView = new QWebView(this);
  m_hallWebView->setObjectName(QStringLiteral("m_hallWebView"));
  m_hallWebView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_hallWebView->setAcceptDrops(false);
  // The stretch factor gives the view all the height the fixed rows leave over.
  vertical->addWidget(m_hallWebView, 1);
}

// Gives the buttons their pictures, captions and colours. The hot button gets the selected look
// here, matching the constructor, which makes it the current button.
void Harbel::initWidgets() {
  m_recentWidget = new RecentWidget(m_http, m_link, this);
  m_recentWidget->hide();
  closeLiveButton->setHavePopSubWidget(true, m_recentWidget);
  m_recentBtn->setHavePopSubWidget(true, m_recentWidget);
  setPictures(closeLiveButton, kRes + QStringLiteral("but_closethechannel_hot.png"),
              kRes + QStringLiteral("but_closethechannel_nor.png"));
  setPictures(m_recentBtn, kRes + QStringLiteral("but_record_hot"), kRes + QStringLiteral("but_record_nor"));
  setPictures(m_minBtn, kRes + QStringLiteral("but_min_hot"), kRes + QStringLiteral("but_min_nor"));
  setMaxPictures(false);
  setPictures(m_closeBtn, kRes + QStringLiteral("but_close_hot"), kRes + QStringLiteral("but_close_nor"));
  const QPixmap separator(kRes + QStringLiteral("pic_longline"));
  m_sepLab->setPixmap(separator);
  m_sepLab->setFixedSize(separator.size());
  if (!separator.isNull()) m_sepLab->setMask(separator.mask());

  setAllPictures(m_hotBtn, kNavPushed);
  m_hotBtn->SetIcon(true, kRes + QStringLiteral("but_hot_push"), kIconAt);
  m_hotBtn->SetText(true, m_hotBtn->text(), kCaptionAt);
  m_hotBtn->SetFontSize(16, false);
  m_hotBtn->SetSelectedState(true);
  for (VyPushButtonEx* button : m_classBtns) {
    setAllPictures(button, kNavNormal);
    button->SetText(true, button->text(), kCaptionAt);
    button->SetFontSize(16, false);
    // Categories appear only when slot_HallSubClass has an entry for them.
    button->hide();
  }
  setAllPictures(m_refreshBtn, kNavNormal);
  m_refreshBtn->SetIcon(true, kRes + QStringLiteral("but_refresh_nor"), QPoint(4, 6));
  m_refreshBtn->SetText(true, m_refreshBtn->text(), QPoint(34, 21));
  m_refreshBtn->SetFontSize(14, false);
  QList<VyPushButtonEx*> navigation{m_hotBtn, m_refreshBtn};
  for (VyPushButtonEx* button : m_classBtns) navigation << button;
  for (VyPushButtonEx* button : navigation) {
    button->SetActiveFontColor(QColor(245, 148, 55));
    // The refresh button acts on the selected page and is never selected itself, so it gets no
    // selected colour.
    if (button != m_refreshBtn) button->SetSelectedFontColor(QColor(255, 255, 255));
    button->SetStyleSheet(QStringLiteral(":/qss/Resources/hall.qss"));
  }
}

void Harbel::initConnect() {
  connect(m_minBtn, &QPushButton::clicked, this, &Harbel::MinWindow);
  connect(m_maxBtn, &QPushButton::clicked, this, &Harbel::MaxWindow);
  connect(m_closeBtn, &QPushButton::clicked, this, &Harbel::CloseWidget);
  connect(m_recentBtn, &QPushButton::clicked, this, &Harbel::RecentChns);
  connect(m_hotBtn, &QPushButton::clicked, this, &Harbel::HotRecomm);
  // Must stay in the order of m_classBtns; each slot passes its own fixed position to
  // categoryClick.
  void (Harbel::*const categorySlots[6])() = {&Harbel::FirstClassClick, &Harbel::SecondClassClick,
                                              &Harbel::ThirdClassClick, &Harbel::FourClassClick,
                                              &Harbel::FiveClassClick,  &Harbel::RankingListBtnClick};
  for (std::size_t i = 0; i < m_classBtns.size(); ++i)
    connect(m_classBtns[i], &QPushButton::clicked, this, categorySlots[i]);
  connect(m_refreshBtn, &QPushButton::clicked, this, &Harbel::RefreshPage);
  // The slot has the name pattern of Qt's automatic connection and the button has the matching
  // object name. Adding connectSlotsByName would therefore run it twice per click.
  connect(closeLiveButton, &QPushButton::clicked, this, &Harbel::on_closeLiveButton_clicked);
  connect(searchwidget, &SearchWidget::SearchSignal, this, &Harbel::slot_Search);
  connect(m_link, &LocalSocketMgr::sig_openHall, this, &Harbel::slot_openHall);
  connect(m_link, &LocalSocketMgr::sig_rebackHall, this, &Harbel::slot_rebackHall);
  connect(m_link, &LocalSocketMgr::sig_rebackHallSetAnchor, this, &Harbel::slot_rebackHallSetAnchor);
  connect(m_link, &LocalSocketMgr::sig_changeSkin, this, &Harbel::slot_changeSkin);
  connect(m_link, &LocalSocketMgr::sig_changeSkinColor, this, &Harbel::slot_changeSkinColor);
}

void Harbel::initWebView(QNetworkAccessManager* pages) {
  // Remote pages run their scripts but never a plug-in, and reach nothing but http(s).
  for (QWebSettings* settings : {QWebSettings::globalSettings(), m_hallWebView->page()->settings()}) {
    // Set on the global settings and on this page's own, and before the first load.
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
  }
  // QWebPage does not support changing the manager once it has been used, so this has to precede
  // loadPage. The page does not take ownership: the window is the parent of its own manager, and a
  // passed one stays with the caller.
  m_hallWebView->page()->setNetworkAccessManager(pages ? pages : new HallPageNetwork(this));
  // The view follows no clicked link by itself; each click arrives at slot_linkClicked, which
  // decides.
  m_hallWebView->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
  connect(m_hallWebView->page(), &QWebPage::linkClicked, this, &Harbel::slot_linkClicked);
  loadPage(defaultPageAddress(m_settings));
  m_hallWebView->setAcceptDrops(false);
}

// Checks the scheme before the view sees the address. A refused address, including one with no
// scheme such as "host/index", leaves the current page and any notice as they are.
void Harbel::loadPage(const QString& address) {
  const QUrl url(address, QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    qInfo("hall: not loading a %s page", qPrintable(scheme));
    return;
  }
  m_pageNotice->hide();
  m_hallWebView->load(url);
}

// Reads the screen anew on each call. The show and resize handlers call it too, so the minimum
// follows a change of the primary screen.
void Harbel::adjustMinSize() {
  const QSize screen = primaryScreenSize();
  m_screenWidth = screen.width();
  m_screenHeight = screen.height();
  setMinimumSize(hallWindowSize(screen));
}

// Relies on the screen size stored by adjustMinSize.
void Harbel::initWindowSize() { setGeometry(hallWindowGeometry(QSize(m_screenWidth, m_screenHeight))); }

// Changes the pictures only; callers set m_bMax next to it, and the two must stay in step.
void Harbel::setMaxPictures(bool maximised) {
  if (maximised) {
    setPictures(m_maxBtn, kRes + QStringLiteral("but_recovery_hot"), kRes + QStringLiteral("but_recovery_nor"));
  } else {
    setPictures(m_maxBtn, kRes + QStringLiteral("but_max_hot"), kRes + QStringLiteral("but_max_nor"));
  }
}

void Harbel::MinWindow() { showMinimized(); }

// Toggles on m_bMax and not on the real window state. The flag changes after the show call, so a
// state event sent by showMaximized still finds it false and changeEvent leaves it alone.
void Harbel::MaxWindow() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (m_bMax) {
    showNormal();
    setMaxPictures(false);
    m_bMax = false;
  } else {
    showMaximized();
    setMaxPictures(true);
    m_bMax = true;
  }
  m_maxBtn->update();
}

void Harbel::CloseWidget() { close(); }

void Harbel::slot_openHall() {
  Q_ASSERT(QThread::currentThread() == thread());
  show();
  // show() does not undo minimising. Clearing only this bit keeps a maximised window maximised
  // when it comes back.
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

void Harbel::slot_changeSkin(const QString& skinPath) {
  m_bSkin = true;
  m_skinPath = skinPath;
  const QImage picture(skinPath);
  // Mirrored left to right once here, so painting only copies it. A picture that cannot be read
  // leaves an empty pixmap, and the title then shows the colour alone.
  m_skinPicture = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture.mirrored(true, false));
  title->update();
}

void Harbel::slot_changeSkinColor(const QString& color) {
  m_bSkin = true;
  m_skinColor = color;
  title->update();
}

// Paints the skin in place of the title's style sheet background and returns whether it did. It
// may run only during the title's own paint event, as Qt allows no painter on a widget outside it.
bool Harbel::paintTitle() {
  if (!m_bSkin) return false;
  QPainter painter(title);
  painter.fillRect(title->rect(), QColor(m_skinColor));
  if (!m_skinPicture.isNull()) {
    // Aligned to the right edge: a 600 px picture in a 1248 px title starts at x 648. A wider one
    // gets a negative x and loses its left part.
    painter.drawPixmap(title->width() - m_skinPicture.width(), 0, m_skinPicture);
  }
  return true;
}

// Turns presses on the title into a window resize or move. The cast needs a mouse event, which
// eventFilter ensures by checking the type first. Only the steps of a manual move are swallowed;
// everything else returns false and goes on to the widget.
bool Harbel::handleFrameMouse(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    // Runs later from the event loop and not inside the double-click; with the window as context,
    // the timer does nothing if the window is gone.
    case QEvent::MouseButtonDblClick: QTimer::singleShot(200, this, &Harbel::MaxWindow); return false;
    case QEvent::MouseButtonPress: {
      if (mouse->button() != Qt::LeftButton) return false;
      // After a system move or resize the release may not reach the widget, so a press starts from
      // a clean state as well.
      m_dragging = false;
      m_pressAt = mouse->globalPos();
      // Keeps the grabbed point under the pointer. A press at (500, 300) with the frame at (400,
      // 280) stores (100, 20); moving to (530, 310) then puts the frame at (430, 290).
      m_dragOffset = mouse->globalPos() - frameGeometry().topLeft();
      // The event's own position is relative to the watched widget, so the global one is mapped to
      // the window. A press on an edge resizes and never becomes a move.
      const Qt::Edges edges = frameEdges(mapFromGlobal(mouse->globalPos()), size());
      m_movePending = !edges;
      if (edges && windowHandle()) windowHandle()->startSystemResize(edges);
      return false;
    }
    case QEvent::MouseMove:
      if (!(mouse->buttons() & Qt::LeftButton)) return false;
      // The move starts once the pointer has really moved, so a double-click stays a click.
      if (m_movePending && (mouse->globalPos() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_movePending = false;
        // Where the platform refuses the system move, the following move events shift the window
        // by hand.
        m_dragging = !(windowHandle() && windowHandle()->startSystemMove());
      }
      if (!m_dragging) return false;
      move(mouse->globalPos() - m_dragOffset);
      return true;
    case QEvent::MouseButtonRelease:
      m_dragging = false;
      m_movePending = false;
      return false;
    default: return false;
  }
}

bool Harbel::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the title's own painting, which would cover the skin. Before any skin is
  // set the event passes through.
  if (watched == title && event->type() == QEvent::Paint && paintTitle()) return true;
  if (watched == liveNameLabel && event->type() == QEvent::MouseButtonPress) {
    // A press on the show's name hides the hall and asks the client for the current show. The
    // movie stops while nobody sees it, and slot_rebackHall starts it again.
    m_liveMovie->stop();
    hide();
    m_link->sendMsg(QStringLiteral("OpenCurShow"));
    return false;
  }
  if ((watched == title || watched == m_capPicLabel || watched == m_mCapPicLabel) &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
       event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
    return handleFrameMouse(event);
  }
  return QWidget::eventFilter(watched, event);
}

void Harbel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The outline stays visible because the main layout leaves a 1 px margin on each side.
  painter.drawRoundedRect(rect(), 4, 4);
}

void Harbel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  adjustMinSize();
  QPainterPath outline;
  outline.addRoundedRect(rect(), 4, 4);
  // A mask is a fixed region, so it is rebuilt for each size. Its radius of 4 must match the
  // outline drawn in paintEvent.
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void Harbel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  adjustMinSize();
}

void Harbel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !m_bMax) return;
  // Minimised keeps Qt's maximised bit (the window comes back maximised), yet the button
  // offers maximising again, as after any other change away from the button's maximised look.
  const Qt::WindowStates state = windowState();
  if ((state & (Qt::WindowMinimized | Qt::WindowFullScreen)) ||
      (state != Qt::WindowNoState && !(state & Qt::WindowMaximized))) {
    // Only the button is reset, not the window; the next click on it calls showMaximized again.
    setMaxPictures(false);
    m_bMax = false;
  }
}

// Gives a button the selected look and takes it from the one before. Afterwards m_curBtn and
// m_preBtn are the same button. A category's selected icon is not set here but in categoryClick,
// which knows the entry.
void Harbel::selectButton(VyPushButtonEx* button) {
  setAllPictures(button, kNavPushed);
  if (button == m_hotBtn) button->SetIcon(true, kRes + QStringLiteral("but_hot_push"), kSelectedIconAt);
  button->SetSelectedState(true);
  button->update();
  m_curBtn = button;
  // A second click on the same button must skip this, or it would lose the look just given. The
  // old button is reset before the pointer moves on, since unselectPreButton works on m_preBtn.
  if (m_preBtn && m_preBtn != button) {
    unselectPreButton();
    m_preBtn = button;
  }
}

void Harbel::unselectPreButton() {
  if (!m_preBtn) return;
  setAllPictures(m_preBtn, kNavNormal);
  if (m_preBtn == m_hotBtn) {
    m_preBtn->SetIcon(true, kRes + QStringLiteral("but_hot_nor"), kSelectedIconAt);
  } else {
    for (const PROGRAM_CLASS_INFO& category : m_classInfoList) {
      // The entry is found by the drawn caption, which slot_HallSubClass sets to the category's
      // name. Without a match the icon stays as it is.
      if (category.name == m_preBtn->GetText()) m_preBtn->SetIcon(true, category.norPicPath, kSelectedIconAt);
    }
  }
  m_preBtn->SetSelectedState(false);
  m_preBtn->update();
}

void Harbel::HotRecomm() {
  selectButton(m_hotBtn);
  loadPage(defaultPageAddress(m_settings));
}

// Selects the button, then looks for its category by name and loads that page. The position, 0 to
// 5, indexes m_classBtns. If no entry matches, the button is still selected but the page does not
// change.
void Harbel::categoryClick(int position) {
  Q_ASSERT(QThread::currentThread() == thread());
  VyPushButtonEx* button = m_classBtns[static_cast<std::size_t>(position)];
  selectButton(button);
  // These two categories show the user's own data; categoryPageAddress still adds the identity
  // only for a service address.
  const bool withIdentity = position == 3 || position == 4;
  // Starts at the button's own position, so earlier entries are not considered. There is no break:
  // if a name occurs twice from there on, the last one is loaded last.
  for (int i = position; i < m_classInfoList.size(); ++i) {
    const PROGRAM_CLASS_INFO& category = m_classInfoList.at(i);
    if (category.name != button->text()) continue;
    button->SetIcon(true, category.selPicPath, kSelectedIconAt);
    loadPage(categoryPageAddress(category, withIdentity, m_settings, m_link->credentials()));
  }
}

void Harbel::FirstClassClick() { categoryClick(0); }
void Harbel::SecondClassClick() { categoryClick(1); }
void Harbel::ThirdClassClick() { categoryClick(2); }
void Harbel::FourClassClick() { categoryClick(3); }
void Harbel::FiveClassClick() { categoryClick(4); }
void Harbel::RankingListBtnClick() { categoryClick(5); }

// Reloads the page of the selected button, not the address now in the view. After a search, which
// leaves the selection alone, it therefore goes back to the selected button's page. A category
// goes through categoryClick and so reads the credentials afresh.
void Harbel::RefreshPage() {
  if (!m_curBtn) return;
  if (m_curBtn == m_hotBtn) {
    loadPage(defaultPageAddress(m_settings));
    return;
  }
  for (std::size_t i = 0; i < m_classBtns.size(); ++i) {
    if (m_classBtns[i] == m_curBtn) categoryClick(static_cast<int>(i));
  }
}

void Harbel::slot_HallSubClass(const QList<PROGRAM_CLASS_INFO>& hallClassInfoList) {
  Q_ASSERT(QThread::currentThread() == thread());
  // The whole list is kept although six buttons can show at most six entries: with eight, the last
  // two get no button but remain for the searches by name.
  m_classInfoList = hallClassInfoList;
  for (int i = 0; i < hallClassInfoList.size() && i < static_cast<int>(m_classBtns.size()); ++i) {
    VyPushButtonEx* button = m_classBtns[static_cast<std::size_t>(i)];
    button->SetIcon(true, hallClassInfoList.at(i).norPicPath, kIconAt);
    button->SetText(true, hallClassInfoList.at(i).name, kCaptionAt);
    button->show();
    button->update();
  }
}

void Harbel::slot_linkClicked(const QUrl& url) {
  Q_ASSERT(QThread::currentThread() == thread());
  // A notice about an earlier link must not stay beside the result of this one.
  m_pageNotice->hide();
  const LinkAction action = linkAction(url);
  switch (action.kind) {
    case LinkAction::OpenChannel:
      // Puts the hall behind other windows so that it does not cover the channel the client opens.
      lower();
      m_link->sendMsg(QStringLiteral("openchannelid:") + action.channel);
      break;
    case LinkAction::OpenBrowser:
      if (!m_browser(url)) tellPageNotOpened(url);
      break;
    case LinkAction::Drop: qInfo("hall: dropped a %s link", qPrintable(url.scheme())); break;
  }
}

// Where the desktop has no browser the toolkit only writes a line to the standard error.
void Harbel::tellPageNotOpened(const QUrl& url) {
  constexpr int kShownLength = 120;
  // The display form leaves out a password contained in the address.
  QString address = url.toDisplayString();
  // The ellipsis counts towards the limit: 300 characters become 119 plus the ellipsis, and
  // exactly 120 stay whole.
  if (address.size() > kShownLength) address = address.left(kShownLength - 1) + QChar(0x2026);
  // Keep this to a single arg() call. A second one in the chain could take a "%20" inside the
  // address for a placeholder.
  m_pageNotice->setText(QStringLiteral("无法打开网页 %1：没有找到可用的浏览器。").arg(address));
  m_pageNotice->show();
}

void Harbel::slot_Search(const QString& strCondition) {
  // The condition arrives percent-encoded from the search box and must not be encoded again.
  loadPage(searchPageAddress(m_settings, strCondition, m_link->credentials()));
}

void Harbel::RecentChns() {
  // Sent on each click, also on one that hides the popup; the list fills itself when the answer
  // arrives.
  m_http->getRecentChannel();
  const QPoint corner = m_recentBtn->mapToGlobal(QPoint(0, 0));
  // For a button at (1000, 20), 22 high, and a popup 300 wide, the corner is (805, 56).
  m_recentWidget->move(corner.x() - m_recentWidget->width() / 2 - 45, corner.y() + m_recentBtn->height() + 14);
  if (m_recentWidget->isVisible()) {
    m_recentWidget->hide();
  } else {
    m_recentWidget->show();
    // The popup closes on losing the activation, so it has to gain it first.
    m_recentWidget->activateWindow();
  }
}

// Puts the live bar with the channel's name in the logo's place and shows the hall again.
void Harbel::slot_rebackHall(const QString& channelName) {
  m_capPicLabel->hide();
  liveNameLabel->setText(channelName);
  m_liveMovie->start();
  liveWidget->show();
  // Applies to this one show, so the hall returns without taking the focus. It is cleared
  // afterwards so that slot_openHall can activate the window as usual.
  setAttribute(Qt::WA_ShowWithoutActivating);
  show();
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void Harbel::slot_rebackHallSetAnchor(const QString& strAnchor) {
  // Any other text leaves the flag unchanged.
  if (strAnchor == QLatin1String("1")) m_bAnchor = true;
  if (strAnchor == QLatin1String("0")) m_bAnchor = false;
}

// Ends the current show from the hall: it undoes what slot_rebackHall displayed and then tells the
// client. While m_bAnchor is set, the user has to confirm first.
void Harbel::on_closeLiveButton_clicked() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (m_bAnchor) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("直播提示:"),
                    QStringLiteral("您正在麦序上，确定要退出频道吗？"), QMessageBox::NoButton, this, Qt::Dialog);
    box.setIconPixmap(QPixmap(kRes + QStringLiteral("pic_audio.png")));
    QPushButton* yes = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Escape or closing the box counts as the cancel button.
    box.setEscapeButton(no);
    box.exec();
    // Without a clear yes, the bar, the movie and the flag stay as they were and no message is
    // sent.
    if (box.clickedButton() != yes) return;
    m_bAnchor = false;
  }
  m_liveMovie->stop();
  liveWidget->hide();
  m_capPicLabel->show();
  m_link->sendMsg(QStringLiteral("CloseCurShow"));
}

}  // namespace harbel
