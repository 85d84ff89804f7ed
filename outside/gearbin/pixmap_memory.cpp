// CommonFun::downloadPixmap: pictures kept in memory per kind and address, the addresses
// fetched in this run, and where bare picture names are fetched from.
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/logger.h"
#include "gearbin/net_transfer.h"
#include "gearbin/pixmap_notifier.h"
#include "gearbin/save_name.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// The one mutex guards all the other members. Files are read and downloads started outside it, so
// a slow disk does not hold up other callers.
struct PixmapMemory {
  QMutex mutex;
  QHash<QString, QPixmap> pictures;  // by kind and address
  // Keys a download was already requested for; until clearPixmapMemory runs, a later call without
  // a handler requests none.
  QSet<QString> fetched;
  QString imageServerBase;
};

PixmapMemory& memory() {
  static PixmapMemory instance;
  return instance;
}

// A number holds no space, so the first space ends the kind and two pairs cannot share a key: kind
// 2 with "a.png" gives "2 a.png".
QString memoryKey(int kind, const QString& url) { return QString::number(kind) + QLatin1Char(' ') + url; }

// Null when there is no file; a file that QPixmap cannot load goes to getSuitablePixmap.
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
      // Emitted after the lock's block has closed: a directly connected slot may call
      // downloadPixmap, which takes the same non-recursive mutex.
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

void CommonFun::setImageServerBase(const QString& base) {
  QMutexLocker lock(&memory().mutex);
  memory().imageServerBase = base;
}

// Nothing is put between base and name, so a separating slash has to come with the base. An empty
// result means refused, and the refusal is logged.
QString CommonFun::pictureAddress(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  if (parsed.isValid() && (parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https")) &&
      !parsed.host().isEmpty())
    return url;
  // A name the image server knows the picture by: nothing in it can reach another host, path
  // or scheme.
  static const QRegularExpression bareName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
  QString base;
  {
    QMutexLocker lock(&memory().mutex);
    base = memory().imageServerBase;
  }
  // The pattern bars a leading dot but would let "a..b" through, hence the extra test.
  if (!base.isEmpty() && bareName.match(url).hasMatch() && !url.contains(QLatin1String(".."))) return base + url;
  Logger::instance()->LogError(
      QStringLiteral("picture address refused: \"%1\"%2")
          .arg(url.left(200), base.isEmpty() ? QStringLiteral(" (no image server)") : QString()));
  return QString();
}

// Answers at once with what memory or disk holds, perhaps a null picture. An empty url, a numbered
// channel icon or a refused address returns before the handler is used.
QPixmap CommonFun::downloadPixmap(const QString& url, int kind, HttpDownLoadInterface* handler) {
  if (url.isEmpty()) return QPixmap();
  if (kind == ChannelPicture) {
    // At most nine digits, so toInt cannot overflow.
    static const QRegularExpression iconNumber(QStringLiteral("^[0-9]{1,9}$"));
    if (iconNumber.match(url).hasMatch()) return GetChannelSysIcon(url.toInt());
  }
  const QString address = pictureAddress(url);
  if (address.isEmpty()) return QPixmap();
  // Built from the url as given, not the full address, because MemoryFiller rebuilds the same key
  // from it.
  const QString key = memoryKey(kind, url);
  const QString folder = pictureFolder(kind);
  QPixmap picture;
  bool fetch = handler != nullptr;
  {
    QMutexLocker lock(&memory().mutex);
    picture = memory().pictures.value(key);
    // Test and insert share one lock, so two threads asking at once without handlers start a
    // single download.
    if (!memory().fetched.contains(key)) {
      memory().fetched.insert(key);
      fetch = true;
    }
  }
  if (picture.isNull()) {
    const QString target = downloadTarget(address, folder);
    if (!target.isEmpty()) picture = loadFile(target);
    if (!picture.isNull()) {
      QMutexLocker lock(&memory().mutex);
      memory().pictures.insert(key, picture);
    }
  }
  // Reached even when a picture was found, so the first request of a run also renews what the disk
  // held.
  if (fetch) NetTransfer::instance()->download(address, folder, handler ? handler : new MemoryFiller(url, kind));
  return picture;
}

void CommonFun::clearPixmapMemory() {
  QMutexLocker lock(&memory().mutex);
  memory().pictures.clear();
  memory().fetched.clear();
}
