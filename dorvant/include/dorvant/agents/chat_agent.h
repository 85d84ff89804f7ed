// One-to-one chat. Lives on the agent thread.
//
// Sends text, picture and voice messages to a friend: a picture is uploaded to the file server
// first and its net name sent; a recorded WAV file is converted to AMR on the transcoding thread,
// uploaded, and "duration;net name" sent. A sent picture is copied into the user's chat picture
// folder under its net name, as a received one is kept. Every send ends in exactly one
// sig_onSendChatMessage, whose request carries the local path again for pictures (the copy, once
// sent and copied) and voice:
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
// carries the local path. One sender's messages come out in the order they came in, each once
// (as sig_recvMessage or sig_recvMessageError): a text waits for the picture before it. A net name must be one safe
// segment ([A-Za-z0-9._-], not starting with
// "."); any other name, a failed download or a failed conversion ends in sig_recvMessageError and
// nothing is fetched or written outside the chat folders.
//
// Server history: the friends' message counts of the last 60 days, then their messages. The
// server sends them all at every sign-in, so only those the user's history does not hold yet
// (stored, or received by this process) go the receive road, oldest first; and a message pushed
// after a page listed it is not announced again. No message is refused for its time: each is
// given one as it arrives (settleSentTime). Local history goes to the user database through
// DBManager.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/im_records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class ChatDbHandler;
class ChatSigSender;
class HttpDownloadFile;
class KorvoCommonHolder;
class QThread;
class ReceivedMessageTally;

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

  // Gives a received message the time it is announced, stored and shown under, the one rule for
  // it: the server's seconds where the record has them; else its time text read as local time
  // (gearbin/local_time.h: a time the clocks skipped reads forward); else, with a log line, the
  // time it arrived, now. A record given seconds here gets its time text made of them. Any thread.
  static void settleSentTime(Vy_RecvMsgData& message);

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
  // A received message on its way out: a picture or voice waits for its download or conversion,
  // and any message for those of its sender before it.
  struct PendingReceive {
    Vy_RecvMsgData message;  // as received, then as announced
    HttpDownloadFile* handler = nullptr;
    int duration = 0;
    QString wavPath;  // voice, once downloaded
    bool done = false;
    QString error;  // when done: empty, or why the message is dropped
  };

  int sendMessageRequest(const Vy_SendMsgRequest& request);
  int getHistoryMessageCountRequest(const Vy_HistoryMessageCountRequest& request);
  int getHistoryMessageRequest(const Vy_HistoryMessageRequest& request);
  // Sends after an upload, or answers the upload's failure.
  void sendUploaded(bool voice, const QString& localFilename, const QString& netFilename, qint64 peerId,
                    qint64 errCode);
  void failSend(Vy_SendMsgRequest request, int code, int spareCode, const QString& text);
  int findUpload(bool voice, quint64 receiverId, const QString& uploadPath) const;
  // Takes a message in: fetches its file, then announces it in its turn.
  void receive(const Vy_RecvMsgData& msg);
  // Forgets what no history page asked for from now on can list.
  void forgetUnlistable();
  // Fetches the file of the entry at `index`.
  void download(int index, const QString& netName, int duration);
  void downloadFinished(HttpDownloadFile* handler, bool success, const QString& path);
  // Ends the entry (with an error, or announced) and lets out what is ready.
  void finishReceive(int index, const QString& error = QString());
  void announceReady();
  // The messages of a history page that the friend's stored history does not hold.
  void slot_storedReceived(quint64 requestId, QList<MessageInfo> stored);
  // Removes the AMR file made for a voice send of the recording that failed.
  void discardAmr(const QString& wavPath) const;

  KorvoCommonHolder& korvo_;
  ChatSigSender& hub_;
  ChatDbHandler* db_;

  // Agent thread only.
  QList<PendingUpload> uploads_;
  QHash<int, QString> sentFiles_;   // the local path of a picture or voice send, by sequence number
  QList<PendingReceive> received_;  // in order of arrival
  // What this process took in or found listed, for as long as a page can list it.
  const std::unique_ptr<ReceivedMessageTally> tally_;
  // History pages waiting for the stored history they are checked against, by request.
  QHash<quint64, QList<Vy_RecvMsgData>> unchecked_;
  quint64 nextCheck_ = 0;
};
