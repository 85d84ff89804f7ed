#include "gearbin/common_fun.h"

#include "gearbin/file_path_mgr.h"
#include "gearbin/net_transfer.h"
#include "gearbin/save_name.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QUrl>

QString CommonFun::pictureFolder(int kind) {
  return FilePathMgr::instance()->getShareImagePath() + QStringLiteral("kind%1/").arg(kind);
}

QPixmap CommonFun::downloadPixmap(const QString& url, int kind, HttpDownLoadInterface* handler) {
  const QString folder = pictureFolder(kind);
  QPixmap kept;
  const QString name = downloadSaveName(QUrl(url));
  if (!name.isEmpty()) {
    const QString path = QDir(folder).filePath(name);
    if (QFile::exists(path) && !kept.load(path)) kept = getSuitablePixmap(path);
  }
  NetTransfer::instance()->download(url, folder, handler);
  return kept;
}

QPixmap CommonFun::getSuitablePixmap(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void CommonFun::downLoadFile(const QString& url, const QString& folder) {
  NetTransfer::instance()->download(url, folder, nullptr);
}
