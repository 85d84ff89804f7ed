// The room window's video area: its media requests and the native "windows" the media engine
// draws in (on Linux the VyRenderTarget of a video widget, passed through unchanged) to the room
// agent, the request to start a show to the HTTP client, and how the microphone side wants the
// area to look, repeated unchanged. Process-wide, made by the first instance() call on the
// window's thread and never deleted; the agent's and the HTTP client's signals arrive queued.
//
// A start-live answer goes to the host's or the link partner's signal by the anchor of the
// moment it arrives. Made before the agents exist, the view sends nothing to the agent and hears
// only the start-live answers.
#pragma once

#include "dorvant/records/mic_mode_types.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>

class STAGERY_EXPORT VideoAreaView : public QObject {
  Q_OBJECT
 public:
  static VideoAreaView* instance();

  void startPreview();
  void stopPreview();
  void sendOpenAudioRequest();
  void sendCloseAudioRequest();
  void sendOpenVedioRequest();
  void sendCloseVedioRequest();
  void sendNotifyLiveStartRequest();
  void sendDownMicRequest();
  void acceptLinkMic(bool accept);
  void recordVedio(bool start, QString strFilePath);
  void informHost(quint64 nUserID, QString strFilePath, int nType, int nFlag);
  void showReportDlg();
  void manualReOpenMedia();
  void setVolume(int nValue);
  void setMicVolume(int nValue);
  void saveHostWnd(void* window);
  void saveLinkerWnd(void* window);
  void saveGroupChatWnd(void* window);
  void saveMicVolumeWnd(void* window);
  void TestNetbroken();

  // Asks the service to start the show: as its anchor when the signed-in user is the anchor.
  void sendRequestOpenVideo();
  // An audience member's nickname, empty for anyone else.
  QString getNickNameByUserID(quint64 nUserID);
  void getPlaytoolsVisible(bool& bToolsVisible, bool& bTool1, bool& bTool2, bool& bTool3);

 public slots:
  void slot_setUIShowLinderWnd(bool bShow);
  void slot_setUIChangePlayStack(PlayStack eStack, bool bDispPanel);
  void slot_setUIRecord(bool bStart);
  void slot_setUIShowReport();
  void slot_setUIPlayerControl(bool bDispPanel, bool bDispBtnVedio, QString strBtnVedioCaption, bool bDispBtnPreview,
                               QString strBtnPreviewCaption);
  // Sets the tool flags by role (anchor and link partner, or audience and manager); another
  // role changes only their visibility.
  void slot_setUIPlayerTools(UserRole role, bool bVisible);
  void slot_MediaNetBroken(bool bBroken);
  void slot_setUIAskAgreeLinkMic(QString strMsg);
  void slot_setUIVoiceBtn(bool bEnabled, QString strCaption);
  void slot_setCurUserRole(UserRole role);
  void slot_showPromptBox(QString strMsg);
  void slot_exitchannel(qulonglong operator_uid, qulonglong channel_id, qulonglong by_operator_uid, uint close_type);

 signals:
  void sig_setUIShowLinderWnd(bool bShow);
  void sig_setUIChangePlayStack(PlayStack eStack, bool bDispPanel);
  void sig_setUIRecord(bool bStart);
  void sig_setUIShowReport();
  void sig_setUIPlayerControl(bool bDispPanel, bool bDispBtnVedio, QString strBtnVedioCaption, bool bDispBtnPreview,
                              QString strBtnPreviewCaption);
  void sig_MediaNetBroken(bool bBroken);
  void sig_setUIAskAgreeLinkMic(QString strMsg);
  void sig_setUIVoiceBtn(bool bEnabled, QString strCaption);
  void sig_setCurUserRole(UserRole role);
  void sig_showPromptBox(QString strMsg);
  void sig_exitchannel(qulonglong operator_uid, qulonglong channel_id, qulonglong by_operator_uid, uint close_type);
  void sig_goBackToHall();
  void sig_responseHostStartLive(bool bReq);
  void sig_responseLinkerStartLive(bool bReq);

 private slots:
  void slot_goBackToHall();
  void slot_responseStartLive(bool bReq);

 private:
  explicit VideoAreaView(QObject* parent = nullptr);
  void initConnect();
  // Whether the room's anchor is the signed-in user, all 64 bits compared.
  bool ownShow() const;

  bool tool1_ = false;
  bool tool2_ = false;
  bool tool3_ = false;
  bool toolsVisible_ = false;
};
