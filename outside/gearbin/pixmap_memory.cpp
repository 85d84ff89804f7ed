// CommonFun::downloadPixmap: pictures kept in memory per kind and address, and the addresses
// fetched in this run.
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/net_transfer.h"
#include "gearbin/pixmap_notifier.h"
#include "gearbin/save_name.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QUrl>

namespace {

struct PixmapMemory {
  QMutex mutex;
  QHash<QString, QPixmap> pictures;  // by kind and address
  QSet<QString> fetched;
};

PixmapMemory& memory() {
  static PixmapMemory instance;
  return instance;
}

QString memoryKey(int kind, const QString& url) { return QString::number(kind) + QLatin1Char(' ') + url; }

QPixmap loadFile(const QString& path) {
  QPixmap picture;
  if (QFile::exists(path) && !picture.load(path)) picture = CommonFun::getSuitablePixmap(path);
  return picture;
}

// Takes a fetched picture into memory and tells the painters; then goes.
class MemoryFiller : public HttpDownLoadInterface {
 public:
  MemoryFiller(QString url, int kind) : url_(std::move(url)), kind_(kind) {}

  void onDownLoadFinished(bool success, const QString& path) override {
    const QPixmap picture = success ? loadFile(path) : QPixmap();
    if (!picture.isNull()) {
      {
        QMutexLocker lock(&memory().mutex);
        memory().pictures.insert(memoryKey(kind_, url_), picture);
      }
      emit PixmapNotifier::instance()->pixmapReady(url_);
    }
    deleteLater();
  }

 private:
  const QString url_;
  const int kind_;
};

}  // namespace

PixmapNotifier* PixmapNotifier::instance() {
  static PixmapNotifier* notifier = new PixmapNotifier();
  return notifier;
}

QPixmap CommonFun::downloadPixmap(const QString& url, int kind, HttpDownLoadInterface* handler) {
  if (url.isEmpty()) return QPixmap();
  const QString key = memoryKey(kind, url);
  const QString folder = pictureFolder(kind);
  QPixmap picture;
  bool fetch = handler != nullptr;
  {
    QMutexLocker lock(&memory().mutex);
    picture = memory().pictures.value(key);
    if (!memory().fetched.contains(key)) {
      memory().fetched.insert(key);
      fetch = true;
    }
  }
  if (picture.isNull()) {
    const QString name = downloadSaveName(QUrl(url));
    if (!name.isEmpty()) picture = loadFile(QDir(folder).filePath(name));
    if (!picture.isNull()) {
      QMutexLocker lock(&memory().mutex);
      memory().pictures.insert(key, picture);
    }
  }
  if (fetch) NetTransfer::instance()->download(url, folder, handler ? handler : new MemoryFiller(url, kind));
  return picture;
}

void CommonFun::clearPixmapMemory() {
  QMutexLocker lock(&memory().mutex);
  memory().pictures.clear();
  memory().fetched.clear();
}
