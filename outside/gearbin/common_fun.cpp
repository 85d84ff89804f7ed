/*
 * Maps picture kinds to cache folders, decodes and greys pictures through QImage, and hands file
 * downloads to the shared NetTransfer.
 */
#include "gearbin/common_fun.h"

#include "gearbin/file_path_mgr.h"
#include "gearbin/net_transfer.h"
#include "gearbin/save_name.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QUrl>

QString CommonFun::pictureFolder(int kind) {
  // Asking for the share path creates that folder, but the kind folder is only named here: kind 2
  // gives "kind2/" under it.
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

void CommonFun::setImageGray(QPixmap& picture) {
  if (picture.isNull()) return;
  // The loop reads each pixel as a 32-bit QRgb with unpremultiplied alpha, so the image must be
  // ARGB32 first.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(line[x]);
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
    }
  }
  picture = QPixmap::fromImage(image);
}

void CommonFun::downLoadFile(const QString& url, const QString& folder) {
  NetTransfer::instance()->download(url, folder, nullptr);
}
