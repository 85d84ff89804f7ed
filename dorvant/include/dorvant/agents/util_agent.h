// Push notices and channel activities. Lives on the agent thread.
//
// Personal push notices become reminders for the views (or a profile refresh on "upLevel"),
// group push notices become activity progress for the current anchor, activity start and end,
// profile refreshes or channel-wide notices. Activity information fetched over HTTP becomes the
// activity tag; its picture and package are fetched into the activity folder and the package is
// unpacked there, checked, before the views are told where it lies. Unpacking runs on a worker
// thread of the agent's own, one package at a time, so the agent goes on meanwhile; the result
// comes back to the agent thread, and only a package unpacked whole is announced.
//
// Picture and package paths come from the service: only relative paths of plain segments are
// taken (after the image server base is stripped off a full address); anything else is refused
// with a log line and nothing is fetched or written. Notices that are not JSON objects are
// dropped with a log line.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/activity_records.h"
#include "dorvant/records/room_converted_records.h"
#include "service_records/room_datas_def.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>

class HttpDownloadFile;
class HttpDownLoadInterface;
class HttpResSender;
class QThread;
class UtilSigSender;

// What the agent needs of the rest of the client; the defaults reach the facade's room and
// user agents, Webmule and Gearbin. Any thread.
class DORVANT_EXPORT UtilAgentLinks {
 public:
  virtual ~UtilAgentLinks() = default;
  virtual ANCHOR_INFO currentAnchor() const;
  virtual CHANNEL_INFO currentChannel() const;
  virtual quint64 currentUserId() const;
  // Re-reads a profile through the user agent.
  virtual void refreshProfile(quint64 userId);
  // Asks the HTTP API for a profile; the answer refreshes it through the user agent.
  virtual void fetchProfile(quint64 userId);
  virtual void fetchActivityInfo(quint64 channelId, quint64 anchorId);
  // Fetches url into folder under the name that ends the URL.
  virtual void fetchPicture(const QString& url, const QString& folder);
  virtual void fetchPackage(const QString& url, const QString& folder, HttpDownLoadInterface* handler);
  // Ends with "/".
  virtual QString activityFolder() const;
  virtual QString imageServerBase() const;
};

struct UtilAgentCollaborators {
  UtilAgentLinks* links = nullptr;  // null: the defaults
  UtilSigSender* hub = nullptr;
  HttpResSender* httpReplies = nullptr;
};

class DORVANT_EXPORT UtilAgent : public QObject {
  Q_OBJECT
 public:
  // home: the thread the agent lives on, null for the agent thread. The collaborators must
  // outlive the agent.
  explicit UtilAgent(UtilAgentCollaborators collaborators = UtilAgentCollaborators(), QThread* home = nullptr);
  ~UtilAgent() override;

 signals:
  void sig_channelNotify(QVariant variant);
  void sig_updateShowNotifyTagInfo(QVariant variant);
  void sig_httpTagInfo(QVariant variant);
  void sig_hideTag();
  void sig_vipRemindInfo(QVariant variant);
  void sig_afterDecompressParh(QString strPath);

 public slots:  // public so tests can drive them; the sources are connected in the constructor
  void slot_RecvMsg_PersonalPushNotify(qulonglong nUserId, QString strJson);
  void slot_RecvMsg_GroupPushNotify(qulonglong nUserId, QString strJson);
  void slot_getChnlActivityInfo(QString strJson);
  void slot_downloadZipFinished(bool isDownloadSuccess, QString path);

 private:
  void onActivityProgress(const QJsonObject& content);
  void onActivityStatus(const QJsonObject& content);
  // The server path made relative to the activity folder, or empty (logged) when refused.
  QString safeServerPath(const QString& path, const char* what) const;
  void fetchPictureIfMissing(const QString& relativePath);
  quint64 currentAnchorId() const;
  // Agent thread: the worker's result for the package at `relative`, unpacked into `folder`.
  void onPackageUnpacked(const QString& relative, const QString& folder, bool ok, const QString& error);

  UtilAgentLinks defaultLinks_;
  UtilAgentLinks* links_;
  HttpDownloadFile* downloader_ = nullptr;
  QThreadPool unpacker_;
};
