// Debian's libx265 keeps some of its encoder's allocations after closing it; that is not
// ours to report.
extern "C" __attribute__((visibility("default"))) const char *__lsan_default_suppressions() {
  return "leak:libx265.so\n";
}
