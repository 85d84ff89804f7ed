/*
 * Forwards file downloads to a Webmule, the shared instance unless another is passed in.
 */
#include "dorvant/agents/http_agent.h"

#include "webmule/webmule.h"

HttpAgent::HttpAgent(QObject* parent) : HttpAgent(*Webmule::instance(), parent) {}

int HttpAgent::downLoadFile(const QString& url, const QString& localPath, HttpDownLoadInterface* handler) {
  return http_.downLoadFile(url, localPath, handler);
}
