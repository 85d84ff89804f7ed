// The host's and the login window's door to the agents at the login stage. Constructing it
// starts the agent layer (VyClient::initConnect) and the hall command handler, so the host
// makes exactly one, before any other view object. It is also where received messages leave
// the agents for the main panel: a friend's message is stored in the history, then handed on;
// a message from someone who is no friend is dropped. UI thread; the agents' answers arrive
// queued.
#pragma once

#include "dorvant/records/group_records.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/login_record.h"
#include "paneva/paneva_export.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QObject>
#include <QString>

class BuddyAgent;
class ChatAgent;
class LoginAgent;
class SystemDbMgr;
class UserInfoAgent;

class PANEVA_EXPORT LoginView : public QObject {
  Q_OBJECT
 public:
  explicit LoginView(QObject* parent = nullptr);
  ~LoginView() override;

  // state: the chosen online state, 0 to 4.
  void loginVy(QString account, QString password, int state);
  // Ends the login in flight: its failure still arrives, and the client stops trying.
  void cancelLogin();
  void checkVersion(bool isShowHint);
  void getLoginRecords();
  void insertLoginRecord(QString account, QString password, bool remember, bool autoLogin, QString headImage,
                         quint64 userId);
  void deleteLoginRecord(QString account);
  SystemDbMgr* getSystemDB();
  void closeSystemDB();
  // All bits set without a user information agent.
  quint64 getCurUserId();
  // The anchors whose going live the user hears about.
  void getNoticeAnchorList();

 signals:
  void sig_showLoginWindow(bool isShowHint);
  void sig_updateSoft(UpdateInfoDef updateInfo);
  // Every login result, after the user id was recorded.
  void sig_loginResponse(LoginResponseData loginResponseData);
  void sig_onGetLoginRecords(QList<LoginRecord> loginRecordList);
  // A friend's message, after it was handed to the history; friendInfo names him.
  void sig_recvFriendMessage(Vy_RecvMsgData msg, Vy_FriendBaseInfoData friendInfo);
  // A login was stored without its password: no secret store took it.
  void sig_onPasswordNotRemembered(QString loginId);
  void sig_recvGroupMessage(RecvGroupMessage_UI message);
  // Signed out elsewhere, and the client could not be started again: the session is over in this
  // process, which goes on (the host takes the user back to the login window).
  void sig_signedOutWithoutRestart();

 private slots:
  void slot_showLoginWindow(bool isShowHint);
  void slot_updateSoft(UpdateInfoDef updateInfo);
  void slot_loginResponse(LoginResponseData loginResponseData);
  void slot_KickUserOfflineUI(KickUserOfflineData kickInfo);
  void slot_recvMessage(Vy_RecvMsgData msg);
  void slot_recvMessageError(Vy_RecvMsgData msg, QString str);
  void slot_onNotifyGroupMessage(GroupTextMessageNotify notify);
  void slot_onNotifyGroupPicture(GroupPictureMessageNotify notify);
  void slot_onNotifyGroupAudio(GroupVoiceMessageNotify notify);

 private:
  void initConnect();

  LoginAgent* m_pLoginAgent = nullptr;
  UserInfoAgent* m_pUserInfoAgent = nullptr;
  ChatAgent* m_pChatAgent = nullptr;
  BuddyAgent* m_pBuddyAgent = nullptr;
};
