#include "launcher_file.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

constexpr int kIndent = 4;

// A direct child of the document element, as the starter reads it: pointing a nested one at the
// new version would report an update the starter never runs.
QDomElement firstVersionInfo(const QDomDocument& document) {
  return document.documentElement().firstChildElement(QStringLiteral("VersionInfo"));
}

}  // namespace

bool LauncherFile::load(QString* error) {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("launcher file does not open");
    return false;
  }
  QString parseError;
  if (!document_.setContent(&file, &parseError)) {
    *error = QStringLiteral("launcher file is not XML: ") + parseError;
    return false;
  }
  return true;
}

bool LauncherFile::hasVersionInfo() const { return !firstVersionInfo(document_).isNull(); }

bool LauncherFile::pointAt(const QString& version, QString* error) {
  QDomElement info = firstVersionInfo(document_);
  info.setAttribute(QStringLiteral("vyPath"), version);
  info.setAttribute(QStringLiteral("No"), version);
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = QStringLiteral("launcher file cannot be written");
    return false;
  }
  QTextStream out(&file);
  document_.save(out, kIndent, QDomNode::EncodingFromDocument);
  out.flush();
  if (out.status() != QTextStream::Ok || !file.commit()) {
    *error = QStringLiteral("launcher file cannot be written");
    return false;
  }
  return true;
}
