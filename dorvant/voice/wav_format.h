// The WAV files of voice messages: reading the header of a recorded file up to its samples,
// and the 48-byte header of a decoded file. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace wav {

struct PcmLayout {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  // Bytes of samples that follow, as far as the data chunk says; -1 when the chunk does not
  // give its length (the whole rest of the file is samples).
  qint64 dataBytes = 0;
};

// Reads the RIFF header, the format chunk and any other chunks up to the data chunk, and
// leaves `in` at the first sample. A file whose format chunk comes after its data, or that
// has no format chunk, or a chunk before the data that claims more bytes than the file
// holds, is an error. A file whose whole chunks end before any data chunk has no samples
// (dataBytes 0). Returns an empty text on success, else what is wrong with the file.
QString readHeader(QIODevice& in, PcmLayout* layout);

// The header of a decoded voice file: 8000 Hz, one channel, 16 bits, for `sampleBytes`
// bytes of samples (48 bytes: the format chunk has a 20-byte body).
QByteArray decodedHeader(quint32 sampleBytes);
constexpr int kDecodedHeaderBytes = 48;

}  // namespace wav
