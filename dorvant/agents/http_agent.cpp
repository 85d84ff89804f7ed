#include "dorvant/agents/http_agent.h"

#include "webmule/webmule.h"

int HttpAgent::downLoadFile(const QString& url, const QString& localPath, HttpDownLoadInterface* handler) {
  return Webmule::instance()->downLoadFile(url, localPath, handler);
}
