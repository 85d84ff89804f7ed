// Installs a downloaded update next to the installed version: the archive is checked against
// the digest and size the service announced, unpacked by the checked unpacker into
// <installation>/<version> (the version is the archive's file name without ".zip"), and the
// launcher file pointed at it, so the starter runs it at the next start. The old version's
// folder stays. Each finished download ends in exactly one sig_updateInstalled or
// sig_updateFailed; a failure leaves the launcher file unchanged.
//
// Lives on the thread that creates it (the agent thread); the check and the unpacking run on
// a worker thread of its own, so the agents go on meanwhile. One installation at a time: a
// download that finishes while one runs fails.
#pragma once

#include "gearbin/download_handlers.h"

#include <QString>
#include <QThreadPool>

struct CheckOutcome;

class DownLoadUpdate : public HttpDownLoadInterface {
  Q_OBJECT
 public:
  // The installation folder holds the version folders and "Launcher.xml".
  explicit DownLoadUpdate(const QString& installationFolder);
  ~DownLoadUpdate() override;

  // The setting "installationFolder" of the client's settings, else the application's
  // folder one level up.
  static QString configuredInstallationFolder();
  // True when the file name of an archive gives a usable version folder name.
  static bool isVersionName(const QString& name);
  static QString versionOf(const QString& archivePath);

  // The lower-case hex SHA-256 and the size (0: not announced) the next download must have.
  void expect(const QString& sha256, qint64 size);

  void onDownLoadFinished(bool success, const QString& path) override;
  void onDownLoadProgress(qint64 received, qint64 total) override;

 signals:
  void sig_updateInstalled(QString version);
  void sig_updateFailed(QString reason);

 private:
  struct Job {
    QString archive;
    QString installation;
    QString sha256;
    qint64 size = 0;
  };
  static CheckOutcome install(const Job& job);
  void finish(const CheckOutcome& outcome, const QString& version);

  const QString installation_;
  QString sha256_;
  qint64 size_ = 0;
  bool busy_ = false;
  QThreadPool worker_;
};
