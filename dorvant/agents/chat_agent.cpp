/*
 * Carries friend chat between the application and the server: sending, receiving, server history
 * and the local history database. A text goes out directly, while a picture is uploaded first and
 * a recording is converted to AMR and then uploaded; the record sent then carries the file
 * server's name. Pushed messages and those of history pages pass one tally against duplicates,
 * then one receive queue that downloads files and keeps each sender's order. Slots run on the
 * agent's thread, which is why the queues have no locks. Requests to the server are matched to
 * their answers by sequence number in a shared cache.
 */
#include "dorvant/agents/chat_agent.h"

#include "agent_thread_mgr.h"
#include "amr_file_dec_and_enc_mgr.h"
#include "amr_transcoding.h"
#include "chat_db_handler.h"
#include "db_manager.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "gearbin/download_handlers.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/local_time.h"
#include "gearbin/logger.h"
#include "korvo_common_holder.h"
#include "net_file_name.h"
#include "owner_files/owner_file.h"
#include "pending_request.h"
#include "received_message_key.h"
#include "received_message_tally.h"
#include "shared_types.h"
#include "thread_check.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include "korvo/IKorvoCommon.h"
#include "korvo/im_group_records.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// These reach the listeners as they stand: the first as the spareMsg of a failed send, the other
// two as the error text of a received message.
const QString kUploadCacheError = QStringLiteral("缓存数据错误");
const QString kPictureDownloadFailed = QStringLiteral("下载图片异常！");
const QString kVoiceDownloadFailed = QStringLiteral("下载音频异常！");

bool isFileKind(int kind) { return kind == PictureMessage || kind == VoiceMessage; }
// The kinds this agent receives; room private messages (kind 100) are the room chat agent's.
bool isFriendMessage(int kind) { return kind == TextMessage || isFileKind(kind); }

// The AMR file made of a recording: beside it, under its whole name.
QString amrPathOf(const QString& wavPath) { return wavPath + QStringLiteral(".amr"); }

// The user's own copy of a sent picture: in the chat picture folder under the name the file server
// gave it, as a received picture is kept, so the history keeps showing it when the original is
// moved or removed. The original when no copy can be made.
QString keptPictureCopy(const QString& original, const QString& netName) {
  // The name becomes a file name inside the user's folder, so it must have passed
  // NetFileName::isSafe before; sendUploaded checks that ahead of this call.
  QFile source(original);
  if (!source.open(QIODevice::ReadOnly)) return original;
  const QString copy = QDir(FilePathMgr::instance()->getUserChatPicPath()).filePath(netName);
  const bool copied = vy::WriteOwnerOnly(copy, [&source](QIODevice& out) {
    while (!source.atEnd()) {
      // Copies at most 64 KiB at a time, so a large picture is never held whole in memory. An
      // empty read before the end means a read error and a short write a full or failing disk;
      // either gives up the copy and the original's path is used.
      const QByteArray chunk = source.read(64 * 1024);
      if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return false;
    }
    return true;
  });
  return copied ? copy : original;
}

// The kinds this agent sends and answers; kind 100 belongs to the room chat agent.
bool isOwnSend(const QVariant& kept) {
  // The type is tested before the value is taken out. A QVariant with nothing in it has user type
  // 0, which matches no registered type, so an unknown sequence number is refused here too.
  return kept.userType() == qMetaTypeId<Vy_SendMsgRequest>() &&
         kept.value<Vy_SendMsgRequest>().msgType != RoomPrivateMessage;
}

}  // namespace

ChatAgent::ChatAgent() : ChatAgent(*KorvoCommonHolder::instance(), *ChatSigSender::instance()) {}

// The agent is built without a parent because Qt refuses to move an object that has one to another
// thread. The move comes last; the automatic connections made before it still hold, since Qt picks
// direct or queued delivery when a signal is emitted, not when it is connected.
ChatAgent::ChatAgent(KorvoCommonHolder& korvo, ChatSigSender& hub, QThread* home)
    : QObject(nullptr),
      korvo_(korvo),
      hub_(hub),
      db_(new ChatDbHandler(this)),
      tally_(std::make_unique<ReceivedMessageTally>()) {
  // Arguments of a queued signal are copied by their registered type. Without these registrations,
  // signals that cross threads could not be delivered.
  registerSharedTypes();
  qRegisterMetaType<QList<MessageInfo>>("QList<MessageInfo>");
  connect(this, &ChatAgent::sendText, this, &ChatAgent::slot_sendTextRequest);
  connect(this, &ChatAgent::sendPicture, this, &ChatAgent::slot_sendPictureRequest);
  connect(this, &ChatAgent::sendSound, this, &ChatAgent::slot_sendSoundRequest);
  connect(this, &ChatAgent::getHistoryMsgCount, this, &ChatAgent::slot_getHistoryMsgCountRequest);
  connect(this, &ChatAgent::getDBMessageCount, this, &ChatAgent::slot_getDBMessageCount);
  connect(this, &ChatAgent::getDBMessages, this, &ChatAgent::slot_getDBMessages);
  connect(this, &ChatAgent::addMessageToDatabase, this, &ChatAgent::slot_addMessageToDatabase);

  connect(&hub_, &ChatSigSender::sig_RecvMsg_RecvMessage, this, &ChatAgent::slot_recvMessage);
  connect(&hub_, &ChatSigSender::sig_onSendChatMessage, this, &ChatAgent::slot_sendMessageResponse);
  connect(&hub_, &ChatSigSender::sig_GetHistoryMessageCountResponse, this,
          &ChatAgent::slot_getHistoryMessageCountResponse);
  connect(&hub_, &ChatSigSender::sig_GetHistoryMessageResponse, this, &ChatAgent::slot_getHistoryMessageResponse);
  connect(&hub_, &ChatSigSender::sig_requestFailed, this, &ChatAgent::slot_requestFailed);

  HttpResSender* replies = HttpResSender::instance();
  connect(replies, &HttpResSender::signal_postIMPeerPicFileResponse, this, &ChatAgent::slot_postIMPeerPicFileResponse);
  connect(replies, &HttpResSender::signal_postIMPeerAudioFileResponse, this,
          &ChatAgent::slot_postIMPeerAudioFileResponse);
  AMRTranscoding* transcoder = AMRTranscoding::instance();
  transcoder->setTranscodeInterface(new amrFileDecAndEncInterface(this));
  connect(transcoder, &AMRTranscoding::signal_EndTranscoding, this, &ChatAgent::slot_EndTranscoding);
  connect(transcoder, &AMRTranscoding::signal_TranscodingFailed, this, &ChatAgent::slot_TranscodingFailed);

  // The database handler's answers for counts and lists are passed on as the agent's own signals.
  // Rows read for a duplicate check go to slot_storedReceived instead and are not announced.
  connect(db_, &ChatDbHandler::sig_onGetMsgCount, this, &ChatAgent::sig_onGetDBMessageCount);
  connect(db_, &ChatDbHandler::sig_onGetMsgList, this, &ChatAgent::sig_onGetMsgList);
  connect(db_, &ChatDbHandler::sig_onGetReceivedMsgs, this, &ChatAgent::slot_storedReceived);
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

ChatAgent::~ChatAgent() {
  // The handlers of unfinished downloads are created without a parent, so nothing else in the
  // agent's destruction would release them.
  for (const PendingReceive& entry : qAsConst(received_))
    if (entry.handler != nullptr) entry.handler->deleteLater();
}

// --- Sending --------------------------------------------------------------------------------

void ChatAgent::failSend(Vy_SendMsgRequest request, int code, int spareCode, const QString& text) {
  // A code of 0 does not mean success here: failed uploads and conversions are reported with code
  // 0 and a nonzero spareCode. Listeners have to look at both. The request goes back with the
  // content it was given, for a file the local path.
  Vy_ChatResult result;
  result.code = code;
  result.spareCode = spareCode;
  result.spareMsg = text;
  emit sig_onSendChatMessage(result, request);
}

namespace {

// The content as it goes on the wire: voice as "duration;net name".
QByteArray wireContent(const Vy_SendMsgRequest& request) {
  // A recording of 7 seconds stored as abc.amr becomes "7;abc.amr". The receive function splits
  // the same form at the semicolon.
  return (request.msgType == VoiceMessage ? QStringLiteral("%1;%2").arg(request.duration).arg(request.content)
                                          : request.content)
      .toUtf8();
}

// True when the content and the address fit their fields whole, with their terminating zeros.
bool fitsRecord(const Vy_SendMsgRequest& request) {
  // Sizes are counted in UTF-8 bytes, not characters, so a Chinese character usually takes three.
  // The strict comparison leaves room for the zero: a field of 100 bytes takes at most 99.
  return static_cast<size_t>(wireContent(request).size()) < sizeof(UplinkMessageRequest_s::message) &&
         static_cast<size_t>(request.mtsIp.toUtf8().size()) < sizeof(UplinkMessageRequest_s::mts_ip);
}

}  // namespace

// Sends a request that fits the record (fitsRecord); keeps it under its sequence number.
int ChatAgent::sendMessageRequest(const Vy_SendMsgRequest& request) {
  const QByteArray bytes = wireContent(request);
  const QByteArray address = request.mtsIp.toUtf8();
  // The record starts zeroed and memcpy copies the bytes without a terminator, so the zero after
  // each text comes from this initialization. Nothing here checks lengths; a request that skipped
  // fitsRecord could write past the fields.
  UplinkMessageRequest_s record{};
  record.from_user_id = request.fromUserId;
  record.to_user_id = request.toUserId;
  record.is_online = 1;
  std::memcpy(record.mts_ip, address.constData(), static_cast<size_t>(address.size()));
  record.mts_port = static_cast<uint32_t>(request.mtsPort);
  record.message_type = static_cast<uint32_t>(request.msgType);
  record.message_length = static_cast<uint32_t>(bytes.size());
  std::memcpy(record.message, bytes.constData(), static_cast<size_t>(bytes.size()));
  const int cseq = korvo_.common()->UplinkMessage(&record);
  // A number below 1 means nothing was sent, so there will be no answer and nothing is kept. The
  // caller then has to report the failure itself.
  if (cseq >= 1) PendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
  return cseq;
}

void ChatAgent::slot_sendTextRequest(Vy_SendMsgRequest req) {
  VY_ASSERT_THREAD(thread());
  if (!fitsRecord(req)) {
    failSend(req, kRequestRefused, kSpareTextTooLong, QStringLiteral("the message is too long"));
    return;
  }
  if (sendMessageRequest(req) < 1) failSend(req, kRequestNotSent, 0, QStringLiteral("the message could not be sent"));
}

void ChatAgent::slot_sendPictureRequest(Vy_SendMsgRequest req) {
  VY_ASSERT_THREAD(thread());
  // Queued before the upload starts, so the reply finds its request. The reply brings back just
  // the local path and the receiver, and findUpload searches by these.
  uploads_.append(PendingUpload{req, req.content});
  Webmule::instance()->postIMPeerPicFile(req.content, static_cast<qint64>(req.fromUserId),
                                         static_cast<qint64>(req.toUserId));
}

void ChatAgent::slot_sendSoundRequest(Vy_SendMsgRequest req) {
  VY_ASSERT_THREAD(thread());
  const QString amrPath = amrPathOf(req.content);
  // The entry remembers the AMR path because the transcoder and the file server report that file,
  // not the recording. Sending a.wav to user 5 is later found by voice, 5 and a.wav.amr, while the
  // request's content stays a.wav.
  uploads_.append(PendingUpload{req, amrPath});
  emit amrFileDecAndEncMgr::instance()->sig_FileTransconding(req.toUserId, req.content, amrPath, true,
                                                             static_cast<quint64>(static_cast<qint64>(req.duration)));
}

// Returns the oldest match, since entries are appended and searched from the front. If the same
// picture is sent twice to one friend, the first reply settles the first request and the second
// reply the other. The index holds only until the list changes.
int ChatAgent::findUpload(bool voice, quint64 receiverId, const QString& uploadPath) const {
  for (int i = 0; i < uploads_.size(); ++i) {
    const PendingUpload& upload = uploads_[i];
    if ((upload.request.msgType == VoiceMessage) == voice && upload.request.toUserId == receiverId &&
        upload.uploadPath == uploadPath)
      return i;
  }
  return -1;
}

void ChatAgent::slot_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 duration) {
  VY_ASSERT_THREAD(thread());
  if (encode) {
    // The entry is looked up but left in the list: the upload that starts now still needs it, and
    // sendUploaded takes it out when the file server replies.
    const int index = findUpload(true, transcodeId, filePath);
    if (index < 0) return;  // another requester's
    const Vy_SendMsgRequest& request = uploads_[index].request;
    Webmule::instance()->postIMPeerAudioFile(filePath, static_cast<qint64>(request.fromUserId),
                                             static_cast<qint64>(request.toUserId));
    return;
  }
  for (int i = 0; i < received_.size(); ++i) {
    PendingReceive& entry = received_[i];
    // The transcoder knows just the sender and the WAV path, so these two find the message.
    // Entries already done may still sit in the queue waiting for an earlier message and must not
    // be finished twice. An empty wavPath means the download has not finished, and must not match
    // an empty filePath.
    if (entry.done || entry.message.fromUserId != transcodeId || entry.wavPath != filePath || entry.wavPath.isEmpty())
      continue;
    // The message now points at the playable file, and the transcoder's duration replaces the 0
    // that receive put there.
    entry.message.content = filePath;
    entry.message.duration = static_cast<int>(duration);
    finishReceive(i);
    return;
  }
}

void ChatAgent::slot_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 /*duration*/,
                                       QString reason) {
  VY_ASSERT_THREAD(thread());
  if (encode) {
    const int index = findUpload(true, transcodeId, filePath);
    if (index < 0) return;
    // Copied out of the list, since the entry is gone after this. No upload was started, so no
    // later reply will look for it.
    const Vy_SendMsgRequest request = uploads_.takeAt(index).request;
    failSend(request, 0, kSpareSendFailed, QStringLiteral("the recording could not be converted: ") + reason);
    return;
  }
  for (int i = 0; i < received_.size(); ++i) {
    const PendingReceive& entry = received_[i];
    if (entry.done || entry.message.fromUserId != transcodeId || entry.wavPath != filePath || entry.wavPath.isEmpty())
      continue;
    finishReceive(i, QStringLiteral("the voice message could not be converted: ") + reason);
    return;
  }
}

void ChatAgent::slot_postIMPeerPicFileResponse(QString localFilename, QString netFilename, qint64 peer_id,
                                               qint64 errCode) {
  VY_ASSERT_THREAD(thread());
  sendUploaded(false, localFilename, netFilename, peer_id, errCode);
}

void ChatAgent::slot_postIMPeerAudioFileResponse(QString localFilename, QString netFilename, qint64 peer_id,
                                                 qint64 errCode) {
  VY_ASSERT_THREAD(thread());
  sendUploaded(true, localFilename, netFilename, peer_id, errCode);
}

void ChatAgent::sendUploaded(bool voice, const QString& localFilename, const QString& netFilename, qint64 peerId,
                             qint64 errCode) {
  // The peer id was cast to a signed type for the upload and is cast back here, which gives the
  // same 64 bits and so the same receiver.
  const int index = findUpload(voice, static_cast<quint64>(peerId), localFilename);
  if (index < 0) {
    if (!voice) return;  // a group picture, or one that is no longer waited for
    Vy_SendMsgRequest unknown;
    unknown.msgType = VoiceMessage;
    unknown.toUserId = static_cast<quint64>(peerId);
    unknown.content = localFilename;
    failSend(unknown, 0, kSpareSendFailed, kUploadCacheError);
    return;
  }
  // Taken out before anything can fail: discardAmr keeps a file that a waiting upload still uses,
  // and this entry would otherwise protect its own AMR file from removal.
  const PendingUpload upload = uploads_.takeAt(index);
  const auto fail = [&](int code, int spareCode, const QString& text) {
    if (voice) discardAmr(upload.request.content);
    failSend(upload.request, code, spareCode, text);
  };
  if (errCode != 0 || !NetFileName::isSafe(netFilename)) {
    const QString why = errCode != 0            ? QStringLiteral("the file server refused the file (%1)").arg(errCode)
                        : netFilename.isEmpty() ? QStringLiteral("the file server gave the file no name")
                                                : QStringLiteral("the file server gave the file an unusable name");
    fail(0, kSpareSendFailed, why);
    return;
  }
  // A copy carries the net name, while upload.request keeps the local path for failure reports and
  // for sentFiles_. The size can be checked only now, because the name that goes on the wire was
  // unknown before the upload.
  Vy_SendMsgRequest sent = upload.request;
  sent.content = netFilename;
  if (!fitsRecord(sent)) {
    fail(kRequestRefused, kSpareTextTooLong, QStringLiteral("the message is too long"));
    return;
  }
  const int cseq = sendMessageRequest(sent);
  if (cseq < 1) {
    fail(kRequestNotSent, 0, QStringLiteral("the message could not be sent"));
    return;
  }
  // Kept under the sequence number so that the answer can put a local path back in place of the
  // net name: the recording for voice, the user's copy or the original for a picture.
  sentFiles_.insert(cseq, voice ? upload.request.content : keptPictureCopy(upload.request.content, netFilename));
}

void ChatAgent::slot_sendMessageResponse(int cseq, Vy_ChatResult vy_result) {
  VY_ASSERT_THREAD(thread());
  QVariant kept;
  // Looked at before it is taken, because other agents keep their requests in the same cache.
  // Taking a room private message here would leave its own agent without the request.
  PendingRequestCache::instance()->value(cseq, &kept);
  if (!isOwnSend(kept)) return;  // nothing of ours, or a room private message
  PendingRequestCache::instance()->take(cseq, &kept);
  Vy_SendMsgRequest request = kept.value<Vy_SendMsgRequest>();
  // The cached request holds the net name, and listeners get the local path instead. Taking the
  // entry also keeps sentFiles_ from growing with every file sent.
  if (isFileKind(request.msgType)) request.content = sentFiles_.take(cseq);
  if (request.msgType == VoiceMessage && vy_result.code != 0) discardAmr(request.content);
  emit sig_onSendChatMessage(vy_result, request);
}

void ChatAgent::discardAmr(const QString& wavPath) const {
  const QString amrPath = amrPathOf(wavPath);
  // One recording sent to two friends shares a single AMR file. If the first send fails while the
  // second is still queued, the file stays for the second.
  for (const PendingUpload& upload : uploads_)
    if (upload.request.msgType == VoiceMessage && upload.uploadPath == amrPath) return;
  QFile::remove(amrPath);
}

void ChatAgent::slot_requestFailed(int /*cmd*/, int cseq, int code) {
  VY_ASSERT_THREAD(thread());
  QVariant kept;
  PendingRequestCache::instance()->value(cseq, &kept);
  const int type = kept.userType();
  // A failed history request is dropped from the cache without a signal, so no listener hears of
  // it. These types are checked first because isOwnSend recognizes just send requests.
  if (type == qMetaTypeId<Vy_HistoryMessageCountRequest>() || type == qMetaTypeId<Vy_HistoryMessageRequest>()) {
    PendingRequestCache::instance()->take(cseq, &kept);  // the history stays as it is
    return;
  }
  if (!isOwnSend(kept)) return;
  PendingRequestCache::instance()->take(cseq, &kept);
  Vy_SendMsgRequest request = kept.value<Vy_SendMsgRequest>();
  if (isFileKind(request.msgType)) request.content = sentFiles_.take(cseq);
  if (request.msgType == VoiceMessage) discardAmr(request.content);
  Vy_ChatResult result;
  result.code = code;
  result.msg = code == kRequestTimedOut ? QStringLiteral("the server did not answer in time")
                                        : QStringLiteral("the message could not be sent");
  emit sig_onSendChatMessage(result, request);
}

// --- Receiving ------------------------------------------------------------------------------

void ChatAgent::settleSentTime(Vy_RecvMsgData& message) {
  // A negative value marks a time not yet known in seconds. Once settled, the text is rewritten
  // from the seconds, so both tell the same moment in one format.
  if (message.seconds >= 0) return;
  const QDateTime read = localTimeFromText(message.time);
  if (read.isValid()) {
    message.seconds = read.toSecsSinceEpoch();
  } else {
    message.seconds = QDateTime::currentSecsSinceEpoch();
    Logger::instance()->LogError(
        QStringLiteral("ChatAgent: the time of a message from %1 cannot be read (\"%2\"): it is kept under its arrival")
            .arg(message.fromUserId)
            .arg(message.time));
  }
  message.time = localTimeText(message.seconds * 1000, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void ChatAgent::slot_recvMessage(Vy_RecvMsgData msg) {
  VY_ASSERT_THREAD(thread());
  if (!isFriendMessage(msg.msgType)) return;
  // The order matters: the tally is given the message's seconds, so they have to be settled first,
  // and outdated entries are dropped before the new one is judged.
  settleSentTime(msg);
  forgetUnlistable();
  if (!tally_->takePush({ReceivedMessageKey::ofDelivered(msg), msg.seconds})) return;  // a page brought it already
  receive(msg);
}

// The count request asks the server for the same span back from now. A message older than that can
// no longer turn up in a new page, so the tally need not remember it.
void ChatAgent::forgetUnlistable() { tally_->forgetBefore(QDateTime::currentSecsSinceEpoch() - kHistorySpanSeconds); }

void ChatAgent::receive(const Vy_RecvMsgData& msg) {
  // Every message enters the queue, even a text that is finished at once. A text that overtook the
  // sender's picture still being downloaded would otherwise be announced before it.
  received_.append(PendingReceive{msg, nullptr, 0, QString(), false, QString()});
  const int index = received_.size() - 1;
  switch (msg.msgType) {
    case PictureMessage: download(index, msg.content, 0); break;
    case VoiceMessage: {
      received_[index].message.duration = 0;
      // "7;abc.amr" gives the name abc.amr and the duration 7. QStringList::value returns an empty
      // string where a part is missing, so content without a semicolon does not read out of range.
      const QStringList parts = msg.content.split(QLatin1Char(';'));
      download(index, parts.value(1), parts.value(0).toInt());
      break;
    }
    default: finishReceive(index); break;
  }
}

void ChatAgent::download(int index, const QString& netName, int duration) {
  const bool voice = received_[index].message.msgType == VoiceMessage;
  if (!NetFileName::isSafe(netName)) {
    finishReceive(index, voice ? QStringLiteral("the voice message names no usable file")
                               : QStringLiteral("the picture message names no usable file"));
    return;
  }
  FilePathMgr* paths = FilePathMgr::instance();
  const QString folder =
      NetFileName::forwardSlashes(voice ? paths->getUserChatAudioPath() : paths->getUserChatPicPath());
  auto* handler = new HttpDownloadFile;  // one per download, so each completion finds its own message
  // The handler itself is captured, not the index: announceReady removes finished entries, and the
  // indexes of those behind them shift. With the agent as context, the lambda runs on its thread
  // and is disconnected when the agent goes.
  connect(handler, &HttpDownloadFile::sig_downloadHead, this,
          [this, handler](bool success, QString path) { downloadFinished(handler, success, path); });
  received_[index].handler = handler;
  received_[index].duration = duration;
  // A download that cannot start takes the same path as one that fails later. The entry gives up
  // its handler there, so a further signal from that handler finds no entry and is ignored.
  if (Webmule::instance()->downLoadFile(NetFileName::downloadUrl(netName), folder, handler) < 0)
    downloadFinished(handler, false, QString());
}

void ChatAgent::finishReceive(int index, const QString& error) {
  // This reference and the index are spent once announceReady has run, because it may take this
  // entry or earlier ones out. Callers must not use theirs afterwards either.
  PendingReceive& entry = received_[index];
  if (entry.handler != nullptr) entry.handler->deleteLater();
  entry.handler = nullptr;
  entry.done = true;
  entry.error = error;
  announceReady();
}

void ChatAgent::announceReady() {
  QSet<quint64> waiting;  // senders with a message still on its way
  for (int i = 0; i < received_.size();) {
    const PendingReceive& entry = received_[i];
    const quint64 sender = entry.message.fromUserId;
    // With A1 still loading, B1 done and A2 done, B1 is announced and A2 is held back because A is
    // in the waiting set. When A1 finishes, A1 and A2 go out in that order. A failed message
    // counts as done, so it does not block its sender.
    if (!entry.done || waiting.contains(sender)) {
      waiting.insert(sender);
      ++i;
      continue;
    }
    // Removed from the queue before it is announced, and i stays, since the next entry has moved
    // into its place.
    const PendingReceive out = received_.takeAt(i);
    if (out.error.isEmpty())
      emit sig_recvMessage(out.message);
    else
      emit sig_recvMessageError(out.message, out.error);
  }
}

void ChatAgent::downloadFinished(HttpDownloadFile* handler, bool success, const QString& path) {
  VY_ASSERT_THREAD(thread());
  int index = 0;
  while (index < received_.size() && received_[index].handler != handler) ++index;
  if (index == received_.size()) return;
  PendingReceive& entry = received_[index];
  if (entry.message.msgType == PictureMessage) {
    // After a failure the content stays the net name, and the message goes out with the error
    // text.
    if (success) entry.message.content = path;
    finishReceive(index, success ? QString() : kPictureDownloadFailed);
    return;
  }
  if (!success) {
    finishReceive(index, kVoiceDownloadFailed);
    return;
  }
  // The handler's work is over, but the entry is not marked done: it waits for the transcoder,
  // which finds it by the sender and the wavPath set below.
  entry.handler->deleteLater();
  entry.handler = nullptr;
  entry.wavPath = path + QStringLiteral(".wav");
  emit amrFileDecAndEncMgr::instance()->sig_FileTransconding(entry.message.fromUserId, entry.wavPath, path, false,
                                                             static_cast<quint64>(entry.duration));
}

// --- Server history -------------------------------------------------------------------------

int ChatAgent::getHistoryMessageCountRequest(const Vy_HistoryMessageCountRequest& request) {
  std::vector<char> block = pending_request::listBlock<HistoryMessageCountInfoRequest_s>(request.fromUserIds);
  auto* record = reinterpret_cast<HistoryMessageCountInfoRequest_s*>(block.data());
  record->to_user_id = request.toUserId;
  // The window ends now: it begins one span ago and is one span long. The record points into
  // block, which therefore has to live until the call returns.
  record->begin_time = static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch() - kHistorySpanSeconds);
  record->time_length = kHistorySpanSeconds;
  record->from_user_count = static_cast<uint32_t>(request.fromUserIds.size());
  const int cseq = korvo_.common()->HistoryMessageCountInfo(record);
  if (cseq >= 1) PendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
  return cseq;
}

int ChatAgent::getHistoryMessageRequest(const Vy_HistoryMessageRequest& request) {
  HistoryMessageFromUserRequest_s record{};
  record.from_user_id = request.fromUserId;
  record.to_user_id = request.toUserId;
  record.begin_time = static_cast<uint32_t>(request.beginTime);
  record.time_length = static_cast<uint32_t>(request.timeLength);
  record.message_count = static_cast<uint32_t>(request.messageCount);
  const int cseq = korvo_.common()->HistoryMessageFromUser(&record);
  if (cseq >= 1) PendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
  return cseq;
}

void ChatAgent::slot_getHistoryMsgCountRequest(Vy_HistoryMessageCountRequest req) {
  VY_ASSERT_THREAD(thread());
  getHistoryMessageCountRequest(req);
}

void ChatAgent::slot_getHistoryMessageCountResponse(int cseq, Vy_HistoryMessageCountResponse vy_response) {
  VY_ASSERT_THREAD(thread());
  Vy_HistoryMessageCountRequest request;
  if (!pending_request::take(cseq, request)) return;
  // The server answers with a count per sender, and each item becomes a page request of its own,
  // sized by that count and covering the same window. Each page has its own sequence number, so
  // they may be answered in any order.
  for (const HistoryCountItem& item : qAsConst(vy_response.counts)) {
    Vy_HistoryMessageRequest page;
    page.fromUserId = item.fromUserId;
    page.toUserId = vy_response.toUserId;
    page.beginTime = vy_response.beginTime;
    page.timeLength = vy_response.timeLength;
    page.messageCount = item.count;
    getHistoryMessageRequest(page);
  }
}

void ChatAgent::slot_getHistoryMessageResponse(int cseq, Vy_HistoryMessageResponse vy_response) {
  VY_ASSERT_THREAD(thread());
  Vy_HistoryMessageRequest request;
  if (!pending_request::take(cseq, request)) return;
  QList<Vy_RecvMsgData> page;
  for (Vy_RecvMsgData message : qAsConst(vy_response.messages)) {
    if (message.fromUserId != request.fromUserId) continue;  // the page asked for, nobody else's
    if (!isFriendMessage(message.msgType)) continue;
    settleSentTime(message);
    page.append(message);
  }
  if (page.isEmpty()) return;
  // Messages of one second keep the server's order.
  std::stable_sort(page.begin(), page.end(),
                   [](const Vy_RecvMsgData& a, const Vy_RecvMsgData& b) { return a.seconds < b.seconds; });
  // The history holds times as texts and compares them so; in the hour the clocks go back the
  // earliest text is not the earliest time's.
  const QString since =
      std::min_element(page.cbegin(), page.cend(), [](const Vy_RecvMsgData& a, const Vy_RecvMsgData& b) {
        // Messages sent at 02:50 and, after the clocks went back, at 02:10 sort with 02:50 first.
        // The lookup must still begin at 02:10, or a stored row with that text would be missed and
        // its message taken for new.
        return a.time < b.time;
      })->time;
  const quint64 check = ++nextCheck_;
  // The page is put aside before the database is asked, so the answer finds it. Each lookup has a
  // new number, which lets pages of several senders wait side by side.
  unchecked_.insert(check, page);
  DBManager::instance()->openUserDB();
  DBManager::instance()->getReceivedChatMsgsSince(request.fromUserId, localTimeFromText(since), check, db_);
}

void ChatAgent::slot_storedReceived(quint64 requestId, QList<MessageInfo> stored) {
  VY_ASSERT_THREAD(thread());
  const QList<Vy_RecvMsgData> page = unchecked_.take(requestId);
  // Pages are never stored empty, so an empty one means the number is unknown or was answered
  // before. It also makes page.first() valid below.
  if (page.isEmpty()) return;
  QHash<QByteArray, int> held;  // of each message, how many the history holds
  // Stored rows are keyed with the sender of the first message, which holds for the whole page
  // because messages from others were filtered out earlier. Counts are kept rather than a set,
  // since equal messages can occur more than once.
  for (const MessageInfo& row : qAsConst(stored)) ++held[ReceivedMessageKey::ofStored(page.first().fromUserId, row)];
  QList<ReceivedMessageTally::Message> listed;
  listed.reserve(page.size());
  for (const Vy_RecvMsgData& message : page) listed.append({ReceivedMessageKey::ofDelivered(message), message.seconds});
  forgetUnlistable();
  const QList<bool> fresh = tally_->takePage(listed, held);
  // The flags follow the page's order, so new messages enter the receive queue from oldest to
  // newest and are announced that way.
  for (int i = 0; i < page.size(); ++i)
    if (fresh.at(i)) receive(page.at(i));
}

// --- Local history --------------------------------------------------------------------------

void ChatAgent::slot_addMessageToDatabase(quint64 friendUserID, QString friendNickname, bool isSendMsg, int msgType,
                                          QString msgContent, QDateTime dateTime) {
  VY_ASSERT_THREAD(thread());
  // The database is opened ahead of each use here and in the functions below, so none of them
  // relies on another having run first.
  DBManager::instance()->openUserDB();
  DBManager::instance()->insertChatMsg(friendUserID, friendNickname, isSendMsg, msgType, msgContent, dateTime);
}

void ChatAgent::slot_getDBMessageCount(quint64 friendId) {
  VY_ASSERT_THREAD(thread());
  DBManager::instance()->openUserDB();
  // The count is not returned: it comes through db_, whose signal the constructor ties to
  // sig_onGetDBMessageCount. The page of messages asked for below comes back the same way.
  DBManager::instance()->getChatMsgCount(db_, friendId);
}

void ChatAgent::slot_getDBMessages(quint64 friendId, int curPage, int msgCount) {
  VY_ASSERT_THREAD(thread());
  DBManager::instance()->openUserDB();
  DBManager::instance()->getChatMsgList(curPage, msgCount, friendId, db_);
}
