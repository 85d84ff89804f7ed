/*
 * Opens libavformat with dlopen when muxing() is first called and copies the addresses of its
 * functions into a table. The table is handed out only when complete; a missing library or
 * function gives null instead, and that null is kept too, so the load is not tried again.
 */
#include "muxing.h"

#include <dlfcn.h>

#include "log.h"

namespace kestrap {

namespace {

#define KR_TEXT(x) #x
// The major number is expanded before KR_TEXT quotes it: 60 gives "libavformat.so.60", the same
// major as the headers whose signatures the pointers take.
#define KR_SONAME(major) "libavformat.so." KR_TEXT(major)

template <typename Function>
bool take(void* library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  return into != nullptr;
}

const Muxing* load() {
  void* library = dlopen(KR_SONAME(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    klog(AV_LOG_ERROR, "recordings cannot be written: %s\n", dlerror());
    return nullptr;
  }
  Muxing m{};
  const bool complete =
      take(library, "avformat_alloc_output_context2", m.allocOutputContext2) &&
      take(library, "avformat_new_stream", m.newStream) && take(library, "avformat_write_header", m.writeHeader) &&
      take(library, "avformat_free_context", m.freeContext) && take(library, "av_write_frame", m.writeFrame) &&
      take(library, "av_interleaved_write_frame", m.interleavedWriteFrame) &&
      take(library, "av_write_trailer", m.writeTrailer) && take(library, "av_dump_format", m.dumpFormat) &&
      take(library, "avio_open", m.ioOpen) && take(library, "avio_closep", m.ioClosep) &&
      take(library, "avio_seek", m.ioSeek);
  if (!complete) {
    klog(AV_LOG_ERROR, "recordings cannot be written: %s lacks its functions\n", KR_SONAME(LIBAVFORMAT_VERSION_MAJOR));
    return nullptr;
  }
  return new Muxing(m);
}

#undef KR_SONAME
#undef KR_TEXT

}  // namespace

const Muxing* muxing() {
  // C++ initialises a function's static once, even when several threads call together.
  static const Muxing* const loaded = load();
  return loaded;
}

}  // namespace kestrap
