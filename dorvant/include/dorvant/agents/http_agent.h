// The one agent that stays on the thread that created it (the UI thread): a synchronous
// door to the HTTP client's downloads for the shared view data.
#pragma once

#include "dorvant/export.h"

#include <QObject>
#include <QString>

class HttpDownLoadInterface;
class Webmule;

class DORVANT_EXPORT HttpAgent : public QObject {
  Q_OBJECT
 public:
  // With today's HTTP client.
  explicit HttpAgent(QObject* parent = nullptr);
  // The HTTP client must outlive the agent.
  explicit HttpAgent(Webmule& http, QObject* parent = nullptr) : QObject(parent), http_(http) {}

  // Caller's thread. Hands the request to the HTTP client unchanged and returns its result:
  // the request's number, or -1 when the URL names no plain file. The handler hears the
  // outcome on its own thread unless it is destroyed first.
  int downLoadFile(const QString& url, const QString& localPath, HttpDownLoadInterface* handler);

 private:
  Webmule& http_;
};
