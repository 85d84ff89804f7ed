/*
 * Builds the voice tests' input files byte by byte and measures what comes out. A WAV is put
 * together from chunks whose order, sizes and format fields the caller can bend, so one builder
 * gives both valid files and ones to be refused. AMR files get silent bodies of the length each
 * header calls for. The readers return an empty array, zero or -1 on failure instead of reporting
 * an error.
 */
#include "voice_test_files.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

#include "amr_frame.h"

namespace voicetest {

namespace {

void putLe16(QByteArray& out, int value) {
  char bytes[2];
  qToLittleEndian(static_cast<quint16>(value), bytes);
  out.append(bytes, 2);
}

void putLe32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

// The size field leaves out the padding: a body of 3 bytes is stored as 8 + 3 + 1 bytes, with size
// 3.
QByteArray chunk(const char* id, const QByteArray& body) {
  QByteArray out(id, 4);
  putLe32(out, static_cast<quint32>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

}  // namespace

QByteArray wavFile(const WavShape& shape, const QByteArray& samples) {
  QByteArray format;
  putLe16(format, shape.formatTag);
  putLe16(format, shape.channels);
  putLe32(format, static_cast<quint32>(shape.sampleRate));
  // Bytes in one sample frame: 2 channels of 16 bits give 4, and at 8000 Hz a byte rate of 32000.
  const int blockAlign = shape.channels * shape.bitsPerSample / 8;
  putLe32(format, static_cast<quint32>(shape.sampleRate * blockAlign));
  putLe16(format, blockAlign);
  putLe16(format, shape.bitsPerSample);
  // The size of the extension that follows: 0 for an 18-byte format, 22 for a 40-byte one.
  if (shape.formatBytes >= 18) putLe16(format, shape.formatBytes - 18);
  // The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the sub-format GUID,
  // whose first two bytes are the format tag.
  if (shape.formatBytes == 40) {
    putLe16(format, shape.bitsPerSample);
    putLe32(format, 0);
    putLe16(format, 1);  // PCM sub-format
    format += QByteArray::fromHex("000000001000800000aa00389b71");
  }
  const QByteArray data = shape.withData ? chunk("data", samples) : QByteArray();
  QByteArray body = "WAVE";
  // `before` is used only when the format chunk comes first.
  body += shape.dataFirst ? data + chunk("fmt ", format) : chunk("fmt ", format) + shape.before + data;
  body += shape.after;
  QByteArray file = "RIFF";
  putLe32(file, static_cast<quint32>(body.size()));
  return file + body;
}

QByteArray sine(int frames, int channels, double hertz, double amplitude) {
  QByteArray out;
  for (int i = 0; i < frames; ++i) {
    // The rate is fixed at 8000 Hz, whatever sample rate the WAV header is given.
    const int value = static_cast<int>(std::lround(amplitude * std::sin(2 * M_PI * hertz * i / 8000.0)));
    for (int c = 0; c < channels; ++c) putLe16(out, value);
  }
  return out;
}

QByteArray amrFile(const QList<unsigned char>& headers, const QByteArray& tail) {
  QByteArray out = amr::fileMagic();
  for (unsigned char header : headers) {
    out += static_cast<char>(header);
    // frameBytes counts the header byte, which is already written.
    out += QByteArray(amr::frameBytes(amr::frameType(header)) - 1, '\0');
  }
  return out + tail;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double energy(const QByteArray& samples, int offset) {
  double sum = 0;
  int count = 0;
  // A lone last byte is ignored.
  for (int i = offset; i + 1 < samples.size(); i += 2, ++count) {
    const double value = qFromLittleEndian<qint16>(samples.constData() + i);
    sum += value * value;
  }
  return count ? sum / count : 0;
}

int wavMilliseconds(const QString& path) {
  const QByteArray wav = readFile(path);
  // Starts after the 12 bytes of RIFF, size and WAVE. The text is searched for, without walking
  // the chunks, and the fixed offsets below expect the format chunk first.
  const int data = wav.indexOf("data", 12);
  if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE" || data < 0 || wav.size() < data + 8) return -1;
  const auto* bytes = reinterpret_cast<const uchar*>(wav.constData());
  const qint64 perSecond = qint64{qFromLittleEndian<quint32>(bytes + 24)} * qFromLittleEndian<quint16>(bytes + 22) *
                           (qFromLittleEndian<quint16>(bytes + 34) / 8);
  if (perSecond == 0) return -1;
  // Done in 64 bits, as the size times 1000 can overflow 32. 1600 bytes at 16000 a second give 100
  // ms.
  return static_cast<int>(qint64{qFromLittleEndian<quint32>(bytes + data + 4)} * 1000 / perSecond);
}

}  // namespace voicetest
