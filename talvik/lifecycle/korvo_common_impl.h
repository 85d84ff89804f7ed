// The library object: the set-up slots (Init, the address, Release) over the request layers. The
// process has one, made by CreateIKorvoCommon.
//
// Threads: every slot here runs on the host's thread; Init before the library is used from more
// than one thread, Release never from inside a callback.
#pragma once

#include "korvo/IKorvoCommon.h"
#include "show/common_show.h"

class CKorvoCommonImpl final : public CCommonShow {
 public:
  // Starts the transport around notify on the first call with a callback object; a later call
  // only logs its refusal, and answers keep reaching the first callback object.
  void Init(IKorvoCallBackNotify* notify) override;
  // Hand the terminal access agent its server address; nothing connects before the first sign-in.
  int SetAddressList(const char* list) override;
  int SetAddress(const char* host, int port) override;
  void Reserved() override;
  // Stops the worker threads and destroys the object. Refused (and logged) on a worker thread,
  // which cannot wait for itself.
  void Release() override;
};
