/*
 * Turns a received picture or voice notification into a local file and a signal to the views. A
 * picture waits in pictures_ while it downloads; a voice message waits in voices_ through its
 * download and then through its conversion to WAV. Whichever event finishes an entry takes it off
 * its list before reporting it, so a later end of the same work finds nothing and is dropped. The
 * receive methods, download ends and transcoder slots assert the object's own thread, so the lists
 * have no lock.
 */
#include "group_file_receiver.h"

#include "amr_file_dec_and_enc_mgr.h"
#include "amr_transcoding.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "gearbin/download_handlers.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "net_file_name.h"
#include "thread_check.h"
#include "webmule/webmule.h"

namespace {

// The text in why completes the sentence, as in: the picture "a.png" of group 7 could not be
// fetched.
void logFailure(const char* what, quint64 groupId, const QString& name, const QString& why) {
  Logger::instance()->LogError(QStringLiteral("GroupFileReceiver: the %1 \"%2\" of group %3 %4")
                                   .arg(QLatin1String(what), name)
                                   .arg(groupId)
                                   .arg(why));
}

// Where the entry of a download stands; -1 when it has gone (a second end of the same download).
template <typename Pending>
int entryOf(const QList<Pending>& pending, const HttpDownloadFile* download) {
  // Compares object addresses, not file names, so two downloads of one name stay apart.
  for (int i = 0; i < pending.size(); ++i)
    if (pending[i].download == download) return i;
  return -1;
}

}  // namespace

GroupFileReceiver::GroupFileReceiver(GroupChatSigSenderForUI& results, QObject* parent)
    : QObject(parent), results_(results) {
  // The transcoder is shared, so both slots also hear of other objects' conversions and must
  // filter them by direction, group and path.
  AMRTranscoding* transcoder = AMRTranscoding::instance();
  connect(transcoder, &AMRTranscoding::signal_EndTranscoding, this, &GroupFileReceiver::slot_EndTranscoding);
  connect(transcoder, &AMRTranscoding::signal_TranscodingFailed, this, &GroupFileReceiver::slot_TranscodingFailed);
}

GroupFileReceiver::~GroupFileReceiver() {
  // The download objects are created without a parent, so nothing else here would delete those
  // still pending. A voice entry past its download holds null, its object having been handed to
  // deleteLater already.
  for (const PendingPicture& entry : qAsConst(pictures_)) entry.download->deleteLater();
  for (const PendingVoice& entry : qAsConst(voices_))
    if (entry.download != nullptr) entry.download->deleteLater();
}

HttpDownloadFile* GroupFileReceiver::newDownload(Fetched fetched) {
  auto* download = new HttpDownloadFile;
  // The lambda adds the download's address, which the signal does not carry and entryOf needs.
  // Naming this as the context makes Qt drop the connection when the receiver is destroyed.
  connect(download, &HttpDownloadFile::sig_downloadHead, this,
          [this, download, fetched](bool success, QString path) { (this->*fetched)(download, success, path); });
  return download;
}

void GroupFileReceiver::start(HttpDownloadFile* download, const QString& netName, const QString& folder,
                              Fetched fetched) {
  // A negative result means that no download began, so the handler is called directly. The caller
  // must therefore have listed the entry first: otherwise the handler would find none and the
  // message would never be reported.
  if (Webmule::instance()->downLoadFile(NetFileName::downloadUrl(netName), NetFileName::forwardSlashes(folder),
                                        download) < 0)
    (this->*fetched)(download, false, QString());
}

void GroupFileReceiver::reportPicture(GroupPictureMessageNotify message, const QString& localPath, int spare) {
  message.localPath = localPath;
  message.spare = spare;
  emit results_.sig_onNotifyRecvGroupPictureMessage(message);
}

void GroupFileReceiver::reportVoice(GroupVoiceMessageNotify message, const QString& localPath, int spare) {
  message.localPath = localPath;
  message.spare = spare;
  emit results_.sig_onNotifyRecvGroupVoiceMessage(message);
}

// --- Pictures ---------------------------------------------------------------------------------

void GroupFileReceiver::receivePicture(const GroupPictureMessageNotify& message) {
  VY_ASSERT_THREAD(thread());
  if (!NetFileName::isSafe(message.fileName)) {
    logFailure("picture", message.groupId, message.fileName, QStringLiteral("is no usable file name"));
    reportPicture(message, QString(), kGroupFileUnusableName);
    return;
  }
  HttpDownloadFile* download = newDownload(&GroupFileReceiver::pictureFetched);
  // Listed before start, which may end the download before it returns.
  pictures_.append(PendingPicture{message, download});
  start(download, message.fileName, FilePathMgr::instance()->getUserGrpChatPicPath(),
        &GroupFileReceiver::pictureFetched);
}

void GroupFileReceiver::pictureFetched(HttpDownloadFile* download, bool success, const QString& path) {
  VY_ASSERT_THREAD(thread());
  const int index = entryOf(pictures_, download);
  if (index < 0) return;
  // Copied out and removed before the report, so the list is already consistent if a view's
  // handler leads back into this object.
  const GroupPictureMessageNotify message = pictures_.takeAt(index).message;
  // Deletion waits for the event loop, because this can run inside the download's own signal or
  // inside start.
  download->deleteLater();
  if (!success) {
    logFailure("picture", message.groupId, message.fileName, QStringLiteral("could not be fetched"));
    reportPicture(message, QString(), kGroupFileDownloadFailed);
    return;
  }
  reportPicture(message, path, kGroupFileReady);
}

// --- Voice ------------------------------------------------------------------------------------

void GroupFileReceiver::receiveVoice(const GroupVoiceMessageNotify& message) {
  VY_ASSERT_THREAD(thread());
  if (!NetFileName::isSafe(message.fileName)) {
    logFailure("voice file", message.groupId, message.fileName, QStringLiteral("is no usable file name"));
    reportVoice(message, QString(), kGroupFileUnusableName);
    return;
  }
  HttpDownloadFile* download = newDownload(&GroupFileReceiver::voiceFetched);
  // The empty wavPath marks a voice still downloading, which findDecode passes over.
  voices_.append(PendingVoice{message, download, QString()});
  start(download, message.fileName, FilePathMgr::instance()->getUserGroupChatAudioPath(),
        &GroupFileReceiver::voiceFetched);
}

void GroupFileReceiver::voiceFetched(HttpDownloadFile* download, bool success, const QString& path) {
  VY_ASSERT_THREAD(thread());
  const int index = entryOf(voices_, download);
  if (index < 0) return;
  download->deleteLater();
  // The reference holds only while the list is unchanged; after takeAt below it must not be used.
  PendingVoice& entry = voices_[index];
  entry.download = nullptr;
  if (!success) {
    const GroupVoiceMessageNotify message = voices_.takeAt(index).message;
    logFailure("voice file", message.groupId, message.fileName, QStringLiteral("could not be fetched"));
    reportVoice(message, QString(), kGroupFileDownloadFailed);
    return;
  }
  // The suffix is added, not exchanged: "a.amr" becomes "a.amr.wav". It is stored before the
  // request goes out, so that the conversion's end can be matched.
  entry.wavPath = path + QStringLiteral(".wav");
  // The group id doubles as the transcode id, and false asks for decoding, from path into wavPath.
  // The entry stays listed until a transcoder slot takes it.
  emit amrFileDecAndEncMgr::instance()->sig_FileTransconding(entry.message.groupId, entry.wavPath, path, false,
                                                             static_cast<quint64>(entry.message.duration));
}

int GroupFileReceiver::findDecode(quint64 groupId, const QString& wavPath) const {
  // Of two entries with the same group and WAV path, the older is returned, so each end settles
  // one message.
  for (int i = 0; i < voices_.size(); ++i)
    if (voices_[i].message.groupId == groupId && !voices_[i].wavPath.isEmpty() && voices_[i].wavPath == wavPath)
      return i;
  return -1;
}

void GroupFileReceiver::slot_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 /*duration*/) {
  VY_ASSERT_THREAD(thread());
  if (encode) return;  // the senders' conversions
  const int index = findDecode(transcodeId, filePath);
  if (index < 0) return;  // another receiver's
  // The duration shown is the one the sender wrote.
  reportVoice(voices_.takeAt(index).message, filePath, kGroupFileReady);
}

void GroupFileReceiver::slot_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 /*duration*/,
                                               QString reason) {
  VY_ASSERT_THREAD(thread());
  // Failed encodes are dealt with by GroupFileSender, which listens to the same signal.
  if (encode) return;
  const int index = findDecode(transcodeId, filePath);
  if (index < 0) return;
  const GroupVoiceMessageNotify message = voices_.takeAt(index).message;
  logFailure("voice file", message.groupId, message.fileName, QStringLiteral("could not be converted: ") + reason);
  reportVoice(message, QString(), kGroupFileDecodeFailed);
}
