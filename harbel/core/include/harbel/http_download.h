// Downloads one address into a folder, resumable across attempts and restarts. The data so
// far lives in "<target>.tmp", the remote size and stamp (Last-Modified in seconds, 4294967295
// without one) in "<target>.cfg"; the file takes its final name by an atomic rename only
// once it is complete. An earlier run's ".tmp" is taken up only when it is a file of ours alone
// (owner_files/owner_file.h: not followed through a link, regular, no other link, 0600), and the file
// renamed is the one written, checked so under its name just before the rename.
//
// No answer of the image host carries a digest, so the size is the only check of a whole
// file: a resumed part is appended only to a 206 answer that starts where the data ends and
// names the stored total (asked with If-Range on the stored stamp); anything else starts over
// from byte 0, and a finished file must have the stored size when the size is known.
//
// Only http and https, at most five redirects, never from https to http; only a plain file
// name inside the folder; at most `Limits::maxBytes`. UI thread only.
#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

class QNetworkAccessManager;
class QNetworkReply;

namespace harbel {

class HttpDownLoad : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    qint64 maxBytes = 4 << 20;
    int transferTimeoutMs = 30000;
    int maxRedirects = 5;
  };

  static constexpr qint64 kNoStamp = 4294967295LL;

  HttpDownLoad(QNetworkAccessManager* manager, Limits limits, QObject* parent = nullptr);
  ~HttpDownLoad() override;

  void setUrl(const QUrl& url);
  // Made (one level) when missing; a "/" is appended when the text lacks one.
  void setSaveDir(const QString& folder);
  // The file this download produces: the folder and the address's plain file name, or empty.
  QString targetPath() const { return m_targetPath; }

  // 0 when under way (signal_downFinished follows), 1 when refused at once (no request, no
  // signal): not http(s), no plain file name, or the ".tmp" file cannot be opened.
  int startDownload();
  // 0 while nothing has failed and after success, 1 after a failure.
  int result() const { return m_result; }
  bool isFinished() const { return m_finished; }

 signals:
  void signal_downFinished(QUuid id);

 private slots:
  void slot_getHttpHead();
  void slot_getResumeStatus();
  void httpReadyRead();
  void httpFinished();

 private:
  enum class Sink { Undecided, Write, Discard, Refused };
  enum class Redirect { None, Followed, Refused };

  void getHttpHead();
  void getResumeStatus();
  void sendHead(void (HttpDownLoad::*onFinished)());
  void startRequest(qint64 firstByte);
  // Fresh ".tmp" (and no ".cfg"); false when it cannot be opened.
  bool startOverFiles();
  // Takes size and stamp from a HEAD answer, writes the ".cfg" file and fetches from byte 0.
  void beginFromZero(QNetworkReply* head);
  bool writeCfg(qint64 size, qint64 stamp);
  void decideSink();
  Redirect redirectOf(QNetworkReply* reply);
  void completeDownload();
  void removeFiles();
  void finish(int result);
  QNetworkReply* takeReply();

  QNetworkAccessManager* m_manager;
  Limits m_limits;
  QPointer<QNetworkReply> m_reply;
  QFile m_file;
  QUrl m_url;
  QString m_saveDir;
  QString m_targetPath;
  QString m_tmpPath;
  QString m_cfgPath;
  int m_result = 0;
  QUuid m_id;
  qint64 m_storedSize = 0;
  qint64 m_storedStamp = 0;
  qint64 m_firstByte = 0;
  int m_redirects = 0;
  Sink m_sink = Sink::Undecided;
  bool m_overCap = false;
  bool m_writeFailed = false;
  bool m_started = false;
  bool m_finished = false;
};

}  // namespace harbel
