// The main panel head's door to the user's own card, her online state and the channel search.
// UI thread; the agents' answers arrive queued.
#pragma once

#include "dorvant/records/im_records.h"
#include "paneva/paneva_export.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

class BuddyAgent;
class RoomManagerAgent;
class UserInfoAgent;

class PANEVA_EXPORT MainHeadView : public QObject {
  Q_OBJECT
 public:
  explicit MainHeadView(QObject* parent = nullptr);
  ~MainHeadView() override;

  // The own card comes as sig_onGetSelfVcard.
  void getCurUserInfo();
  void editSimpleUserInfo(QString nickname, QString signature);
  // The result comes as sig_searchChannel.
  void searchChannel(QString text);
  // state: an OnlineState, 0 to 4; a failure comes as sig_updateOnlineStateError.
  void updateOnlineState(quint16 state);

 signals:
  void sig_onGetSelfVcard(SHOW_USER_INFO vCardInfo);
  void sig_updateSelfPicture(QPixmap headPic);
  // The service did not change the state (refused, or no answer).
  void sig_updateOnlineStateError();
  // The service took the state asked for.
  void sig_onlineStateUpdated(int state);
  void sig_searchChannel(QList<CHANLLISTCELLINFO> searchList);

 private slots:
  void slot_updateOnlineStateResponse(Vy_ChatResult result, Vy_UpdateOnlineStateRequest request);
  void slot_onGetSelfVcard(SHOW_USER_INFO vCardInfo);
  void slot_selfHeadPixmap(QPixmap headPic);

 private:
  BuddyAgent* m_pBuddyAgent = nullptr;
  UserInfoAgent* m_pUserInfoAgent = nullptr;
  RoomManagerAgent* m_pRoomManagerAgent = nullptr;
};
