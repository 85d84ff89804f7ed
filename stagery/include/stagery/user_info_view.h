// The room window's user cards: requests to the user information, room and room manager agents,
// and their answers repeated unchanged (every view repeats every answer of the agent, also those
// another view asked for). Keeps nothing of what passes. A method whose agent is missing does
// nothing. Lives on the window's thread; answers arrive queued.
#pragma once

#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>

class RoomAgent;
class RoomManagerAgent;
class UserInfoAgent;

class STAGERY_EXPORT UserInfoView : public QObject {
  Q_OBJECT
 public:
  explicit UserInfoView(QObject* parent = nullptr);

  void getUserInfo(quint64 userId);
  void getCurUserInfo();
  // All 64 bits set without a user information agent.
  quint64 getCurUserId();
  void editSimpleUserInfo(QString nickname, QString signature);
  void editUserInfo(SHOW_USER_INFO info);
  void getProvince();
  void getCity(int provinceId);
  void getUnionList(quint64 userId);
  void enterChannel(quint64 channelId);
  // Leaves the union of that id through the HTTP API.
  void exitChannel(quint64 id);
  // Leaves the union of that id through the room server.
  void exitUnion(quint64 id);
  // A picture of the user's own (number -1).
  void uploadCustomHeadIcon(quint64 userId, const QPixmap& picture);
  // The built-in head picture `index`.
  void uploadSystemHeadIcon(quint64 userId, int index);

 signals:
  void sig_onGetUserVcard(SHOW_USER_INFO userinfo);
  void sig_onGetSelfVcard(SHOW_USER_INFO userinfo);
  void sig_selfHeadPixmap(QPixmap headPic);
  void sig_headPixmap(QPixmap headPic, qulonglong userId);
  void sig_onGetProvince(QMap<int, QString> provinceMap);
  void sig_onGetCity(QMap<int, QString> cityMap);
  void sig_onGetMyChanlList(QList<CHANLLISTCELLINFO> myChannelInfoList, qulonglong userId);

 private slots:
  void slot_onGetUserVcard(SHOW_USER_INFO userinfo);
  void slot_onGetSelfVcard(SHOW_USER_INFO userinfo);
  void slot_selfHeadPixmap(QPixmap headPic);
  void slot_headPixmap(QPixmap headPic, qulonglong userId);
  void slot_onGetProvince(QMap<int, QString> provinceMap);
  void slot_onGetCity(QMap<int, QString> cityMap);
  void slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> myChannelInfoList, qulonglong userId);

 private:
  UserInfoAgent* m_userInfoAgent = nullptr;
  RoomAgent* m_roomAgent = nullptr;
  RoomManagerAgent* m_roomManagerAgent = nullptr;
};
