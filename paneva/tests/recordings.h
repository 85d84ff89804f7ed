// Files the hall views' tests send: a recording as the voice recorder makes it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

// 8 kHz, mono, 16 bit, a quiet square tone of at least one second.
inline QByteArray recordedWav(int seconds) {
  const int frames = 8000 * std::max(seconds, 1);
  QByteArray samples;
  for (int i = 0; i < frames; ++i) {
    const qint16 sample = static_cast<qint16>((i % 40 < 20) ? 800 : -800);
    samples.append(static_cast<char>(sample & 0xff)).append(static_cast<char>((sample >> 8) & 0xff));
  }
  QByteArray wav("RIFF");
  const auto u32 = [&wav](quint32 v) {
    for (int b = 0; b < 4; ++b) wav.append(static_cast<char>((v >> (8 * b)) & 0xff));
  };
  const auto u16 = [&wav](quint16 v) { wav.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8)); };
  u32(36 + static_cast<quint32>(samples.size()));
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  wav.append("data");
  u32(static_cast<quint32>(samples.size()));
  return wav + samples;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
