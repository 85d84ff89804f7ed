/*
 * Creates the process's holder on first use and settles which client it keeps. One mutex guards
 * both the choice and the flag that it has been taken, so holdBeforeFirstUse() either comes in
 * time for instance() or is refused.
 */
#include "korvo_common_holder.h"

#include "im_callback_proxy.h"

#include "korvo/IKorvoCommon.h"
#include "signalling_module.h"

#include <mutex>

namespace {

std::mutex choiceMutex;
IKorvoCommon* chosenClient = nullptr;  // a test's, or null for the library's
bool holderMade = false;

}  // namespace

KorvoCommonHolder* KorvoCommonHolder::instance() {
  // Never destroyed: the signalling client may call the callback object until the process ends.
  static KorvoCommonHolder* const holder = [] {
    std::lock_guard<std::mutex> lock(choiceMutex);
    holderMade = true;
    return new KorvoCommonHolder(chosenClient);
  }();
  return holder;
}

bool KorvoCommonHolder::holdBeforeFirstUse(IKorvoCommon& client) {
  std::lock_guard<std::mutex> lock(choiceMutex);
  if (holderMade) return false;
  chosenClient = &client;
  return true;
}

KorvoCommonHolder::KorvoCommonHolder(IKorvoCommon& client) : client_(&client) {}

KorvoCommonHolder::KorvoCommonHolder(IKorvoCommon* client) : client_(client) {}

KorvoCommonHolder::~KorvoCommonHolder() = default;

IMCallBackProxy* KorvoCommonHolder::callback() {
  if (!callback_) callback_ = std::make_unique<IMCallBackProxy>();
  return callback_.get();
}

// A null client_ is resolved here and not in the constructor, so making the holder does not yet
// ask for the library's client.
IKorvoCommon* KorvoCommonHolder::common() { return client_ != nullptr ? client_ : &signalling_module::client(); }

void KorvoCommonHolder::init(const QString& host, int port) {
  IKorvoCommon* client = common();
  client->Init(callback());
  // The UTF-8 bytes are a temporary: the pointer is valid only until this statement ends.
  client->SetAddress(host.toUtf8().constData(), port);
}
