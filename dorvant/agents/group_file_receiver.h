// Received group pictures and voice messages: fetches each file from the file server into the
// user's group picture or group voice folder (and converts voice from AMR to WAV there) before
// the views hear of the message. Lives on the group chat agent's thread, as a child of
// GroupChatNotify.
//
// Every message ends in exactly one notification on the UI hub, with the local file in
// localPath, or with localPath empty and the reason in spare (GroupFileSpare): a net name that
// is not one safe file name ([A-Za-z0-9._-], not starting with ".") is never fetched, so
// nothing lands outside the group folders. Each download has its own completion object, and a
// conversion's end is matched by its WAV path, so any number of files, even of one name, may
// be on their way at once; ends that match nothing are dropped.
#pragma once

#include "dorvant/records/group_records.h"

#include <QList>
#include <QObject>
#include <QString>

class GroupChatSigSenderForUI;
class HttpDownloadFile;

class GroupFileReceiver : public QObject {
  Q_OBJECT
 public:
  GroupFileReceiver(GroupChatSigSenderForUI& results, QObject* parent);
  ~GroupFileReceiver() override;

  // The message as received (fileName as the message names it, localPath empty).
  void receivePicture(const GroupPictureMessageNotify& message);
  void receiveVoice(const GroupVoiceMessageNotify& message);

 private slots:
  void slot_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 duration);
  void slot_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 duration, QString reason);

 private:
  struct PendingPicture {
    GroupPictureMessageNotify message;
    HttpDownloadFile* download = nullptr;
  };
  struct PendingVoice {
    GroupVoiceMessageNotify message;
    HttpDownloadFile* download = nullptr;  // null once fetched
    QString wavPath;                       // the conversion's output, once fetched
  };

  using Fetched = void (GroupFileReceiver::*)(HttpDownloadFile*, bool, const QString&);
  // A completion object of its own for one download, whose end goes to `fetched`.
  HttpDownloadFile* newDownload(Fetched fetched);
  // Fetches the named file into the group folder; a download that cannot start ends at once.
  void start(HttpDownloadFile* download, const QString& netName, const QString& folder, Fetched fetched);
  void pictureFetched(HttpDownloadFile* download, bool success, const QString& path);
  void voiceFetched(HttpDownloadFile* download, bool success, const QString& path);
  // The fetched voice whose conversion writes wavPath, or -1.
  int findDecode(quint64 groupId, const QString& wavPath) const;
  void reportPicture(GroupPictureMessageNotify message, const QString& localPath, int spare);
  void reportVoice(GroupVoiceMessageNotify message, const QString& localPath, int spare);

  GroupChatSigSenderForUI& results_;
  QList<PendingPicture> pictures_;
  QList<PendingVoice> voices_;
};
