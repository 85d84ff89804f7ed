/*
 * Passes each finished download on as a Qt signal, with downloadId_ added for pictures; progress
 * is ignored.
 */
#include "gearbin/download_handlers.h"

void HttpDownLoadInterface::onDownLoadProgress(qint64, qint64) {}

void HttpDownloadFile::onDownLoadFinished(bool success, const QString& path) { emit sig_downloadHead(success, path); }

void HttpDownLoadPictureInterface::onDownLoadFinished(bool success, const QString& path) {
  emit sig_downloadHead(success, path, downloadId_);
}
