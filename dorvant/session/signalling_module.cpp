/*
 * Settles on one signalling client at the first client() call and returns that same object from
 * then on. A factory stored by useLinked comes first, then the library opened through clientFrom,
 * and last a client whose calls do nothing. The choice is not made again: useLinked has an effect
 * only before that first call, and a failed load is not retried.
 */
#include "signalling_module.h"

#include "gearbin/logger.h"
#include "korvo/IKorvoCommon.h"
#include "module_loader/module_loader.h"

#include <QElapsedTimer>
#include <QLibrary>

#include <atomic>

namespace {

// Tells the loader which library this is, so that it looks for the module beside it.
const char kAnchor = 0;

class SendingNothing final : public IKorvoCommon {
 public:
  void Init(IKorvoCallBackNotify*) override {}
  int SetAddressList(const char*) override { return 0; }
  int SetAddress(const char*, int) override { return 0; }
  void Reserved() override {}
  void Release() override {}
// Each entry of the included list becomes one override that answers 0, so the class follows the
// list without an edit here.
#define VY_KORVO_REQUEST(Slot, RecordType) \
  int Slot(const RecordType*) override { return 0; }
#include <korvo_request_slots.inc>  // made at configure time
#undef VY_KORVO_REQUEST
};

using Create = IKorvoCommon* (*)();

std::atomic<Create> linked{nullptr};

IKorvoCommon& sendingNothing() {
  static SendingNothing* const nothing = new SendingNothing;  // never destroyed, as the library's
  return *nothing;
}

}  // namespace

namespace signalling_module {

IKorvoCommon* clientFrom(const QString& builtPath, QString* error) {
  QLibrary* library = module_loader::open(builtPath, &kAnchor, error);
  if (library == nullptr) return nullptr;
  const auto create = reinterpret_cast<Create>(library->resolve("CreateIKorvoCommon"));
  if (create == nullptr) {
    *error = library->fileName() + QStringLiteral(" lacks CreateIKorvoCommon");
    return nullptr;
  }
  return create();
}

void useLinked(Create create) { linked.store(create, std::memory_order_release); }

IKorvoCommon& client() {
  // The initializer of a function's static runs once even when several threads arrive together;
  // the others wait for it, so no caller sees a half-loaded library.
  static IKorvoCommon* const made = [] {
    if (const Create create = linked.load(std::memory_order_acquire)) return create();
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (IKorvoCommon* library = clientFrom(QStringLiteral(VY_SIGNALLING_MODULE), &error)) {
      Logger::instance()->LogDebug(QStringLiteral("the signalling library loaded in %1 ms").arg(clock.elapsed()));
      return library;
    }
    Logger::instance()->LogError(QStringLiteral("the signalling library is not loaded, nothing can be sent: ") + error);
    return &sendingNothing();
  }();
  return *made;
}

}  // namespace signalling_module
