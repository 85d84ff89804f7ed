/*
 * Takes a finished download through checking, unpacking and switching the launcher file, and
 * reports the outcome by signal. onDownLoadFinished copies what the installation needs into a Job
 * and starts install on the worker; the outcome is posted back to the object's own thread, where
 * finish emits the signal. The members are touched only on that thread, so they need no lock.
 * expect has to be called before the download it describes finishes.
 */
#include "download_update.h"

#include "checked_unpacker.h"
#include "gearbin/logger.h"
#include "launcher_file.h"
#include "program_folder/program_folder.h"
#include "thread_check.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

const char* const kLauncherName = "Launcher.xml";

}  // namespace

DownLoadUpdate::DownLoadUpdate(const QString& installationFolder)
    : HttpDownLoadInterface(nullptr), installation_(QDir(installationFolder).absolutePath()) {
  worker_.setMaxThreadCount(1);
}

// A result posted back after the object is gone would be lost with it; waiting first keeps
// the worker from touching a destroyed object.
DownLoadUpdate::~DownLoadUpdate() { worker_.waitForDone(); }

// An empty or missing setting falls back to the folder above the program's own; cleanPath removes
// the ".." from it.
QString DownLoadUpdate::configuredInstallationFolder() {
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vy"), QStringLiteral("client"));
  const QString configured = settings.value(QStringLiteral("installationFolder")).toString();
  if (!configured.isEmpty()) return QDir(configured).absolutePath();
  return QDir::cleanPath(program_folder::file(QStringLiteral("..")));
}

// The name becomes a folder name, so it has to start with a letter or digit and cannot hold a
// slash: "2.4.1" passes, while ".." and an empty name fail.
bool DownLoadUpdate::isVersionName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
  return pattern.match(name).hasMatch();
}

QString DownLoadUpdate::versionOf(const QString& archivePath) {
  return QFileInfo(archivePath).fileName().remove(QStringLiteral(".zip"));
}

// The values stay in force for later downloads until the next call. A running installation keeps
// the copy in its Job.
void DownLoadUpdate::expect(const QString& sha256, qint64 size) {
  VY_ASSERT_THREAD(thread());
  sha256_ = sha256;
  size_ = size;
}

void DownLoadUpdate::onDownLoadProgress(qint64, qint64) {}

void DownLoadUpdate::onDownLoadFinished(bool success, const QString& path) {
  VY_ASSERT_THREAD(thread());
  if (!success) {
    finish(CheckOutcome::failure(QStringLiteral("download failed")), QString());
    return;
  }
  // The refused download gets its own failure signal; the running installation goes on and still
  // reports its own result.
  if (busy_) {
    finish(CheckOutcome::failure(QStringLiteral("an update is being installed")), QString());
    return;
  }
  Logger::instance()->LogInfo(QStringLiteral("_____Update_File_DownLoat_Finish____!! ") + path);
  busy_ = true;
  const Job job{path, installation_, sha256_, size_};
  worker_.start([this, job] {
    const CheckOutcome outcome = install(job);
    const QString version = versionOf(job.archive);
    // Queued to this object's thread, since busy_ and the signals belong there and not to the
    // worker.
    QMetaObject::invokeMethod(
        this,
        [this, outcome, version] {
          // Cleared before the signal goes out, so a slot that reacts to it directly can already
          // start the next installation.
          busy_ = false;
          finish(outcome, version);
        },
        Qt::QueuedConnection);
  });
}

// Static and fed only from the Job, so the worker reads no member that the object's thread might
// change. Each step returns at its first failure.
CheckOutcome DownLoadUpdate::install(const Job& job) {
  const QString version = versionOf(job.archive);
  if (!isVersionName(version))
    return CheckOutcome::failure(QStringLiteral("unusable version name \"%1\"").arg(version));
  const QString target = job.installation + QLatin1Char('/') + version;
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    return CheckOutcome::failure(QStringLiteral("version folder exists"));

  // The launcher file is read first, so an update it cannot name is not unpacked at all.
  LauncherFile launcher(job.installation + QLatin1Char('/') + QLatin1String(kLauncherName));
  QString error;
  if (!launcher.load(&error)) return CheckOutcome::failure(error);

  const CheckOutcome verified = CheckedUnpacker::verify(job.archive, job.sha256, job.size);
  if (!verified.ok) return verified;
  Logger::instance()->LogInfo(QStringLiteral("_____extractDir_____ ") + target);
  const CheckOutcome unpacked = CheckedUnpacker::unpack(job.archive, target);
  if (!unpacked.ok) return CheckOutcome::failure(QStringLiteral("extractDir error ! ") + unpacked.error);
  Logger::instance()->LogInfo(QStringLiteral("_____Update_File_Extract_Finish____!!"));

  if (!launcher.hasVersionInfo()) return CheckOutcome::failure(QStringLiteral("launcher file names no version"));
  // The launcher file is changed last, when the version folder is complete, so the starter is
  // never pointed at a half-unpacked version.
  if (!launcher.pointAt(version, &error)) return CheckOutcome::failure(error);
  Logger::instance()->LogInfo(QStringLiteral("_____Modify_Launcher_Xml_Finish____!!"));
  return CheckOutcome::success();
}

// The version counts only on success; failures before an installation starts pass an empty one.
void DownLoadUpdate::finish(const CheckOutcome& outcome, const QString& version) {
  if (outcome.ok) {
    emit sig_updateInstalled(version);
    return;
  }
  Logger::instance()->LogError(QStringLiteral("DownLoadUpdate: update not installed: ") + outcome.error);
  emit sig_updateFailed(outcome.error);
}
