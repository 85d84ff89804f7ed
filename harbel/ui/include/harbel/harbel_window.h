// The hall program's window: a frameless window with a drawn title area (logo, current-show
// bar, search box, recent button, window buttons), a row of navigation buttons for the hot
// page and the service's categories, and a web view with the hall pages. Links in the pages
// open channels in the client (over the link) or http(s) pages in the browser (a page no browser
// opened is said in a line over the pages); pages load only over http(s), without plug-ins. UI
// thread only.
#pragma once

#include "harbel/common_data_define.h"
#include "harbel/hall_settings.h"

#include <QList>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QWebView;

namespace harbel {

class HttpMgr;
class LocalSocketMgr;
class RecentWidget;
class SearchWidget;
class VyPushButtonEx;

// The pages' network: only http and https requests leave; any other scheme fails at once.
class HallPageNetwork : public QNetworkAccessManager {
  Q_OBJECT

 public:
  using QNetworkAccessManager::QNetworkAccessManager;

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) override;
};

class Harbel : public QWidget {
  Q_OBJECT

 public:
  // The window of the process, on the process's link, web client and installed settings.
  static Harbel* instance();

  // Opens an address in the desktop's browser; false when none could be started.
  using BrowserOpener = std::function<bool(const QUrl&)>;

  // `pages` carries the web view's requests (owned by the caller; a HallPageNetwork of the
  // window's own when null); `browser` opens other sites' pages (QDesktopServices when null).
  Harbel(LocalSocketMgr* link, HttpMgr* http, const HallSettings& settings, QNetworkAccessManager* pages = nullptr,
         BrowserOpener browser = nullptr);
  ~Harbel() override;

  bool isMaxByButton() const { return m_bMax; }
  bool isAnchor() const { return m_bAnchor; }
  VyPushButtonEx* currentButton() const { return m_curBtn; }
  RecentWidget* recentWidget() const { return m_recentWidget; }
  QWebView* webView() const { return m_hallWebView; }
  // The line that says a page could not be opened; hidden while there is nothing to say.
  QLabel* pageNotice() const { return m_pageNotice; }
  QMovie* liveMovie() const { return m_liveMovie.get(); }

 public slots:
  void MinWindow();
  void MaxWindow();
  void CloseWidget();
  void slot_openHall();
  void slot_changeSkin(const QString& skinPath);
  void slot_changeSkinColor(const QString& color);

  void HotRecomm();
  void FirstClassClick();
  void SecondClassClick();
  void ThirdClassClick();
  void FourClassClick();
  void FiveClassClick();
  void RankingListBtnClick();
  void RefreshPage();
  void RecentChns();
  void slot_HallSubClass(const QList<harbel::PROGRAM_CLASS_INFO>& hallClassInfoList);
  void slot_linkClicked(const QUrl& url);
  void slot_Search(const QString& strCondition);
  void slot_rebackHall(const QString& channelName);
  void slot_rebackHallSetAnchor(const QString& strAnchor);
  void on_closeLiveButton_clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildForm();
  void initWidgets();
  void initConnect();
  void initWebView(QNetworkAccessManager* pages);
  void adjustMinSize();
  void initWindowSize();
  void setMaxPictures(bool maximised);
  void selectButton(VyPushButtonEx* button);
  void unselectPreButton();
  void categoryClick(int position);
  void loadPage(const QString& address);
  // Says in the window that no browser opened `url`, as text.
  void tellPageNotOpened(const QUrl& url);
  bool paintTitle();
  bool handleFrameMouse(QEvent* event);

  LocalSocketMgr* m_link;
  HttpMgr* m_http;
  HallSettings m_settings;

  QWidget* title = nullptr;
  QLabel* m_capPicLabel = nullptr;
  QWidget* liveWidget = nullptr;
  QLabel* liveMovieLabel = nullptr;
  QLabel* liveNameLabel = nullptr;
  VyPushButtonEx* closeLiveButton = nullptr;
  QLabel* m_mCapPicLabel = nullptr;
  SearchWidget* searchwidget = nullptr;
  VyPushButtonEx* m_recentBtn = nullptr;
  QLabel* m_sepLab = nullptr;
  VyPushButtonEx* m_minBtn = nullptr;
  VyPushButtonEx* m_maxBtn = nullptr;
  VyPushButtonEx* m_closeBtn = nullptr;
  QWidget* titlebar = nullptr;
  VyPushButtonEx* m_hotBtn = nullptr;
  std::array<VyPushButtonEx*, 6> m_classBtns{};  // first to five, then the ranking list
  VyPushButtonEx* m_refreshBtn = nullptr;
  QWebView* m_hallWebView = nullptr;
  QLabel* m_pageNotice = nullptr;
  BrowserOpener m_browser;

  VyPushButtonEx* m_curBtn = nullptr;
  VyPushButtonEx* m_preBtn = nullptr;
  bool m_bMax = false;
  QList<PROGRAM_CLASS_INFO> m_classInfoList;
  RecentWidget* m_recentWidget = nullptr;
  QString m_skinPath;
  QPixmap m_skinPicture;  // mirrored, loaded when the path changes
  QString m_skinColor;
  bool m_bSkin = false;
  std::unique_ptr<QMovie> m_liveMovie;
  bool m_bAnchor = false;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  QPoint m_pressAt;
  bool m_movePending = false;  // pressed on the caption, not yet moved far enough
  QPoint m_dragOffset;         // a manual move where the platform cannot move the window
  bool m_dragging = false;
};

}  // namespace harbel
