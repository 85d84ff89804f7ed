// One request of the hall program to the service's live API (the categories or the recent
// channels) and its answer as a list of records. One object serves one request: construct,
// call one request function, connect its signal before returning to the event loop. It
// deletes itself once its answer has been handled. UI thread only.
#pragma once

#include "harbel/common_data_define.h"
#include "harbel/file_path_mgr.h"
#include "harbel/hall_query.h"
#include "harbel/hall_settings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace harbel {

class HttpReqRes : public QObject {
  Q_OBJECT

 public:
  // The credentials are those of the moment the request is built; the manager and the
  // folders are not owned.
  HttpReqRes(QNetworkAccessManager* manager, const HallSettings& settings, const HallCredentials& credentials,
             const FilePathMgr* paths = FilePathMgr::instance());

  // The common parameters followed by the request's own (already encoded).
  void getCommonParam(const QByteArray& own);
  QByteArray query() const { return m_query; }

  // GET liveApiBase + "/index/channelLabels?" + query.
  void getHallBtnInfo();
  // GET liveApiBase + "/channel/history?" + query + "userid=<id>&rows=10&action=1".
  void getRecentChannel();

 signals:
  void sig_HallSubClass(const QList<harbel::PROGRAM_CLASS_INFO>& hallClassInfoList);
  void sig_RecentChannel(const QList<harbel::CHANNEL_INFO>& recentChannelList);

 private slots:
  void slot_getHallBtnInfo();
  void slot_getRecentChannel();

 private:
  void send(const char* path, void (HttpReqRes::*onFinished)());
  // The answer's body; nothing after a network error, a status other than 200 or an answer
  // over the cap. Releases the reply and this object either way.
  std::optional<QByteArray> takeBody();

  QNetworkAccessManager* m_manager;
  HallSettings m_settings;
  HallCredentials m_credentials;
  const FilePathMgr* m_paths;
  QPointer<QNetworkReply> m_reply;
  QByteArray m_query;
  bool m_overCap = false;
};

// The request every hall request starts from: no redirects followed, the transfer time-out set.
QNetworkRequest hallRequest(const QUrl& url, const HallSettings& settings);

}  // namespace harbel
