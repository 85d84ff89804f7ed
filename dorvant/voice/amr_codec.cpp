/*
 * Converts voice files frame by frame between WAV and AMR-NB with the opencore-amrnb codec. Each
 * direction checks its input's header before it opens the output, then loops over frames of 160
 * samples, and commits the output only after the loop. A failure returns early as a
 * TranscodeOutcome with a text, leaving the output uncommitted. Encoding relies on readFrame for
 * whole mono frames; decoding writes a provisional WAV header and fills in the sizes once the
 * frames are counted.
 */
#include "amr_codec.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include "owner_files/owner_file.h"

#include <QFile>
#include <QtEndian>

#include <memory>

#include "amr_frame.h"
#include "wav_format.h"

namespace {

// The codec states are plain void pointers, which unique_ptr cannot delete by itself; these
// deleters end them on every return path.
struct EncoderExit {
  void operator()(void* state) const { Encoder_Interface_exit(state); }
};
struct DecoderExit {
  void operator()(void* state) const { Decoder_Interface_exit(state); }
};

// The most frames whose samples a WAV length field can count.
constexpr int kMaxDecodedFrames = static_cast<int>((0xFFFFFFFFu - 40) / (amr::kSamplesPerFrame * 2));

TranscodeOutcome failure(const QString& error) { return {false, error, 0}; }

QString openError(const QFileDevice& file) { return QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()); }

// Reads one frame of interleaved little-endian samples and mixes the channels to one
// (the mean, computed at full width). False when a whole frame is not there.
bool readFrame(QIODevice& in, int channels, qint64* bytesLeft, short* mono) {
  // For two channels this is 160 * 2 * 2 = 640 bytes, exactly the buffer below; the caller must
  // refuse more channels.
  const qint64 frameBytes = static_cast<qint64>(amr::kSamplesPerFrame) * channels * 2;
  // A negative count means the data chunk gave no length, so only the end of the file stops the
  // reading. Otherwise the count keeps chunks after the samples from being encoded as sound.
  if (*bytesLeft >= 0 && *bytesLeft < frameBytes) return false;
  char bytes[amr::kSamplesPerFrame * 2 * 2];
  if (in.read(bytes, frameBytes) != frameBytes) return false;
  if (*bytesLeft >= 0) *bytesLeft -= frameBytes;
  for (int i = 0; i < amr::kSamplesPerFrame; ++i) {
    const char* sample = bytes + i * channels * 2;
    int sum = qFromLittleEndian<qint16>(sample);
    // The sum is an int because two samples of 32767 make 65534, too much for a short; halved it
    // is 32767 again.
    if (channels == 2) sum = (sum + qFromLittleEndian<qint16>(sample + 2)) >> 1;
    mono[i] = static_cast<short>(sum);
  }
  return true;
}

}  // namespace

TranscodeOutcome encodeWavToAmr(const QString& wavPath, const QString& amrPath) {
  QFile wavFile(wavPath);
  if (!wavFile.open(QIODevice::ReadOnly)) return failure(openError(wavFile));
  wav::PcmLayout layout;
  const QString headerError = wav::readHeader(wavFile, &layout);
  if (!headerError.isEmpty()) return failure(QStringLiteral("%1: %2").arg(wavPath, headerError));
  if (layout.sampleRate != 8000 || layout.bitsPerSample != 16 || (layout.channels != 1 && layout.channels != 2))
    return failure(QStringLiteral("%1: %2 channels at %3 Hz and %4 bits; voice needs 1 or 2 channels at 8000 Hz "
                                  "and 16 bits")
                       .arg(wavPath)
                       .arg(layout.channels)
                       .arg(layout.sampleRate)
                       .arg(layout.bitsPerSample));

  // Opened only once the input is accepted. Every failure from here on returns before commit().
  vy::OwnerOnlySaveFile amrFile(amrPath);
  if (!amrFile.open()) return failure(openError(amrFile));
  amrFile.write(amr::fileMagic());

  // The argument 0 turns discontinuous transmission off, so silence is encoded as ordinary speech
  // frames.
  const std::unique_ptr<void, EncoderExit> encoder(Encoder_Interface_init(0));
  if (!encoder) return failure(QStringLiteral("the AMR encoder cannot start"));
  TranscodeOutcome outcome{true, QString(), 0};
  qint64 bytesLeft = layout.dataBytes;
  short samples[amr::kSamplesPerFrame];
  unsigned char frame[amr::kMaxFrameBytes];
  // 1000 bytes of mono samples give three frames of 320 bytes; the last 40 bytes are dropped.
  while (readFrame(wavFile, layout.channels, &bytesLeft, samples)) {
    const int frameBytes = Encoder_Interface_Encode(encoder.get(), MR122, samples, frame, 0);
    if (frameBytes <= 0) return failure(QStringLiteral("the AMR encoder refused frame %1").arg(outcome.frames));
    amrFile.write(reinterpret_cast<const char*>(frame), frameBytes);
    ++outcome.frames;
  }
  if (!amrFile.commit()) return failure(openError(amrFile));
  return outcome;
}

TranscodeOutcome decodeAmrToWav(const QString& amrPath, const QString& wavPath) {
  QFile amrFile(amrPath);
  if (!amrFile.open(QIODevice::ReadOnly)) return failure(openError(amrFile));
  if (amrFile.read(amr::fileMagic().size()) != amr::fileMagic())
    return failure(QStringLiteral("%1: not an AMR-NB file").arg(amrPath));

  vy::OwnerOnlySaveFile wavFile(wavPath);
  if (!wavFile.open()) return failure(openError(wavFile));
  // Holds the place of the header, since the number of samples is known only after the last frame.
  wavFile.write(wav::decodedHeader(0));

  const std::unique_ptr<void, DecoderExit> decoder(Decoder_Interface_init());
  if (!decoder) return failure(QStringLiteral("the AMR decoder cannot start"));
  TranscodeOutcome outcome{true, QString(), 0};
  // The decoder reads as much of the buffer as the header byte's mode needs; the rest of a
  // shorter frame stays zero.
  unsigned char frame[amr::kMaxFrameBytes];
  short samples[amr::kSamplesPerFrame];
  char pcm[amr::kSamplesPerFrame * 2];
  char header = 0;
  while (amrFile.getChar(&header)) {
    // Checked before the frame is decoded: 13421772 frames of 320 bytes plus 40 still fit the
    // 32-bit RIFF length, one more would not.
    if (outcome.frames == kMaxDecodedFrames) return failure(QStringLiteral("%1: too long for a WAV file").arg(amrPath));
    // A header byte of 0x3C gives type 7, a frame of 32 bytes, so 31 are read after the header.
    const int type = amr::frameType(static_cast<unsigned char>(header));
    const int frameBytes = amr::frameBytes(type);
    if (frameBytes < 0)
      return failure(
          QStringLiteral("%1: frame %2 has the reserved type %3").arg(amrPath).arg(outcome.frames).arg(type));
    // Clears the previous frame: a 13-byte frame after a 32-byte one would otherwise be followed
    // by 19 old bytes.
    std::fill(std::begin(frame), std::end(frame), 0);
    frame[0] = static_cast<unsigned char>(header);
    const qint64 body = frameBytes - 1;
    if (amrFile.read(reinterpret_cast<char*>(frame) + 1, body) != body) break;  // truncated last frame
    Decoder_Interface_Decode(decoder.get(), frame, samples, 0);
    // WAV samples are little-endian whatever the byte order of the processor.
    for (int i = 0; i < amr::kSamplesPerFrame; ++i) qToLittleEndian<qint16>(samples[i], pcm + i * 2);
    wavFile.write(pcm, sizeof pcm);
    ++outcome.frames;
  }
  // The final header has the same 48 bytes as the provisional one, so it covers that and no
  // samples. 50 frames give 16000 sample bytes, one second of sound.
  wavFile.seek(0);
  wavFile.write(wav::decodedHeader(static_cast<quint32>(outcome.frames) * sizeof pcm));
  if (!wavFile.commit()) return failure(openError(wavFile));
  return outcome;
}
