#include "korvo_common_holder.h"

#include "im_callback_proxy.h"

#include "korvo/IKorvoCommon.h"

KorvoCommonHolder* KorvoCommonHolder::instance() {
  // Never destroyed: the signalling client may call the callback object until the process ends.
  static KorvoCommonHolder* const holder = new KorvoCommonHolder(*CreateIKorvoCommon());
  return holder;
}

KorvoCommonHolder::KorvoCommonHolder(IKorvoCommon& client) : client_(client) {}

KorvoCommonHolder::~KorvoCommonHolder() = default;

IMCallBackProxy* KorvoCommonHolder::callback() {
  if (!callback_) callback_ = std::make_unique<IMCallBackProxy>();
  return callback_.get();
}

void KorvoCommonHolder::init(const QString& host, int port) {
  IKorvoCommon* client = common();
  client->Init(callback());
  client->SetAddress(host.toUtf8().constData(), port);
}
