// The top block of the main panel: the title row (version, skin, minimise, close), the user's own
// card (round head picture, nickname and signature edits, online-state button) and the channel
// search box with its popup. The one widget that talks to the head view: it asks for the own card,
// sends nickname and signature edits, the chosen state and server searches. A state or an edit
// the service refuses does not stay shown: the state returns to the last one accepted (and the
// panel's tray with it, through sig_loginState); after a refused edit the user agent reads the
// card again, whose arrival shows the kept nickname and signature. UI thread.
#pragma once

#include "dorvant/records/im_records.h"
#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"
#include "fronvel/pages/search_info.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class MainHeadView;
class QHeadEllipseBtn;
class QLabel;
class QLineEdit;
class QPushButton;
class SearchResultWidget;
class UserInfoCardWidget;
class UserLoginStateMenu;

class FRONVEL_EXPORT MainHead : public QWidget {
  Q_OBJECT
 public:
  explicit MainHead(QWidget* parent = nullptr);
  ~MainHead() override;

  void getCurUserInfo();
  void setLoginState(OnlineState state);

  // The state shown now and the one the service accepted last.
  int shownState() const { return shownState_; }
  // The popup, once the search text first changed.
  SearchResultWidget* searchPopup() const { return popup_; }
  UserInfoCardWidget* userCard() const { return card_; }
  MainHeadView* headView() const { return view_; }

 signals:
  void sig_closeVy();
  void sig_minVy();
  void sig_loginState(OnlineState onlineState);

 public slots:
  void on_closeButton_clicked();
  void on_minButton_clicked();
  void on_stateButton_clicked();
  void on_headImageButton_clicked();
  void on_nicknameLineEdit_editingFinished();
  void on_signLineEdit_editingFinished();
  void on_searchLineEdit_textChanged(const QString& text);
  void on_searchLineEdit_editingFinished();
  void on_enterButton_clicked();
  void on_clearButton_clicked();
  void slot_onGetSelfVcard(SHOW_USER_INFO vCardInfo);
  void slot_updateSelfPicture(QPixmap headPixmap);
  void slot_updateOnlineStateError();
  void slot_onlineStateUpdated(int state);
  void slot_searchChannel(QList<CHANLLISTCELLINFO> searchList);
  void slot_skinSel();
  void slot_skinChosen(quint64 id);
  void slot_skinChanged(QVariant vskindata);
  void slot_clickSearchItem(SearchInfo searchInfo);
  void slot_loginState(OnlineState onlineState);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildForm();
  void showElided(QLineEdit* edit, const QString& text, int room);
  void showState(int state);
  void applySkin(const SkinData& skin);

  MainHeadView* view_;
  UserInfoCardWidget* card_;
  UserLoginStateMenu* stateMenu_ = nullptr;
  SearchResultWidget* popup_ = nullptr;
  bool cardWanted_ = false;
  bool infoWanted_ = false;
  SHOW_USER_INFO ownCard_;
  bool nicknameSelected_ = false;
  bool signSelected_ = false;
  int shownState_ = Online;
  int acceptedState_ = Online;

  QWidget* skinWidget_;
  QPushButton* skinSelBtn_;
  QHeadEllipseBtn* headImage_;
  QLineEdit* nickname_;
  QLineEdit* sign_;
  QPushButton* stateButton_;
  QLineEdit* search_;
  QPushButton* clear_;
  QPushButton* enter_;
};
