// ThreadSanitizer settings for programs whose threads talk through Qt's event queue. Linked
// into the test programs; inert in builds without ThreadSanitizer.
//
// Debian's Qt and GLib are not built for ThreadSanitizer, so it cannot see the locks with
// which Qt's event queue hands a queued call (and the values it carries) from the sending
// thread to the receiving one. Reports whose access runs inside that hand-over are not
// believable and are suppressed; races between accesses outside it are still reported.
// For the same reason the copies and frees those libraries do themselves are not checked.
#if defined(__SANITIZE_THREAD__)

#define VY_TSAN_HOOK extern "C" __attribute__((visibility("default"))) const char*

VY_TSAN_HOOK __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }

VY_TSAN_HOOK __tsan_default_suppressions() {
  return "race:libglib-2.0.so\n"
         "race:QObject::event\n"
         "race:QCoreApplicationPrivate::sendPostedEvents\n"
         "race:QMetaCallEvent::~QMetaCallEvent\n";
}

#endif
