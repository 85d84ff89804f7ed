/*
 * Turns hall requests into network work and passes the parsed answers on as signals. Each query
 * gets its own HttpReqRes, whose signal comes back to a slot here; the slot starts the picture
 * downloads and then emits the list. The downloads in progress are shared through m_running, keyed
 * by target path. The network manager has no lock, so the methods that use it assert the object's
 * own thread.
 */
#include "harbel/http_mgr.h"

#include "harbel/http_req_res.h"
#include "harbel/local_socket_mgr.h"
#include "harbel/plain_file_name.h"

#include <QThread>

namespace harbel {

HttpMgr* HttpMgr::instance() {
  static HttpMgr* const mgr = new HttpMgr(
      HallSettings::installed(), [] { return LocalSocketMgr::instance()->credentials(); }, FilePathMgr::instance());
  return mgr;
}

HttpMgr::HttpMgr(const HallSettings& settings, std::function<HallCredentials()> credentials, const FilePathMgr* paths,
                 QObject* parent)
    : QObject(parent), m_settings(settings), m_credentials(std::move(credentials)), m_paths(paths) {
  registerHallMetaTypes();
}

void HttpMgr::getHallBtnInfo() {
  Q_ASSERT(QThread::currentThread() == thread());
  auto* request = new HttpReqRes(&m_manager, m_settings, m_credentials(), m_paths);
  request->getHallBtnInfo();
  // Connecting after the request has been sent loses nothing: the answer is delivered later, from
  // the event loop.
  connect(request, &HttpReqRes::sig_HallSubClass, this, &HttpMgr::slot_HallSubClass);
}

void HttpMgr::getRecentChannel() {
  Q_ASSERT(QThread::currentThread() == thread());
  auto* request = new HttpReqRes(&m_manager, m_settings, m_credentials(), m_paths);
  request->getRecentChannel();
  connect(request, &HttpReqRes::sig_RecentChannel, this, &HttpMgr::slot_RecentChannel);
}

HttpDownLoad* HttpMgr::downloadFile(const QString& address, const QString& folder) {
  Q_ASSERT(QThread::currentThread() == thread());
  const QUrl url(address, QUrl::TolerantMode);
  auto* download = new HttpDownLoad(&m_manager, {m_settings.maxPictureBytes, m_settings.transferTimeoutMs, 5});
  download->setUrl(url);
  download->setSaveDir(folder);
  const QString target = download->targetPath();
  // Two addresses that lead to the same file share one download, so nothing writes that file twice
  // at once; the caller then gets the object already running.
  if (HttpDownLoad* running = m_running.value(target)) {
    delete download;
    return running;
  }
  if (download->startDownload() != 0) {
    delete download;
    return nullptr;
  }
  m_running.insert(target, download);
  connect(download, &HttpDownLoad::signal_downFinished, this, [this, target, download] {
    // The entry goes before the object does, so a later call for this target starts afresh instead
    // of getting a pointer due for deletion.
    m_running.remove(target);
    download->deleteLater();
  });
  return download;
}

void HttpMgr::slot_HallSubClass(const QList<PROGRAM_CLASS_INFO>& hallClassInfoList) {
  Q_ASSERT(QThread::currentThread() == thread());
  const QString hallPath = m_paths->getHallPath();
  for (const PROGRAM_CLASS_INFO& category : hallClassInfoList) {
    downloadFile(category.norPicUrl, hallPath);
    downloadFile(category.selPicUrl, hallPath);
  }
  // The list goes out without waiting for the pictures, so its local paths may name files not yet
  // there.
  emit sig_HallSubClass(hallClassInfoList);
}

void HttpMgr::slot_RecentChannel(const QList<CHANNEL_INFO>& recentChannelList) {
  Q_ASSERT(QThread::currentThread() == thread());
  const QString hallPath = m_paths->getHallPath();
  for (const CHANNEL_INFO& channel : recentChannelList) {
    // The comparison is exact: "NULL" would still be fetched.
    if (channel.picName.isEmpty() || channel.picName == QLatin1String("null")) continue;
    downloadFile(m_settings.imageBase + QLatin1Char('/') + channel.picName, hallPath);
  }
  emit sig_RecentChannel(recentChannelList);
}

}  // namespace harbel
