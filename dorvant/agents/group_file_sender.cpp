/*
 * Carries outgoing group pictures and voice messages through their stages, each started by a call
 * and finished by a signal. A picture waits in pictures_ for its upload; a recording waits in
 * voices_ for its conversion to AMR and then its upload. Once the group message has a sequence
 * number, the request moves to GroupPendingRequestCache under that number, until
 * slot_onSendGroupMsg or slot_requestFailed takes it out and reports it. Those two slots run only
 * after connectHub. For head pictures just a count per group is kept, which tells this sender
 * whether a failure may be its own.
 */
#include "group_file_sender.h"

#include "amr_file_dec_and_enc_mgr.h"
#include "amr_transcoding.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/records/im_records.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "group_chat_notify.h"
#include "group_uplink.h"
#include "im_record_conversions.h"
#include "net_file_name.h"
#include "owner_files/owner_file.h"
#include "pending_request_cache.h"
#include "thread_check.h"
#include "upload_picture.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <QFile>
#include <QImage>

#include <optional>

namespace {

const QString kSuccess = QStringLiteral("success");
const QString kPictureUploadFailed = QStringLiteral("upload picture error!");
const QString kVoiceUploadFailed = QStringLiteral("upload voice file error!");
const QString kNotSent = QStringLiteral("the message could not be sent");
const QString kTooLong = QStringLiteral("the message is too long for its field");
const QString kHeadUploadFailed = QStringLiteral("the head picture could not be uploaded");
const QString kHeadUnreadable = QStringLiteral("the chosen head picture cannot be read");
const QString kWavSuffix = QStringLiteral(".wav");

// The AMR file made of a recording, whose name ends in ".wav": beside it, under its base name.
QString amrPathOf(const QString& wavPath) {
  // Cuts four characters without looking at them: "rec.wav" has 7, so the first 3 are kept and the
  // result is "rec.amr". sendVoice checks the suffix before a path gets here.
  return wavPath.left(wavPath.size() - kWavSuffix.size()) + QStringLiteral(".amr");
}

// The answer's result for a picture or voice: 0 "success", or 1 with the server's text.
int answerResult(const Result_t& answer) { return answer.code == 0 ? 0 : 1; }

// Callers append the file name directly, so the folder path has to end in a slash itself.
QString groupFolder(bool voice) {
  FilePathMgr* paths = FilePathMgr::instance();
  return NetFileName::forwardSlashes(voice ? paths->getUserGroupChatAudioPath() : paths->getUserGrpChatPicPath());
}

void logUploadFailure(const char* what, const QString& local, const QString& net, qint64 errorCode) {
  Logger::instance()->LogError(QStringLiteral("GroupFileSender: the %1 upload of %2 failed (code %3, name \"%4\")")
                                   .arg(QLatin1String(what), local)
                                   .arg(errorCode)
                                   .arg(net));
}

// The one result of a send of a picture or voice, carrying the request it answers.
template <typename Response, typename Request>
Response resultOf(const Request& request, int result, const QString& message) {
  // Response is named by the caller, as it cannot be deduced from the arguments; Request is
  // deduced.
  Response response;
  response.request = request;
  response.result = result;
  response.message = message;
  return response;
}

}  // namespace

GroupFileSender::GroupFileSender(KorvoCommonHolder& korvo, GroupChatSigSenderForUI& results, QObject* parent)
    : QObject(parent), korvo_(korvo), results_(results) {
  HttpResSender* replies = HttpResSender::instance();
  // These reply signals are shared, so each slot first looks for an entry of its own and ignores
  // an answer that matches none.
  connect(replies, &HttpResSender::signal_postIMGroupPicFileResponse, this, &GroupFileSender::slot_postIMGroupPicFile);
  connect(replies, &HttpResSender::signal_postIMGroupAudioFileResponse, this,
          &GroupFileSender::slot_postIMGroupVoiceFile);
  // One relay per hub, however many agents share it, so each answer reaches the views once.
  connect(replies, &HttpResSender::sig_onEditGroupHeadPic, &results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPic,
          Qt::UniqueConnection);
  connect(replies, &HttpResSender::sig_onEditGroupHeadPic, this, &GroupFileSender::slot_onEditGroupHeadPic);
  connect(replies, &HttpResSender::sig_onEditGroupHeadPicFail, this, &GroupFileSender::slot_onEditGroupHeadPicFail);
  AMRTranscoding* transcoder = AMRTranscoding::instance();
  connect(transcoder, &AMRTranscoding::signal_EndTranscoding, this, &GroupFileSender::slot_EndTranscoding);
  connect(transcoder, &AMRTranscoding::signal_TranscodingFailed, this, &GroupFileSender::slot_TranscodingFailed);
}

void GroupFileSender::connectHub(GroupChatSigSender& hub) {
  // Without these connections a sent request would stay in the cache and its result would not be
  // reported from here.
  connect(&hub, &GroupChatSigSender::sig_onSendGroupMsg, this, &GroupFileSender::slot_onSendGroupMsg);
  connect(&hub, &GroupChatSigSender::sig_requestFailed, this, &GroupFileSender::slot_requestFailed);
}

void GroupFileSender::reportPicture(const GroupPictureMessage& request, int result, const QString& message) {
  emit results_.sig_onSendGroupPictureMessage(resultOf<GroupPictureMessageResponse>(request, result, message));
}

void GroupFileSender::reportVoice(const GroupVoiceMessage& request, int result, const QString& message) {
  emit results_.sig_onSendGroupVoiceMessage(resultOf<GroupVoiceMessageResponse>(request, result, message));
}

int GroupFileSender::findPicture(quint64 groupId, const QString& localFile) const {
  // A file sent twice to one group gives two entries with equal keys; the first answer takes the
  // older and the second the other.
  for (int i = 0; i < pictures_.size(); ++i)
    if (pictures_[i].groupId == groupId && pictures_[i].localFile == localFile) return i;
  return -1;
}

int GroupFileSender::findVoice(quint64 groupId, const QString& amrPath) const {
  // The AMR path serves as key twice: for the end of the conversion and for the upload's answer.
  for (int i = 0; i < voices_.size(); ++i)
    if (voices_[i].request.groupId == groupId && voices_[i].amrPath == amrPath) return i;
  return -1;
}

// --- Pictures ---------------------------------------------------------------------------------

void GroupFileSender::sendPicture(const GroupPictureMessage& request) {
  VY_ASSERT_THREAD(thread());
  // Only the prefix is known yet. Checking it now spares an upload that could not be used;
  // sendUploaded checks the whole content once the net name is there.
  if (!group_uplink::fits(request.contentPrefix.toUtf8())) {
    reportPicture(request, kRequestRefused, kTooLong);
    return;
  }
  // Listed before the upload is asked for, so that its answer finds the entry however soon it
  // comes.
  pictures_.append(request);
  Webmule::instance()->postIMGroupPicFile(request.localFile, static_cast<qint64>(request.userId),
                                          static_cast<qint64>(request.groupId));
}

void GroupFileSender::slot_postIMGroupPicFile(QString localFilename, QString netFilename, qint64 groupId,
                                              qint64 errorCode) {
  VY_ASSERT_THREAD(thread());
  const int index = findPicture(static_cast<quint64>(groupId), localFilename);
  if (index < 0) return;  // no longer waited for
  // From here the request exists only in this copy, so each way out must either report it or put
  // it into the cache.
  GroupPictureMessage request = pictures_.takeAt(index);
  // The net name is checked even when the upload succeeded, because it goes into the message and
  // also becomes part of a local path below.
  if (errorCode != 0 || !NetFileName::isSafe(netFilename)) {
    logUploadFailure("picture", localFilename, netFilename, errorCode);
    reportPicture(request, 2, kPictureUploadFailed);
    return;
  }
  request.netFile = netFilename;
  const int cseq = sendUploaded(request, kGroupPicture, (request.contentPrefix + request.netFile).toUtf8(),
                                &GroupFileSender::reportPicture);
  // Below 1 the failure has already been reported by sendUploaded; a second report here would give
  // the views two results.
  if (cseq < 1) return;
  // The views show the group's pictures from the group folder: keep a copy there, and name it
  // in the result only when it was made.
  const QString copy = groupFolder(false) + netFilename;
  // Decoding the file and saving it again makes the copy a PNG whatever the source format or the
  // net name's ending. If reading or writing fails, localFile keeps the original path and the send
  // goes on.
  const QImage picture(request.localFile);
  if (!picture.isNull() && vy::WriteOwnerOnly(copy, [&picture](QIODevice& out) { return picture.save(&out, "PNG"); }))
    request.localFile = copy;
  // Inserted after the copy, so the cached request names the final path. The answer is handled on
  // this same thread, so it cannot look here too early as long as nothing between the send and
  // this line runs an event loop.
  GroupPendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
}

// --- Voice ------------------------------------------------------------------------------------

void GroupFileSender::sendVoice(const GroupVoiceMessage& request) {
  VY_ASSERT_THREAD(thread());
  // The comparison is case-sensitive: "a.WAV" is refused. So is a bare ".wav", which would leave
  // no base name. This must precede amrPathOf, which relies on the suffix.
  if (!request.wavFile.endsWith(kWavSuffix) || request.wavFile.size() == kWavSuffix.size()) {
    reportVoice(request, kRequestRefused, QStringLiteral("the recording is not a .wav file"));
    return;
  }
  const QString amrPath = amrPathOf(request.wavFile);
  voices_.append(PendingVoice{request, amrPath});
  // Here true asks for encoding, from the WAV into the AMR file, with the group id as the
  // transcode id. GroupFileReceiver sends the same signal with false, and the slots on both sides
  // tell their work apart by that flag.
  emit amrFileDecAndEncMgr::instance()->sig_FileTransconding(request.groupId, request.wavFile, amrPath, true,
                                                             request.duration);
}

void GroupFileSender::slot_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 duration) {
  VY_ASSERT_THREAD(thread());
  if (!encode) return;  // decodes belong to the receivers
  const int index = findVoice(transcodeId, filePath);
  if (index < 0) return;  // another requester's
  // The duration reported by the transcoder replaces the one in the request, and is the one
  // written into the message. The entry stays listed, since the upload's answer is still to be
  // matched with it.
  voices_[index].request.duration = duration;
  // The transcode id is the group id that sendVoice passed in, so it can be given as the group
  // here.
  Webmule::instance()->postIMGroupAudioFile(filePath, static_cast<qint64>(voices_[index].request.userId),
                                            static_cast<qint64>(transcodeId));
}

void GroupFileSender::slot_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 /*duration*/,
                                             QString reason) {
  VY_ASSERT_THREAD(thread());
  if (!encode) return;
  const int index = findVoice(transcodeId, filePath);
  if (index < 0) return;
  // takeAt returns a copy that lives to the end of the statement, so the reference passed to
  // reportVoice stays valid although the entry is gone.
  reportVoice(voices_.takeAt(index).request, 2, QStringLiteral("the recording could not be converted: ") + reason);
}

void GroupFileSender::slot_postIMGroupVoiceFile(QString localFilename, QString netFilename, qint64 groupId,
                                                qint64 errorCode) {
  VY_ASSERT_THREAD(thread());
  const int index = findVoice(static_cast<quint64>(groupId), localFilename);
  if (index < 0) return;
  // The entry must be off the list before discardAmr runs: that method keeps a file which a listed
  // entry still names, and would otherwise find this very send.
  GroupVoiceMessage request = voices_.takeAt(index).request;
  if (errorCode != 0 || !NetFileName::isSafe(netFilename)) {
    logUploadFailure("voice", localFilename, netFilename, errorCode);
    discardAmr(request);
    reportVoice(request, 2, kVoiceUploadFailed);
    return;
  }
  request.netFile = netFilename;
  // A duration of 5 and the net name "a1.amr" give "5;a1.amr".
  const QByteArray content = QStringLiteral("%1;%2").arg(request.duration).arg(netFilename).toUtf8();
  Logger::instance()->LogDebug(QStringLiteral("Group Send VoiceFile:%1").arg(QString::fromUtf8(content)));
  const int cseq = sendUploaded(request, kGroupVoice, content, &GroupFileSender::reportVoice);
  // sendUploaded has reported the failure already; what remains is to remove the converted file,
  // which will not be sent.
  if (cseq < 1) {
    discardAmr(request);
    return;
  }
  GroupPendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
}

void GroupFileSender::discardAmr(const GroupVoiceMessage& request) const {
  const QString amrPath = amrPathOf(request.wavFile);
  // The group is not compared, because one recording sent to two groups has the same AMR path for
  // both. The file stays while either send is waiting in voices_.
  for (const PendingVoice& voice : voices_)
    if (voice.amrPath == amrPath) return;
  // The result is ignored; a file that is already gone needs no further step.
  QFile::remove(amrPath);
}

GroupVoiceMessage GroupFileSender::moveSentVoice(GroupVoiceMessage request) const {
  const QString folder = groupFolder(true) + request.netFile;
  // Derived before wavFile changes below, since the moved recording has another base name.
  const QString amrPath = amrPathOf(request.wavFile);
  // The suffix is added to the whole net name: "a1.amr" gives "a1.amr.amr" for this file and
  // "a1.amr.wav" for the recording. QFile::rename does not overwrite an existing file; a failure
  // here leaves the AMR file where it was.
  if (QFile::exists(amrPath)) QFile::rename(amrPath, folder + QStringLiteral(".amr"));
  // wavFile changes only after a successful rename, so after a failed one the result still names
  // the old path.
  if (QFile::exists(request.wavFile) && QFile::rename(request.wavFile, folder + kWavSuffix))
    request.wavFile = folder + kWavSuffix;
  return request;
}

// --- Sending and answers ----------------------------------------------------------------------

template <typename Request>
int GroupFileSender::sendUploaded(const Request& request, uint32_t kind, const QByteArray& content,
                                  void (GroupFileSender::*report)(const Request&, int, const QString&)) {
  // group_uplink::send copies without checking the length, so this test has to come first. The
  // returned 0 is below 1 like a refusal by the client, and callers need just one check for both.
  if (!group_uplink::fits(content)) {
    (this->*report)(request, kRequestRefused, kTooLong);
    return 0;
  }
  const int cseq = group_uplink::send(korvo_, request.userId, request.groupId, kind, content);
  // Reported here for pictures and voices alike, through the method the caller passed; callers
  // only clean up and stop.
  if (cseq < 1) (this->*report)(request, 2, kNotSent);
  return cseq;
}

void GroupFileSender::slot_onSendGroupMsg(int cseq, Result_t answer) {
  VY_ASSERT_THREAD(thread());
  // Text and the rooms' public messages share the answer and the cache: look before taking.
  GroupPendingRequestCache* cache = GroupPendingRequestCache::instance();
  // The type held in the variant decides whose answer this is. One that holds neither a picture
  // nor a voice request matches no branch, and its cache entry is left for whoever put it there.
  QVariant kept;
  cache->value(cseq, &kept);
  const QString text = answer.code == 0 ? kSuccess : im_records::text(answer.text);
  if (kept.userType() == qMetaTypeId<GroupPictureMessage>()) {
    cache->take(cseq, &kept);
    reportPicture(kept.value<GroupPictureMessage>(), answerResult(answer), text);
  } else if (kept.userType() == qMetaTypeId<GroupVoiceMessage>()) {
    cache->take(cseq, &kept);
    GroupVoiceMessage request = kept.value<GroupVoiceMessage>();
    // An accepted voice is moved before the report, so the views get the recording's new path.
    // After a refusal only the AMR file goes and the recording stays in place.
    if (answer.code == 0)
      request = moveSentVoice(request);
    else
      discardAmr(request);
    reportVoice(request, answerResult(answer), text);
  }
}

void GroupFileSender::slot_requestFailed(int /*cmd*/, int cseq, int code) {
  VY_ASSERT_THREAD(thread());
  GroupPendingRequestCache* cache = GroupPendingRequestCache::instance();
  QVariant kept;
  cache->value(cseq, &kept);
  // Any code but the timeout gets the general text; the code itself is passed on as the result.
  const QString text = code == kRequestTimedOut ? QStringLiteral("the server did not answer in time") : kNotSent;
  if (kept.userType() == qMetaTypeId<GroupPictureMessage>()) {
    cache->take(cseq, &kept);
    reportPicture(kept.value<GroupPictureMessage>(), code, text);
  } else if (kept.userType() == qMetaTypeId<GroupVoiceMessage>()) {
    cache->take(cseq, &kept);
    const GroupVoiceMessage request = kept.value<GroupVoiceMessage>();
    // Removed before the report; the request still names the untouched recording.
    discardAmr(request);
    reportVoice(request, code, text);
  }
}

// --- Head picture -----------------------------------------------------------------------------

void GroupFileSender::editHeadPicture(const GroupBase& group, const QByteArray& picture) {
  VY_ASSERT_THREAD(thread());
  const std::optional<QByteArray> bytes = upload_picture::decodable(picture);
  if (!bytes) {
    Logger::instance()->LogError(
        QStringLiteral("GroupFileSender: the head picture chosen for group %1 is no picture (%2 bytes); "
                       "nothing was uploaded")
            .arg(group.groupId)
            .arg(picture.size()));
    // No upload was counted for this group, so the failure is reported directly, without
    // takeHeadUpload.
    emit results_.sig_onEditGroupHeadPicFailed(group.groupId, 2, kHeadUnreadable);
    return;
  }
  // A group without an entry starts from 0, as QHash creates the value on first access. Counted
  // before the upload is asked for, so that its answer finds the count.
  ++headUploads_[group.groupId];
  Webmule::instance()->editGroupHeadPic(group.userId, group.groupId, *bytes);
}

bool GroupFileSender::takeHeadUpload(quint64 groupId) {
  // With two uploads in flight the first answer lowers the count from 2 to 1 and the second
  // removes the entry. No zero is ever left behind, so a missing entry means that none is in
  // flight.
  const auto found = headUploads_.find(groupId);
  if (found == headUploads_.end()) return false;
  if (--found.value() == 0) headUploads_.erase(found);
  return true;
}

void GroupFileSender::slot_onEditGroupHeadPic(quint64 groupId, QString /*picUrl*/) {
  VY_ASSERT_THREAD(thread());
  takeHeadUpload(groupId);  // the relay has told the views
}

void GroupFileSender::slot_onEditGroupHeadPicFail(quint64 groupId, qint64 errCode) {
  VY_ASSERT_THREAD(thread());
  // Failures have no relay in the constructor, unlike successes, so the sender holding a count
  // must tell the views itself.
  if (!takeHeadUpload(groupId)) return;  // another agent's
  Logger::instance()->LogError(QStringLiteral("GroupFileSender: the head picture of group %1 was not stored (code %2)")
                                   .arg(groupId)
                                   .arg(errCode));
  emit results_.sig_onEditGroupHeadPicFailed(groupId, 2, kHeadUploadFailed);
}
