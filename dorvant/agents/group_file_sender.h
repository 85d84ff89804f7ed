// Group pictures and voice messages on their way out, and a group's new head picture. Lives on
// the group chat agent's thread, as a child of the agent.
//
// A picture is uploaded to the file server, then its net name (behind the request's content
// prefix) is sent to the group; a PNG copy is kept in the group picture folder under the net
// name. A recording is converted from "<name>.wav" to "<name>.amr" on the transcoding thread,
// uploaded, and "duration;net name" sent; once the server took it, both files move into the
// group voice folder under the net name. Several pictures and voices may be in flight per
// group: each is told apart by its group and its local file.
//
// Every send ends in exactly one result on the UI hub (sig_onSendGroupPictureMessage or
// sig_onSendGroupVoiceMessage), whose request names where the local file now is:
// - the server's answer: 0 "success", or 1 with the server's text;
// - kRequestTimedOut or kRequestNotSent when no answer comes;
// - 2 with a text when nothing was sent: an upload that failed or named no single safe file,
//   a recording that could not be converted, a message the signalling client refused;
// - kRequestRefused with a text when nothing was sent or cut: a recording whose name does not
//   end in ".wav", a message longer than its field.
// A recording's AMR file is ours: a send that fails after the conversion removes it (unless
// another send of the same recording still needs it); the recording is never touched then.
// The head picture's answer goes to the UI hub unchanged; a failed upload is told there once,
// by the sender that asked for it, as sig_onEditGroupHeadPicFailed with 2 and a text. So are
// head picture bytes that hold no picture (empty, unreadable), which are not uploaded.
#pragma once

#include "dorvant/records/group_callback_records.h"
#include "dorvant/records/group_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class GroupChatSigSender;
class GroupChatSigSenderForUI;
class KorvoCommonHolder;

class GroupFileSender : public QObject {
  Q_OBJECT
 public:
  GroupFileSender(KorvoCommonHolder& korvo, GroupChatSigSenderForUI& results, QObject* parent);

  // Hears the server's answers to sent group messages and the requests that get none.
  void connectHub(GroupChatSigSender& hub);

  void sendPicture(const GroupPictureMessage& request);
  void sendVoice(const GroupVoiceMessage& request);
  void editHeadPicture(const GroupBase& group, const QByteArray& picture);

 private slots:
  void slot_postIMGroupPicFile(QString localFilename, QString netFilename, qint64 groupId, qint64 errorCode);
  void slot_postIMGroupVoiceFile(QString localFilename, QString netFilename, qint64 groupId, qint64 errorCode);
  void slot_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 duration);
  void slot_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 duration, QString reason);
  void slot_onSendGroupMsg(int cseq, Result_t answer);
  void slot_requestFailed(int cmd, int cseq, int code);
  void slot_onEditGroupHeadPic(quint64 groupId, QString picUrl);
  void slot_onEditGroupHeadPicFail(quint64 groupId, qint64 errCode);

 private:
  // A voice message waiting for its conversion or upload.
  struct PendingVoice {
    GroupVoiceMessage request;
    QString amrPath;  // the converted file, which is uploaded
  };

  int findPicture(quint64 groupId, const QString& localFile) const;
  int findVoice(quint64 groupId, const QString& amrPath) const;
  void reportPicture(const GroupPictureMessage& request, int result, const QString& message);
  void reportVoice(const GroupVoiceMessage& request, int result, const QString& message);
  // Sends the uploaded file's message; its sequence number, or below 1 when the content does
  // not fit or the client refused it, which has been reported then.
  template <typename Request>
  int sendUploaded(const Request& request, uint32_t kind, const QByteArray& content,
                   void (GroupFileSender::*report)(const Request&, int, const QString&));
  // Moves the sent recording and its AMR file into the group voice folder under the net name;
  // the request with the WAV file's path as it now is.
  GroupVoiceMessage moveSentVoice(GroupVoiceMessage request) const;
  // Removes the AMR file made for a voice send that failed.
  void discardAmr(const GroupVoiceMessage& request) const;
  // Forgets one head picture upload of the group; false when this sender has none in flight.
  bool takeHeadUpload(quint64 groupId);

  KorvoCommonHolder& korvo_;
  GroupChatSigSenderForUI& results_;
  QList<GroupPictureMessage> pictures_;  // waiting for their upload
  QList<PendingVoice> voices_;
  QHash<quint64, int> headUploads_;  // head picture uploads in flight, by group
};
