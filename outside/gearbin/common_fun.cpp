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
