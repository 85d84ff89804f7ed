// Building WAV and AMR files for the voice tests.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace voicetest {

struct WavShape {
  int channels = 2;
  int sampleRate = 8000;
  int bitsPerSample = 16;
  int formatTag = 1;       // 1 PCM, 3 float, 0xFFFE extensible (with a PCM sub-format)
  int formatBytes = 16;    // 16, 18 or 40
  QByteArray before;       // whole chunks placed between the format and the data chunks
  bool dataFirst = false;  // data chunk before the format chunk
  bool withData = true;
  QByteArray after;  // bytes after the data chunk
};

QByteArray wavFile(const WavShape& shape, const QByteArray& samples);

// `frames` sample frames of a sine (per channel the same signal), 16-bit little-endian.
QByteArray sine(int frames, int channels, double hertz = 440.0, double amplitude = 8000.0);

// An AMR file: the magic, then one frame per header byte (its body all zero bytes at the
// size its type has), then `tail` as it stands.
QByteArray amrFile(const QList<unsigned char>& headers, const QByteArray& tail = QByteArray());

// The header byte of a frame of type `frameType` with the quality bit set.
inline unsigned char frameHeader(int frameType) { return static_cast<unsigned char>((frameType << 3) | 0x04); }

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The playing time of a PCM WAV file in milliseconds; -1 when it is none.
int wavMilliseconds(const QString& path);

// Mean square of 16-bit little-endian samples from byte `offset` on.
double energy(const QByteArray& samples, int offset = 0);

}  // namespace voicetest
