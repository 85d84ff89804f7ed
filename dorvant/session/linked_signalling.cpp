// The signalling library linked into the program (tests, benchmarks and drivers that link its
// objects with the agent library's, so that the stand-in service and the client share one copy of
// the wire schemas): linking this file puts its factory in before main, and the library's module
// is then never loaded, which would register every schema a second time.
#include "signalling_module.h"

#include "korvo/IKorvoCommon.h"

namespace {

[[maybe_unused]] const bool kInUse = (signalling_module::useLinked(&CreateIKorvoCommon), true);

}  // namespace
