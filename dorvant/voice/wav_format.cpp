#include "wav_format.h"

#include <QIODevice>
#include <QtEndian>

namespace wav {

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
// A data chunk length that recorders write while they do not know it yet.
constexpr quint32 kUnknownLength = 0xFFFFFFFF;

quint16 le16(const char* bytes) { return qFromLittleEndian<quint16>(bytes); }
quint32 le32(const char* bytes) { return qFromLittleEndian<quint32>(bytes); }

void putLe16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void putLe32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

bool skip(QIODevice& in, qint64 bytes) {
  while (bytes > 0) {
    const QByteArray skipped = in.read(qMin<qint64>(bytes, 4096));
    if (skipped.isEmpty()) return false;
    bytes -= skipped.size();
  }
  return true;
}

// The format body: the sample encoding must be PCM, plainly or inside the extensible form.
QString readFormat(const QByteArray& body, PcmLayout* layout) {
  if (body.size() < 16) return QStringLiteral("format chunk too short");
  quint16 encoding = le16(body.constData());
  if (encoding == kFormatExtensible && body.size() >= 26) encoding = le16(body.constData() + 24);
  if (encoding != kFormatPcm) return QStringLiteral("samples are not PCM (format %1)").arg(encoding);
  layout->channels = le16(body.constData() + 2);
  layout->sampleRate = static_cast<int>(le32(body.constData() + 4));
  layout->bitsPerSample = le16(body.constData() + 14);
  return QString();
}

}  // namespace

QString readHeader(QIODevice& in, PcmLayout* layout) {
  const QByteArray riff = in.read(12);
  if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return QStringLiteral("not a WAV file");
  bool formatSeen = false;
  for (;;) {
    const QByteArray chunk = in.read(8);
    if (chunk.size() < 8) {
      if (!formatSeen) return QStringLiteral("no format chunk");
      layout->dataBytes = 0;
      return QString();
    }
    const QByteArray id = chunk.left(4);
    const quint32 length = le32(chunk.constData() + 4);
    if (id == "data") {
      if (!formatSeen) return QStringLiteral("data chunk before the format chunk");
      layout->dataBytes = length == kUnknownLength ? -1 : static_cast<qint64>(length);
      return QString();
    }
    // Chunks are padded to an even length.
    const qint64 padded = static_cast<qint64>(length) + (length & 1);
    if (id == "fmt ") {
      const QByteArray body = in.read(qMin<qint64>(padded, 64));
      if (body.size() < qMin<qint64>(length, 64)) return QStringLiteral("format chunk cut short");
      const QString error = readFormat(body.left(static_cast<int>(qMin<qint64>(length, 64))), layout);
      if (!error.isEmpty()) return error;
      if (!skip(in, padded - body.size())) return QStringLiteral("format chunk cut short");
      formatSeen = true;
    } else if (!skip(in, padded)) {
      // A chunk that claims more than the file holds: the file is cut short (or lies), and
      // its samples, if any, are somewhere no reader can tell.
      return QStringLiteral("chunk \"%1\" cut short").arg(QString::fromLatin1(id.toHex()));
    }
  }
}

QByteArray decodedHeader(quint32 sampleBytes) {
  QByteArray header;
  header.reserve(kDecodedHeaderBytes);
  header.append("RIFF");
  putLe32(header, sampleBytes + 40);
  header.append("WAVEfmt ");
  putLe32(header, 20);     // format body length
  putLe16(header, 1);      // PCM
  putLe16(header, 1);      // channels
  putLe32(header, 8000);   // samples per second
  putLe32(header, 16000);  // bytes per second
  putLe16(header, 2);      // bytes per sample frame
  putLe16(header, 16);     // bits per sample
  putLe32(header, 0);      // rest of the format body
  header.append("data");
  putLe32(header, sampleBytes);
  return header;
}

}  // namespace wav
