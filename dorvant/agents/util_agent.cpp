/*
 * Turns the service's pushed JSON notices and HTTP replies into signals about the activity tag,
 * reminders and channel notices. A group notice that an activity has started leads to a request
 * for activity information. The reply fills in the tag, fetches its background picture and
 * downloads its package, which is unpacked on a single pool thread whose result is queued back to
 * the agent's thread. Picture and package paths pass one filter before they become an address or a
 * local file, and folders are checked again with links resolved. Other agents and the network are
 * reached through links_.
 */
#include "dorvant/agents/util_agent.h"

#include "agent_thread_mgr.h"
#include "checked_unpacker.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/util_sig_sender.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "json_values/json_document.h"
#include "json_values/json_values.h"
#include "shared_types.h"
#include "thread_check.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <optional>

using json_values::idOf;
using json_values::intOf;
using json_values::numberOf;
using json_values::textOf;

namespace {

// Returns void so that a slot can log and leave in one statement, as in "return logRefused(...)".
void logRefused(const QString& what) { Logger::instance()->LogError(QStringLiteral("UtilAgent: ") + what); }

// The document's top-level object, or nothing for a document that is not a JSON object.
std::optional<QJsonObject> objectOf(const QString& json) {
  const QJsonDocument document = json_values::documentOf(json.toUtf8());
  if (!document.isObject()) return std::nullopt;
  return document.object();
}

QString member(const QJsonObject& object, const char* key) { return textOf(object.value(QLatin1String(key))); }

// The service's -1 (not ranked) shows as 51, below the fifty places a ranking lists.
int rankingOf(const QString& text) {
  const int ranking = intOf(text);
  return ranking == -1 ? 51 : ranking;
}

// Path segments the service may name: no query, fragment or escape can change the address
// fetched, and no segment can leave the folder.
bool isPlainRelativePath(const QString& path) {
  // A trailing slash would name a folder rather than a file to fetch: "act/bg.png" can pass,
  // "act/" cannot.
  if (!CheckedUnpacker::isSafeEntryName(path) || path.endsWith(QLatin1Char('/'))) return false;
  // Only these ASCII ranges count as plain; QChar::isLetterOrNumber would also let through letters
  // of other scripts. "bg.png?v=2" fails at the question mark, and a full address fails at its
  // colon.
  for (const QChar c : path) {
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                       c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('/');
    if (!plain) return false;
  }
  return true;
}

// True when `path` (existing or not) lies inside `folder` once links are resolved as far as
// they exist.
bool staysInside(const QString& folder, const QString& path) {
  // The canonical path of a missing folder is empty, so `folder` must exist before the call;
  // makeFoldersInside creates the root first for this reason.
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty()) return false;
  // A path not yet created has no canonical form, so its nearest existing parent stands for it.
  // With only /data/act present, /data/act/x/y climbs to /data/act. The length test ends the climb
  // once the path is no longer than the root.
  QString existing = QFileInfo(path).absoluteFilePath();
  while (!QFileInfo::exists(existing) && existing.size() > root.size()) existing = QFileInfo(existing).absolutePath();
  const QString resolved = QFileInfo(existing).canonicalFilePath();
  // The added slash keeps a sibling with the same beginning out: /data/act2 starts with /data/act
  // but not with /data/act/.
  return resolved == root || resolved.startsWith(root + QLatin1Char('/'));
}

// Creates `sub` and the folders between it and the activity folder `root` (which is created
// too), each owner-only; false when any of them would lie outside `root`.
bool makeFoldersInside(const QString& root, const QString& sub) {
  // The root is created before the check because staysInside answers false for a root that does
  // not exist.
  if (!makePrivateFolder(root) || !staysInside(root, sub)) return false;
  const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
  // Both paths are absolute and cleaned, so cutting off the base's length leaves the part below
  // it: /data/act and /data/act/x/y give /x/y, created as x and then y.
  const QString relative = QDir::cleanPath(QFileInfo(sub).absoluteFilePath()).mid(base.size());
  QString folder = base;
  for (const QString& segment : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    folder += QLatin1Char('/') + segment;
    // Each level is checked before the next is created beneath it, so a link that leads out of the
    // root stops the descent there.
    if (!makePrivateFolder(folder) || !staysInside(root, folder)) return false;
  }
  return true;
}

// Gifts of an activity from an array of elements, each keyed by `idKey`; a later element with
// the same id replaces an earlier one.
QMap<qint64, ActivityGiftInfo> giftsOf(const QJsonValue& list, const char* idKey, const char* countKey,
                                       const char* totalKey) {
  QMap<qint64, ActivityGiftInfo> gifts;
  if (!list.isArray()) return gifts;
  for (const QJsonValue& element : list.toArray()) {
    const QJsonObject gift = element.toObject();
    // An element without an id is skipped; otherwise it would enter the map under a key that no
    // gift has.
    if (member(gift, idKey).isEmpty()) continue;
    ActivityGiftInfo info;
    info.giftId = numberOf(gift.value(QLatin1String(idKey)));
    info.count = numberOf(gift.value(QLatin1String(countKey)));
    info.total = numberOf(gift.value(QLatin1String(totalKey)));
    // A count of 3 out of 10 reads "3/10".
    info.progressText = QString::number(info.count) + QLatin1Char('/') + QString::number(info.total);
    gifts.insert(static_cast<qint64>(info.giftId), info);
  }
  return gifts;
}

}  // namespace

// --- Default links --------------------------------------------------------------------------

ANCHOR_INFO UtilAgentLinks::currentAnchor() const {
  // Without a room agent the caller gets a default-constructed anchor, not an error.
  ANCHOR_INFO anchor;
  if (RoomAgent* rooms = VyClient::instance()->getRoomAgent()) rooms->getCurrentAnchorInfo(anchor);
  return anchor;
}

CHANNEL_INFO UtilAgentLinks::currentChannel() const {
  CHANNEL_INFO channel;
  if (RoomAgent* rooms = VyClient::instance()->getRoomAgent()) rooms->getCurrentChannelInfo(channel);
  return channel;
}

quint64 UtilAgentLinks::currentUserId() const {
  SHOW_USER_INFO me;
  if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent()) users->getCurrentUserInfo(me);
  return me.userId;
}

void UtilAgentLinks::refreshProfile(quint64 userId) {
  if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent()) users->getUserInfo(userId);
}

void UtilAgentLinks::fetchProfile(quint64 userId) { Webmule::instance()->getUserInfo(userId); }

void UtilAgentLinks::fetchActivityInfo(quint64 channelId, quint64 anchorId) {
  Webmule::instance()->getChnlActivityInfo(channelId, anchorId);
}

void UtilAgentLinks::fetchPicture(const QString& url, const QString& folder) { CommonFun::downLoadFile(url, folder); }

void UtilAgentLinks::fetchPackage(const QString& url, const QString& folder, HttpDownLoadInterface* handler) {
  Webmule::instance()->downLoadFile(url, folder, handler);
}

QString UtilAgentLinks::activityFolder() const {
  const QString folder = FilePathMgr::instance()->getActivityBgPath();
  // Callers append relative paths directly, so the folder is handed out with exactly one slash
  // added when it has none at its end.
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString UtilAgentLinks::imageServerBase() const { return Webmule::instance()->serverBases().imageServer; }

// --- The agent ------------------------------------------------------------------------------

UtilAgent::UtilAgent(UtilAgentCollaborators collaborators, QThread* home)
    : QObject(nullptr), links_(collaborators.links != nullptr ? collaborators.links : &defaultLinks_) {
  registerSharedTypes();
  // One package at a time: a second download of a package then finds the folder the first left.
  unpacker_.setMaxThreadCount(1);
  // A collaborator that is not given falls back to the process-wide instance, just as links_ falls
  // back to defaultLinks_.
  UtilSigSender* hub = collaborators.hub != nullptr ? collaborators.hub : UtilSigSender::instance();
  HttpResSender* replies = collaborators.httpReplies != nullptr ? collaborators.httpReplies : HttpResSender::instance();
  // These automatic connections choose between a direct and a queued call when a signal is
  // emitted, so making them before the move below still delivers to the thread this object ends up
  // on.
  connect(hub, &UtilSigSender::sig_RecvMsg_PersonalPushNotify, this, &UtilAgent::slot_RecvMsg_PersonalPushNotify);
  connect(hub, &UtilSigSender::sig_RecvMsg_GroupPushNotify, this, &UtilAgent::slot_RecvMsg_GroupPushNotify);
  connect(replies, &HttpResSender::sig_getChnlActivityInfo, this, &UtilAgent::slot_getChnlActivityInfo);
  // The move comes last, while the constructing thread still owns the object. It works only
  // because the object has no parent: Qt refuses to move one that has.
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

// The worker's result is posted to this object, so the worker must be done before it is gone.
UtilAgent::~UtilAgent() {
  unpacker_.waitForDone();
  // The handler is deleted by the event loop of the thread it lives on, which need not be the
  // thread running this destructor.
  if (downloader_ != nullptr) downloader_->deleteLater();
}

// A level-up only refreshes the profile of the user named by the signal, not by the JSON. Any
// other command goes out as a reminder, even one whose content is missing, since toObject() then
// gives an empty object.
void UtilAgent::slot_RecvMsg_PersonalPushNotify(qulonglong nUserId, QString strJson) {
  VY_ASSERT_THREAD(thread());
  const std::optional<QJsonObject> notice = objectOf(strJson);
  if (!notice) return logRefused(QStringLiteral("a personal notice that is not a JSON object was dropped"));
  const QString cmd = member(*notice, "cmd");
  if (cmd == QLatin1String("upLevel")) return links_->refreshProfile(nUserId);

  const QJsonObject content = notice->value(QLatin1String("content")).toObject();
  VIPREMINDINFO reminder;
  reminder.cmd = cmd;
  reminder.userId = member(*notice, "userid");
  reminder.accountNumber = member(content, "Vynum");
  reminder.nickName = member(content, "nickName");
  reminder.endTime = member(content, "endTime");
  reminder.goodNumber = member(content, "goodVynum");
  reminder.carId = intOf(member(content, "carID"));
  emit sig_vipRemindInfo(QVariant::fromValue(reminder));
}

// Activity commands and level-ups are handled here and return early; a notice with any other
// command is passed on as a channel notice.
void UtilAgent::slot_RecvMsg_GroupPushNotify(qulonglong /*nUserId*/, QString strJson) {
  VY_ASSERT_THREAD(thread());
  const std::optional<QJsonObject> notice = objectOf(strJson);
  if (!notice) return logRefused(QStringLiteral("a group notice that is not a JSON object was dropped"));
  const QString cmd = member(*notice, "cmd");
  const QJsonObject content = notice->value(QLatin1String("content")).toObject();
  if (cmd == QLatin1String("activity")) return onActivityProgress(content);
  if (cmd == QLatin1String("activityStatus")) return onActivityStatus(content);
  if (cmd == QLatin1String("upLevel")) {
    // A star level belongs to the anchor of the current room, any other level type to the
    // logged-in user, so that is whose profile is fetched again.
    if (member(content, "levelType") == QLatin1String("star"))
      links_->fetchProfile(links_->currentAnchor().userId);
    else
      links_->fetchProfile(links_->currentUserId());
    return;
  }

  ChannelNotifyInfo info;
  info.cmd = cmd;
  // The ids, types and time sit at the top of the notice, while the gift fields below come from
  // its content object.
  info.userId = idOf(notice->value(QLatin1String("userid")));
  info.channelId = idOf(notice->value(QLatin1String("channel_id")));
  info.showType = numberOf(notice->value(QLatin1String("show_type")));
  info.notifyType = numberOf(notice->value(QLatin1String("notify_type")));
  info.nickName = member(*notice, "nick_name");
  info.time = numberOf(notice->value(QLatin1String("time")));
  info.nobility = numberOf(content.value(QLatin1String("nobility")));
  info.giftId = numberOf(content.value(QLatin1String("gift_id")));
  info.count = numberOf(content.value(QLatin1String("count")));
  info.group = numberOf(content.value(QLatin1String("group")));
  emit sig_channelNotify(QVariant::fromValue(info));
}

quint64 UtilAgent::currentAnchorId() const { return links_->currentAnchor().anchorId; }

void UtilAgent::onActivityProgress(const QJsonObject& content) {
  const quint64 anchorId = idOf(content.value(QLatin1String("userId")));
  // Progress for another room's anchor is ignored. Zero is refused first, so that an id of 0
  // cannot match an anchor whose own id is 0.
  if (anchorId == 0 || anchorId != currentAnchorId()) return;

  ChnlActivityInfo info;
  info.levelName = member(content, "levelName");
  info.score = member(content, "score");
  info.ranking = rankingOf(member(content, "ranking"));
  // Trimmed first, because a space around the path would fail the plain-character check. A refused
  // path costs only the picture: score, ranking and gifts are still sent.
  info.picturePath = safeServerPath(member(content, "levelLogoPC").trimmed(), "activity picture");
  if (!info.picturePath.isEmpty()) {
    info.pictureLocalPath = links_->activityFolder() + info.picturePath;
    fetchPictureIfMissing(info.picturePath);
  }
  info.gifts = giftsOf(content.value(QLatin1String("Gifts")), "productID", "sum", "limitSum");
  emit sig_updateShowNotifyTagInfo(QVariant::fromValue(info));
}

void UtilAgent::onActivityStatus(const QJsonObject& content) {
  const QString type = member(content, "type");
  if (type == QLatin1String("end")) {
    emit sig_hideTag();
    return;
  }
  // A type other than "end" and "start" leaves the tag as it is.
  if (type != QLatin1String("start")) return;
  const ANCHOR_INFO anchor = links_->currentAnchor();
  for (const QJsonValue& element : content.value(QLatin1String("userIDs")).toArray()) {
    // The number 0 in the list stands for every room. The text "0" does not, because isDouble() is
    // false for it.
    const bool everyRoom = element.isDouble() && element.toDouble() == 0;
    const quint64 id = idOf(element);
    if (everyRoom || (id != 0 && id == anchor.anchorId)) {
      // The room is matched by anchorId, but the request carries the anchor's userId. Returning
      // here keeps it to one request per notice, even when several elements match.
      links_->fetchActivityInfo(links_->currentChannel().channelId, anchor.userId);
      return;
    }
  }
}

void UtilAgent::slot_getChnlActivityInfo(QString strJson) {
  VY_ASSERT_THREAD(thread());
  const std::optional<QJsonObject> reply = objectOf(strJson);
  if (!reply) logRefused(QStringLiteral("activity information that is not a JSON object hides the tag"));
  // An unreadable reply goes on as an empty object, so it takes the same path as a reply without
  // result code 200 and hides the tag.
  const QJsonObject document = reply.value_or(QJsonObject());
  if (numberOf(document.value(QLatin1String("resultcode"))) != 200) {
    emit sig_hideTag();
    return;
  }
  const int onOff = numberOf(document.value(QLatin1String("switch")));
  if (onOff == 0) {
    emit sig_hideTag();
    return;
  }
  // Only 0 hides the tag and only 1 fills it; another value changes nothing.
  if (onOff != 1) return;

  const QString folder = links_->activityFolder();
  ChnlActivityInfo info;
  info.picturePath = safeServerPath(member(document, "back_pic"), "activity background");
  if (!info.picturePath.isEmpty()) {
    info.pictureLocalPath = folder + info.picturePath;
    fetchPictureIfMissing(info.picturePath);
  }
  info.packagePath = safeServerPath(member(document, "activityPackage"), "activity package");
  info.version = member(document, "version");
  if (!info.packagePath.isEmpty()) {
    info.packageLocalPath = folder + info.packagePath;
    // For "gifts/v3.zip" this is gifts/v3 under the activity folder. slot_downloadZipFinished
    // derives its target by the same removal, so the two must change together.
    info.unpackFolder = folder + QString(info.packagePath).remove(QStringLiteral(".zip"));
    const QString packageFolder = QFileInfo(info.packageLocalPath).absolutePath();
    if (makeFoldersInside(folder, packageFolder)) {
      // One handler serves all downloads and is connected once, when it is made; connecting it for
      // each reply would run the slot several times per download.
      if (downloader_ == nullptr) {
        downloader_ = new HttpDownloadFile;
        connect(downloader_, &HttpDownloadFile::sig_downloadHead, this, &UtilAgent::slot_downloadZipFinished);
      }
      // Base and path are joined as they are, with no separator added.
      links_->fetchPackage(links_->imageServerBase() + info.packagePath, packageFolder, downloader_);
    } else {
      logRefused(QStringLiteral("the activity package folder is not inside the activity folder"));
    }
  }

  const QJsonObject activity = document.value(QLatin1String("activity")).toObject();
  info.rankingUrl = member(document, "ranking_url");
  info.ranking = rankingOf(member(activity, "rank"));
  info.score = member(activity, "score");
  info.nextLevel = member(activity, "nextlevel");
  info.levelName = member(activity, "level_name");
  info.gifts = giftsOf(activity.value(QLatin1String("gift_list")), "giftid", "count", "total");
  // Sent without waiting for the package to be unpacked; sig_afterDecompressParh tells later that
  // the folder is there.
  emit sig_httpTagInfo(QVariant::fromValue(info));
}

void UtilAgent::slot_downloadZipFinished(bool isDownloadSuccess, QString path) {
  VY_ASSERT_THREAD(thread());
  if (!isDownloadSuccess) return;
  const QString folder = links_->activityFolder();
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
  // The root ends in a slash here, so a match leaves a path without a leading one:
  // /data/act/gifts/v3.zip gives gifts/v3.zip.
  const QString relative = absolute.startsWith(root) ? absolute.mid(root.size()) : QString();
  const QString unpackRelative = QString(relative).remove(QStringLiteral(".zip"));
  // Both names are checked because removing ".zip" can spoil a good one: "a/.zip" becomes "a/",
  // which is refused.
  if (!isPlainRelativePath(relative) || !isPlainRelativePath(unpackRelative) || !staysInside(folder, absolute))
    return logRefused(QStringLiteral("a package outside the activity folder was not unpacked: ") + path);

  const QString target = root + unpackRelative;
  // The worker gets its own copies of the strings and uses `this` only to post the result, so it
  // shares no members with the agent's thread.
  unpacker_.start([this, absolute, relative, target] {
    // A target that already exists counts as unpacked and is reported as success without opening
    // the package.
    const CheckOutcome outcome =
        QFileInfo::exists(target) ? CheckOutcome::success() : CheckedUnpacker::unpack(absolute, target);
    // Queued, so that onPackageUnpacked runs on the agent's thread, which it asserts, and not on
    // the pool's.
    QMetaObject::invokeMethod(
        this, [this, relative, target, outcome] { onPackageUnpacked(relative, target, outcome.ok, outcome.error); },
        Qt::QueuedConnection);
  });
}

void UtilAgent::onPackageUnpacked(const QString& relative, const QString& folder, bool ok, const QString& error) {
  VY_ASSERT_THREAD(thread());
  if (!ok)
    return logRefused(QStringLiteral("the activity package ") + relative + QStringLiteral(" was not unpacked: ") +
                      error);
  emit sig_afterDecompressParh(folder);
}

// Gives the path relative to the image server, or an empty string when there is none or it is
// refused; only a refusal is logged. The service may send the path with the server's base in
// front: the base is cut off before the check, whose character set has no colon.
QString UtilAgent::safeServerPath(const QString& path, const char* what) const {
  if (path.isEmpty()) return QString();
  const QString base = links_->imageServerBase();
  const QString relative =
      !base.isEmpty() && path.size() > base.size() && path.startsWith(base) ? path.mid(base.size()) : path;
  if (!isPlainRelativePath(relative)) {
    logRefused(QStringLiteral("refused the ") + QLatin1String(what) + QStringLiteral(" path ") + path);
    return QString();
  }
  return relative;
}

void UtilAgent::fetchPictureIfMissing(const QString& relativePath) {
  const QString folder = links_->activityFolder();
  const QString local = folder + relativePath;
  // A picture already on disk is recognised by its name alone and not fetched again.
  if (QFileInfo::exists(local)) return;
  const QString pictureFolder = QFileInfo(local).absolutePath();
  if (!makeFoldersInside(folder, pictureFolder))
    return logRefused(QStringLiteral("the picture folder is not inside the activity folder: ") + relativePath);
  links_->fetchPicture(links_->imageServerBase() + relativePath, pictureFolder);
}
