#include "lifecycle/korvo_common_impl.h"

#include <glog/logging.h>

#include <memory>
#include <string>

#include "lifecycle/message_router.h"
#include "lifecycle/transport_start.h"
#include "transport/agent_mgr.h"
#include "transport/send.h"
#include "transport/thread.h"

void CKorvoCommonImpl::Init(IKorvoCallBackNotify* notify) {
  if (notify == nullptr) return;
  auto handler = std::make_unique<KORVO_MessageHandler>();
  handler->SetNotify(notify);
  // The event agent calls the handler for as long as the process runs.
  if (vywire::Init(handler.get())) handler.release();
}

int CKorvoCommonImpl::SetAddressList(const char* list) {
  if (list == nullptr) {
    LOG(INFO) << "CKorvoCommonImpl::SetAddressList without a list";
    return 1;
  }
  vywire::SetAddress(list);
  return 1;
}

int CKorvoCommonImpl::SetAddress(const char* host, int port) {
  if (host == nullptr) {
    LOG(INFO) << "CKorvoCommonImpl::SetAddress without a host";
    return 1;
  }
  vywire::SetAddress(std::string(host) + "_" + std::to_string(port));
  return 1;
}

void CKorvoCommonImpl::Reserved() {}

void CKorvoCommonImpl::Release() {
  if (vybase::Thread::Current() != nullptr) {
    LOG(INFO) << "CKorvoCommonImpl::Release refused on a worker thread";
    return;
  }
  vywire::AgentMgr::instance()->Stop();
  delete this;
}

extern "C" IKorvoCommon* CreateIKorvoCommon() {
  // The host makes the first call before it uses the library from other threads.
  static IKorvoCommon* const object = new CKorvoCommonImpl;
  return object;
}
