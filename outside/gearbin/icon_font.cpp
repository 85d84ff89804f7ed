/*
 * Supplies picture format names, save filters and a start folder for file dialogs, and builds the
 * icon font from compiled-in data.
 */
#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QImageReader>
#include <QStandardPaths>
#include <QStringList>

#include "gearbin/common_fun.h"
#include "icon_font_data.h"

QString CommonFun::getImageType(const QString& path) { return QString::fromLatin1(QImageReader::imageFormat(path)); }

QString CommonFun::getPicSaveSuffixes(QString suffix) {
  suffix = suffix.trimmed().toLower();
  if (suffix.startsWith('.')) suffix.remove(0, 1);
  QString patterns = QStringLiteral("*.") + suffix;
  // Both spellings are offered for either one: ".JPG" is cut to "jpg" and gives "JPG (*.jpg
  // *.jpeg)" before the all-files entry.
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) patterns = QStringLiteral("*.jpg *.jpeg");
  if (suffix.isEmpty()) return QStringLiteral("所有文件 (*)");
  return QStringLiteral("%1 (%2);;所有文件 (*)").arg(suffix.toUpper(), patterns);
}

QString CommonFun::userPicturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The reported location may name a folder that does not exist, so it is checked first.
  return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QFont CommonFun::getIconFont() {
  // The static initialiser registers the font once; later calls reuse the family name.
  static const QString family = [] {
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(kIconFontData), static_cast<int>(kIconFontSize));
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return QFont(family);
}
