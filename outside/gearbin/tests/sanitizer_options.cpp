// Fontconfig keeps the patterns of fonts added at run time (the icon font) for the life of the
// process; its stacks end inside the library, so our own leaks still show.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
