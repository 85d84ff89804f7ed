// The audience of the current show room: one record per user in the room, keyed by user id.
// Audience pages are queued as they arrive and worked off one page per kind (users, robots)
// per tick; each worked page asks for its successor, so a room of many thousands loads over
// several seconds without stalling anyone. Presence pushes and the room agent's kicks and bans
// change the list at once. What changed leaves as this object's signals, which the room agent
// passes on as its own.
//
// Threads: the slots run on the bridge's home thread (the transcoding thread in the client);
// the getters, updateManageLevel, pageAsked and clearAll on any thread. Every access to the
// store and to the pages last asked for takes the audience lock; no signal is emitted while it
// is held.
#pragma once

#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class QThread;
struct UserInfo;

// What the bridge needs of the room and the signed-in user. Called on the bridge's thread.
class AudienceHost {
 public:
  virtual ~AudienceHost() = default;
  virtual quint64 currentChannelId() const = 0;
  virtual SHOW_USER_INFO currentUser() const = 0;
  virtual void storeCurrentUser(const SHOW_USER_INFO& user) = 0;
  virtual ANCHOR_INFO currentAnchor() const = 0;
  virtual void storeCurrentAnchor(const ANCHOR_INFO& anchor) = 0;
  // Sets the rear-light status of a freshly loaded record.
  virtual void decorate(SHOW_USER_INFO& user) const = 0;
  // Asks the room server for a page; the answer comes back through the slots below.
  virtual void requestUserPage(int index) = 0;
  virtual void requestRobotPage(int index) = 0;
};

class QTimer;

class AudienceBridge : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPageSize = 50;
  static constexpr int kRobotPageLimit = 20;
  static constexpr int kRetryLimit = 3;
  static constexpr int kTickMs = 500;

  // How the queues are worked: by two timers on the home thread, each running only while its
  // queue holds pages (a page queued to an idle queue is worked at the next turn of the event
  // loop, each further one a tick of kTickMs after the one before), or only when a test calls
  // slot_UserTaskRun / slot_RebotTaskRun itself.
  enum class Ticks { Timers, Manual };
  enum class Kind { Users, Robots };

  // home: the thread the bridge lives on; null for the transcoding thread. The host must
  // outlive the bridge.
  explicit AudienceBridge(AudienceHost& host, QThread* home = nullptr, Ticks ticks = Ticks::Timers);
  ~AudienceBridge() override;

  // Changes how the queues are worked (on the bridge's thread): end-to-end tests take the
  // room agent's feeder off its timers and tick it themselves.
  void setTicks(Ticks ticks);

  bool getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const;
  // A copy of the whole store that shares no data with it.
  void getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const;
  // Sets a listed user's management level; false when the user is not listed.
  bool updateManageLevel(quint64 userId, int level);
  // Empties the store, resets the retry count and forgets the pages last asked for; queued
  // pages are dropped when worked, since their room is no longer the current one.
  void clearAll();
  // Notes a page request before it is sent to the room server, so that its answer cannot come
  // first. An error answer without a body names no room or page: it counts as the failure of
  // the page of its kind asked for last.
  void pageAsked(Kind kind, quint64 channelId, int index);

  // The record of a room-server user description (an audience entry or a presence push),
  // with the nickname rule: a blank alias becomes the current user's nickname for the current
  // user, else the user number.
  static SHOW_USER_INFO userRecord(const UserInfo& user, const SHOW_USER_INFO& currentUser);
  // The per-user debug lines' switch: "/writeuserinfo/write" = "1" in the user's
  // $XDG_CONFIG_HOME/vy/userinfo.ini, which only a person debugging writes; read once per
  // worked page and per leave push.
  static bool userInfoLogOn();

  // Queued pages not yet worked (on the bridge's thread).
  int queuedUserPages() const { return userTasks_.size(); }
  int queuedRobotPages() const { return robotTasks_.size(); }

 signals:
  // Inputs emitted by the room agent.
  void sig_ChangeChannel();
  void sig_AudienceLeave(quint64 nUserId);

  // Outputs, passed on by the room agent under the same names.
  void sig_onGetAudiences(int nChannelId);
  void sig_updateVipBox(QVariant res);
  void sig_updateHaveCarAudiences(QVariant res);
  void sig_ownNobleIncome(QVariant res);
  void sig_resetMicListHostLevelPic(quint64 nUserID, int nchorLevel);
  void sig_nobleCome(int nobelPic, QString strNick);
  void sig_updateCarNum(int nCount);
  void sig_updateCar();
  void sig_updateVipAudiences();
  void sig_updateHostRearLight();
  void sig_audienceEnter(quint64 nUserId);
  void sig_audienceEnterPub(QString strUserNickName, qint64 nNumber);
  void sig_audienceModify(quint64 nUserId);
  void sig_audienceLeave(quint64 nUserId);
  void sig_audienceLeavePub(QString struserName, qint64 nVynumber);
  void sig_carLeave(quint64 nCarId);
  void sig_nobleIncome(quint64 nUserId);
  void sig_updateAdmins(QVariant res);
  void sig_updateShowActUserInfo(QVariant res);
  void sig_updateShowActAnchorInfo(QVariant res);
  void sig_supportLeave(quint64 nUserId);

 public slots:
  void slot_ClearTaskList();
  void slot_UserTaskRun();
  void slot_RebotTaskRun();
  void slot_onGetOnlineUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetOnlineRebotInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyUserOnline(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetUserInfo(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyExitChannel(QVariant res, int err_no, QString err_msg);
  void slot_AudienceLeave(quint64 nUserId);

 private:
  struct Task {
    QVariant res;
    int cseq = 0;
    int errNo = 0;
    QString errMsg;
  };
  struct AskedPage {
    quint64 channelId = 0;
    int index = 0;
  };

  // One tick of a queue's timer (null when ticked by hand): a page worked, the next tick armed.
  void tick(QList<Task>& queue, Kind kind, QTimer* ticks);
  void runTask(QList<Task>& queue, Kind kind);
  void workPage(const struct GetOnlineUserInfoResponse& page, Kind kind);
  void failPage(quint64 index, Kind kind);
  void requestPage(Kind kind, int index);
  // Takes in a presence push for the current room: the stored record, or false.
  bool takeInPush(const QVariant& res, int errNo, SHOW_USER_INFO& out);
  void removeAndAnnounce(quint64 userId);

  AudienceHost& host_;
  QList<Task> userTasks_;
  QList<Task> robotTasks_;
  QTimer* userTicks_ = nullptr;  // single-shot, children; null when ticked by hand
  QTimer* robotTicks_ = nullptr;

  mutable QMutex mutex_;  // the audience lock
  QMap<quint64, SHOW_USER_INFO> audience_;
  int retries_ = 0;  // failed pages re-requested in a row, users and robots alike
  AskedPage askedUsers_;
  AskedPage askedRobots_;
};
