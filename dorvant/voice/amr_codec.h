// File-to-file conversion between recorded WAV and AMR-NB voice files, one 20 ms frame at a
// time with fixed one-frame buffers. Runs on the calling thread (the transcoding thread).
#pragma once

#include <QString>

struct TranscodeOutcome {
  bool ok = false;
  QString error;  // what went wrong when not ok
  int frames = 0;
};

// Encodes 8000 Hz PCM16 WAV (one channel, or two mixed to one) to AMR-NB at 12.2 kbit/s.
// A trailing partial frame is dropped. Any other WAV format is refused. On failure no
// AMR file is left behind.
TranscodeOutcome encodeWavToAmr(const QString& wavPath, const QString& amrPath);

// Decodes an AMR-NB file (with its "#!AMR\n" magic) to an 8000 Hz mono 16-bit WAV file of
// 160 samples per frame, reading each frame's size from its own header byte. A truncated
// last frame is dropped; a reserved frame type ends the conversion with an error. On
// failure no WAV file is left behind.
TranscodeOutcome decodeAmrToWav(const QString& amrPath, const QString& wavPath);
