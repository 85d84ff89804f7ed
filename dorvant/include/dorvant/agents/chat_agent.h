// One-to-one chat. Lives on the agent thread.
//
// Sends text, picture and voice messages to a friend: a picture is uploaded to the file server
// first and its net name sent; a recorded WAV file is converted to AMR on the transcoding thread,
// uploaded, and "duration;net name" sent. Every send ends in exactly one sig_onSendChatMessage,
// whose request carries the local path again for pictures and voice:
// - the server's answer (its code as received);
// - a time-out or a request that never left (code kRequestTimedOut or kRequestNotSent);
// - a failure before sending, nothing sent (spareCode kSpareSendFailed: a failed conversion, an
//   upload answered with an error, with no name or with a name that is not one safe file name);
// - a refusal, nothing cut or sent (code kRequestRefused, spareCode kSpareTextTooLong: content
//   over 8191 bytes of UTF-8 or a message-server address over 31).
// The AMR file made of a recording ("<recording>.amr") is the agent's: it stays beside the
// recording after a send the server took, and is removed when a send fails after the conversion
// (unless another send of the same recording still waits for it). The recording stays.
// Room private messages (kind 100) share the send answer and the request cache: this agent
// leaves their entries to the room chat agent.
//
// Receives the friend messages the server pushes: a picture or voice file is downloaded from the
// file server into the user's chat folders (and voice decoded to WAV) before sig_recvMessage
// carries the local path. A net name must be one safe segment ([A-Za-z0-9._-], not starting with
// "."); any other name, a failed download or a failed conversion ends in sig_recvMessageError and
// nothing is fetched or written outside the chat folders.
//
// Server history: the friends' message counts of the last 60 days, then their messages, which
// go the receive road. Local history goes to the user database through DBManager.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/im_records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class ChatDbHandler;
class ChatSigSender;
class HttpDownloadFile;
class KorvoCommonHolder;
class QThread;

class DORVANT_EXPORT ChatAgent : public QObject {
  Q_OBJECT
 public:
  // The history the server is asked about: 60 days up to the request.
  static constexpr int kHistorySpanSeconds = 5184000;

  // With the library's signalling client and hub, on the agent thread.
  ChatAgent();
  // The collaborators must outlive the agent. home: the thread the agent lives on; null for
  // the agent thread.
  ChatAgent(KorvoCommonHolder& korvo, ChatSigSender& hub, QThread* home = nullptr);
  ~ChatAgent() override;

 signals:
  // Requests (any thread).
  bool sendText(Vy_SendMsgRequest req);
  bool sendPicture(const Vy_SendMsgRequest req);
  bool sendSound(const Vy_SendMsgRequest req);
  bool getHistoryMsgCount(const Vy_HistoryMessageCountRequest req);
  bool getDBMessageCount(quint64 friendId);
  bool getDBMessages(quint64 friendId, int curPage, int msgCount);
  bool addMessageToDatabase(quint64 friendUserID, QString friendNickname, bool isSendMsg, int msgType,
                            QString msgContent, QDateTime dateTime);

  // Results.
  void sig_onSendChatMessage(Vy_ChatResult response, Vy_SendMsgRequest requestData);
  void sig_recvMessage(Vy_RecvMsgData msg);
  void sig_recvMessageError(Vy_RecvMsgData msg, QString errorMsg);
  void sig_onGetDBMessageCount(int msgCount, quint64 Id);
  void sig_onGetMsgList(QList<MessageInfo> msgList);

 private slots:
  void slot_sendTextRequest(Vy_SendMsgRequest req);
  void slot_sendPictureRequest(Vy_SendMsgRequest req);
  void slot_sendSoundRequest(Vy_SendMsgRequest req);
  void slot_getHistoryMsgCountRequest(Vy_HistoryMessageCountRequest req);
  void slot_getDBMessageCount(quint64 friendId);
  void slot_getDBMessages(quint64 friendId, int curPage, int msgCount);
  void slot_addMessageToDatabase(quint64 friendUserID, QString friendNickname, bool isSendMsg, int msgType,
                                 QString msgContent, QDateTime dateTime);

  void slot_recvMessage(Vy_RecvMsgData msg);
  void slot_sendMessageResponse(int cseq, Vy_ChatResult vy_result);
  void slot_getHistoryMessageCountResponse(int cseq, Vy_HistoryMessageCountResponse vy_response);
  void slot_getHistoryMessageResponse(int cseq, Vy_HistoryMessageResponse vy_response);
  void slot_requestFailed(int cmd, int cseq, int code);
  void slot_postIMPeerPicFileResponse(QString localFilename, QString netFilename, qint64 peer_id, qint64 errCode);
  void slot_postIMPeerAudioFileResponse(QString localFilename, QString netFilename, qint64 peer_id, qint64 errCode);
  void slot_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 duration = 0);
  void slot_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 duration, QString reason);

 private:
  // A picture or voice send waiting for its conversion or upload.
  struct PendingUpload {
    Vy_SendMsgRequest request;  // as the view gave it
    QString uploadPath;         // the picture, or the AMR file made of the recording
  };
  // A received picture or voice message waiting for its download or conversion.
  struct PendingReceive {
    Vy_RecvMsgData message;  // as received
    HttpDownloadFile* handler = nullptr;
    int duration = 0;
    QString wavPath;  // voice, once downloaded
  };

  int sendMessageRequest(const Vy_SendMsgRequest& request);
  int getHistoryMessageCountRequest(const Vy_HistoryMessageCountRequest& request);
  int getHistoryMessageRequest(const Vy_HistoryMessageRequest& request);
  // Sends after an upload, or answers the upload's failure.
  void sendUploaded(bool voice, const QString& localFilename, const QString& netFilename, qint64 peerId,
                    qint64 errCode);
  void failSend(Vy_SendMsgRequest request, int code, int spareCode, const QString& text);
  int findUpload(bool voice, quint64 receiverId, const QString& uploadPath) const;
  void download(const Vy_RecvMsgData& message, const QString& netName, int duration);
  void downloadFinished(HttpDownloadFile* handler, bool success, const QString& path);
  void dropReceive(int index);
  // Removes the AMR file made for a voice send of the recording that failed.
  void discardAmr(const QString& wavPath) const;

  KorvoCommonHolder& korvo_;
  ChatSigSender& hub_;
  ChatDbHandler* db_;

  // Agent thread only.
  QList<PendingUpload> uploads_;
  QHash<int, QString> sentFiles_;  // the local path of a picture or voice send, by sequence number
  QList<PendingReceive> received_;
};
