// The hall windows' entry to the service's data: starts the category and recent-channel
// requests, fetches their pictures into the hall folder and passes the lists on. One
// transfer runs per target file; a second call for the same file joins it. UI thread only.
#pragma once

#include "harbel/common_data_define.h"
#include "harbel/file_path_mgr.h"
#include "harbel/hall_query.h"
#include "harbel/hall_settings.h"
#include "harbel/http_download.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>

#include <functional>

namespace harbel {

class HttpMgr : public QObject {
  Q_OBJECT

 public:
  // Installed settings, the link's credentials and the process's hall folder.
  static HttpMgr* instance();

  HttpMgr(const HallSettings& settings, std::function<HallCredentials()> credentials, const FilePathMgr* paths,
          QObject* parent = nullptr);

  void getHallBtnInfo();
  void getRecentChannel();

  // Fetches the address into the folder. Returns the transfer (a running one for the same
  // target is joined), or null when the address is refused at once. The transfer deletes
  // itself after signal_downFinished.
  HttpDownLoad* downloadFile(const QString& address, const QString& folder);

  QNetworkAccessManager* manager() { return &m_manager; }

 signals:
  void sig_HallSubClass(const QList<harbel::PROGRAM_CLASS_INFO>& hallClassInfoList);
  void sig_RecentChannel(const QList<harbel::CHANNEL_INFO>& recentChannelList);

 public slots:
  void slot_HallSubClass(const QList<harbel::PROGRAM_CLASS_INFO>& hallClassInfoList);
  void slot_RecentChannel(const QList<harbel::CHANNEL_INFO>& recentChannelList);

 private:
  HallSettings m_settings;
  std::function<HallCredentials()> m_credentials;
  const FilePathMgr* m_paths;
  QNetworkAccessManager m_manager;
  QHash<QString, HttpDownLoad*> m_running;  // by target path
};

}  // namespace harbel
