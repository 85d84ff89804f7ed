// libavformat, which only the recordings need, loaded when the first recording opens: the
// media engine's module does not map it, and the forty-odd libraries under it, on the way into
// a room (a third of the engine's load, about 9 MB resident).
//
// Threads: any; the library is loaded once.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

namespace kestrap {

struct Muxing {
  decltype(&avformat_alloc_output_context2) allocOutputContext2;
  decltype(&avformat_new_stream) newStream;
  decltype(&avformat_write_header) writeHeader;
  decltype(&avformat_free_context) freeContext;
  decltype(&av_write_frame) writeFrame;
  decltype(&av_interleaved_write_frame) interleavedWriteFrame;
  decltype(&av_write_trailer) writeTrailer;
  decltype(&av_dump_format) dumpFormat;
  decltype(&avio_open) ioOpen;
  decltype(&avio_closep) ioClosep;
  decltype(&avio_seek) ioSeek;
};

// The library's functions; null, said once in the log, when it cannot be had.
const Muxing* muxing();

}  // namespace kestrap
