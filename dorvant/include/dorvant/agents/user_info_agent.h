// The signed-in user's own record, and user cards (profiles) with their head pictures.
// Lives on the agent thread.
//
// The current-user operations are direct calls from any thread, guarded by the agent's mutex.
// The request operations are direct calls from any thread that only hand the request to the
// HTTP client; its answers and the picture downloads are handled on the agent thread and leave
// as the signals below, queued to their receivers.
//
// Edits are applied to the current record at once. When the service refuses an edit or a head
// picture upload, the agent reads the card again (so the record gets the service's values back)
// and says so with sig_onEditUserInfoFailed or sig_onUploadUserPhotoFailed. A picture of the
// user's own that cannot be encoded (it could not be read) is neither shown nor uploaded:
// sig_onUploadUserPhotoFailed says so at once.
#pragma once

#include "dorvant/export.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>

class HttpDownLoadPictureInterface;
class QThread;
class RoomAgent;

class DORVANT_EXPORT UserInfoAgent : public QObject {
  Q_OBJECT
 public:
  // home: the thread the agent lives on, null for the agent thread. rooms: the room agent
  // whose hearts the own card counts with, null for the facade's.
  explicit UserInfoAgent(QThread* home = nullptr, RoomAgent* rooms = nullptr);
  ~UserInfoAgent() override;

  // Any thread.
  quint64 getCurrentUserId() const;
  void setCurrentUserId(quint64 userId);
  void getCurrentUserInfo(SHOW_USER_INFO& out) const;
  // Replaces the whole record; the current user id is kept apart and not touched.
  void setCurrentUserInfo(const SHOW_USER_INFO& info);
  // Sets the record's noble level alone, under the lock, so that no other change made meanwhile
  // is lost (as a read, change and write back from another thread would lose it).
  void setCurrentUserNobleLevel(int nobleLevel);
  GenderType getCurrentUserGender() const;

  // Requests; any thread.
  void getUserInfo(quint64 userId);
  void getProvince();
  void getCity(int provinceCode);
  void getUnionList(quint64 userId);
  void editSimpleUserInfo(quint64 userId, const QString& nickname, const QString& signature);
  void editUserInfo(SHOW_USER_INFO& info);
  // iconIndex: a built-in head icon, or -1 for the picture given.
  void uploadUserPhoto(quint64 userId, int iconIndex, const QPixmap& picture);

 signals:
  void sig_onGetUserVcard(SHOW_USER_INFO userinfo);
  void sig_onGetSelfVcard(SHOW_USER_INFO userinfo);
  void sig_selfHeadPixmap(QPixmap headPic);
  void sig_headPixmap(QPixmap headPic, quint64 userId);
  void sig_onEditSimpleUserInfo(QString nickname, QString signature);
  void sig_onGetProvince(QMap<int, QString> provinceMap);
  void sig_onGetCity(QMap<int, QString> cityMap);
  // Declared for the views; the agent reads the edited card again instead.
  void sig_onEditUserInfo(quint64 userId);
  void sig_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList, quint64 userId);
  // The service did not take an edit or a head picture; the card is being read again. Also,
  // without reading the card, for a chosen head picture that was not uploaded.
  void sig_onEditUserInfoFailed(quint64 userId);
  void sig_onUploadUserPhotoFailed(quint64 userId);

 private slots:
  void slot_onEditSimpleUserInfo();
  void slot_onEditUserInfo(quint64 userId);
  void slot_onGetUserVcard(QString json);
  void slot_onGetProvince(QMap<int, QString> provinceMap);
  void slot_onGetCity(QMap<int, QString> cityMap);
  void slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> channelList, quint64 userId);
  void slot_onUploadUserImage(QString picName, quint64 userId);
  void slot_onEditFailed(quint64 userId);
  void slot_onUploadUserImageFail(quint64 userId);
  void slot_downloadHeadPic(bool downloadSuccess, QString picPath, quint64 id);

 private:
  void initConnect();
  void downloadUserPicture(const QString& url, quint64 userId);
  RoomAgent* rooms() const;

  mutable QMutex mutex_;
  SHOW_USER_INFO currentUser_;
  quint64 currentUserId_ = 0;
  RoomAgent* const rooms_;
  // Agent thread only: one picture download per user at a time.
  QMap<quint64, HttpDownLoadPictureInterface*> downloads_;
};
