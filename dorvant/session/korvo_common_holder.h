// The agent library's one owner of the signalling client and of the callback object that the
// client reports to. Every request of every agent goes through common(); the login points the
// client at the terminal access server with init() before each attempt. The process's holder
// loads the signalling library with the first request (signalling_module.h).
//
// Threads: the agent thread only (all agents live there), so no lock. The callback object is
// called by the signalling client on its own callback thread and keeps no state.
#pragma once

#include <QString>

#include <memory>

class IKorvoCommon;
class IMCallBackProxy;

class KorvoCommonHolder {
 public:
  // The process's holder, with the signalling library's client (loaded by its first request) or
  // the one a test chose.
  static KorvoCommonHolder* instance();
  // Tests: instance() will hold `client` instead; false when the holder exists already.
  static bool holdBeforeFirstUse(IKorvoCommon& client);

  // With a client of the caller's (a test's fake), which the holder never releases.
  explicit KorvoCommonHolder(IKorvoCommon& client);
  ~KorvoCommonHolder();
  KorvoCommonHolder(const KorvoCommonHolder&) = delete;
  KorvoCommonHolder& operator=(const KorvoCommonHolder&) = delete;

  // The client; the library's belongs to the signalling library and lives until the process ends.
  IKorvoCommon* common();
  // The callback object, created on the first call and kept for the life of the holder.
  IMCallBackProxy* callback();
  // Registers the callback object with the client (the client keeps the first one it is
  // given) and points it at the terminal access server at host:port.
  void init(const QString& host, int port);

 private:
  // Null: the signalling library's.
  explicit KorvoCommonHolder(IKorvoCommon* client);

  IKorvoCommon* const client_;
  std::unique_ptr<IMCallBackProxy> callback_;
};
