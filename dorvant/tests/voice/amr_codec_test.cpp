// WAV to AMR and back on files: what each kind of input file gives.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "amr_codec.h"
#include "amr_frame.h"
#include "voice_test_files.h"

namespace {

using namespace voicetest;

// Each test gets a fixture of its own, and so a fresh temporary folder that is deleted with it. No
// output of one test can satisfy or upset another's check that a file is absent.
class AmrCodecTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs with paths into a folder
  // that was not made.
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  QString path(const char* name) const { return folder_.filePath(name); }

  QTemporaryDir folder_;
};

// A 12.2 kbit/s frame covers 20 ms, or 160 sample frames at 8 kHz, so 8000 sample frames give 50
// AMR frames whatever the channel count. Samples that do not fill a last frame are dropped: 8100
// still give 50.
TEST_F(AmrCodecTest, EncodesEveryWholeFrameOfEightKilohertzPcm) {
  const QByteArray second = sine(8000, 2);
  struct Case {
    const char* name;
    WavShape shape;
    QByteArray samples;
    int frames;
  };
  WavShape mono;
  mono.channels = 1;
  WavShape format18;
  format18.formatBytes = 18;
  WavShape extensible;
  extensible.formatBytes = 40;
  extensible.formatTag = 0xFFFE;
  WavShape otherChunks;
  // The LIST chunk's size is 3, so a zero byte pads it to an even length. A reader that skips only
  // the stated size starts the next chunk one byte early and misses the data.
  otherChunks.before = QByteArray("LIST", 4) + QByteArray::fromHex("03000000") + "abc" + '\0' + QByteArray("fact", 4) +
                       QByteArray::fromHex("04000000") + "xxxx";
  WavShape trailingChunk;
  // The size bytes 80 02 00 00 are 640, the room of 160 stereo sample frames. An encoder that read
  // on past the data chunk's end would give 51 frames instead of 50.
  trailingChunk.after = QByteArray("LIST", 4) + QByteArray::fromHex("80020000") + QByteArray(640, '\x7f');
  WavShape noData;
  // A missing data chunk is not an error: the result is an AMR file of the magic alone, with 0
  // frames.
  noData.withData = false;
  const Case cases[] = {
      {"1 s stereo", WavShape(), second, 50},
      {"1 s mono", mono, sine(8000, 1), 50},
      {"partial last frame", WavShape(), second + sine(100, 2), 50},
      {"18-byte format chunk", format18, second, 50},
      {"extensible format chunk", extensible, second, 50},
      {"chunks before the data", otherChunks, second, 50},
      {"chunk after the data", trailingChunk, second, 50},
      {"no data chunk", noData, QByteArray(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path("in.wav"), wavFile(c.shape, c.samples)));
    const TranscodeOutcome outcome = encodeWavToAmr(path("in.wav"), path("out.amr"));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.frames, c.frames);
    const QByteArray amr = readFile(path("out.amr"));
    // The 6-byte magic is followed by 32 bytes a frame, so 50 frames make 1606 bytes. This must be
    // fatal, because the loop below indexes by that layout.
    ASSERT_EQ(amr.size(), 6 + 32 * c.frames);
    EXPECT_TRUE(amr.startsWith("#!AMR\n"));
    for (int i = 0; i < c.frames; ++i) EXPECT_EQ(amr::frameType(static_cast<unsigned char>(amr[6 + 32 * i])), 7);
  }
}

TEST_F(AmrCodecTest, RefusesWhatIsNotEightKilohertzPcm16) {
  struct Case {
    const char* name;
    WavShape shape;
  };
  WavShape cd;
  cd.sampleRate = 44100;
  WavShape eightBit;
  eightBit.bitsPerSample = 8;
  WavShape threeChannels;
  threeChannels.channels = 3;
  WavShape floats;
  floats.formatTag = 3;
  floats.bitsPerSample = 32;
  WavShape dataFirst;
  dataFirst.dataFirst = true;
  // A chunk before the data that claims 1 MiB: the rest of the file is inside it.
  WavShape overlongChunk;
  overlongChunk.before = QByteArray("LIST") + QByteArray::fromHex("00001000") + "INFO";
  const Case cases[] = {{"44.1 kHz", cd},  {"8 bits", eightBit},      {"3 channels", threeChannels},
                        {"float", floats}, {"data first", dataFirst}, {"chunk longer than the file", overlongChunk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The samples are 16-bit PCM whatever the header claims, so for the changed formats the
    // refusal has to come from the header.
    ASSERT_TRUE(writeFile(path("in.wav"), wavFile(c.shape, sine(8000, c.shape.channels))));
    const TranscodeOutcome outcome = encodeWavToAmr(path("in.wav"), path("out.amr"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
    // A refusal must leave no output file behind, not even an empty one. As the cases share one
    // output path, a file left by one case would fail the later ones too.
    EXPECT_FALSE(QFile::exists(path("out.amr")));
  }
  ASSERT_TRUE(writeFile(path("text.wav"), "no RIFF here, only words"));
  EXPECT_FALSE(encodeWavToAmr(path("text.wav"), path("out.amr")).ok);
  EXPECT_FALSE(encodeWavToAmr(path("missing.wav"), path("out.amr")).ok);
  EXPECT_FALSE(QFile::exists(path("out.amr")));
}

// Frame lengths differ by type, so the decoder has to take each step from the header byte it has
// just read. Every whole frame gives 160 mono samples, those of the SID and NO_DATA types
// included.
TEST_F(AmrCodecTest, DecodesEachFrameByItsOwnHeader) {
  struct Case {
    const char* name;
    QList<unsigned char> headers;
    QByteArray tail;
    int frames;
  };
  // The header byte is 7 << 3 | 4, or 0x3C.
  const unsigned char mode7 = frameHeader(7);
  // In the mixed case a decoder that took 32 bytes for every frame would lose its place after the
  // first one. In the truncated case the last header promises 32 bytes but only 11 are there: that
  // frame is left out, and the three before it still count as a success.
  const Case cases[] = {
      {"magic only", {}, {}, 0},
      {"one 12.2 frame", {mode7}, {}, 1},
      {"five 12.2 frames", {mode7, mode7, mode7, mode7, mode7}, {}, 5},
      {"modes, SID and NO_DATA",
       {frameHeader(0), mode7, frameHeader(8), frameHeader(15), frameHeader(4), frameHeader(9)},
       {},
       6},
      {"truncated last frame",
       {mode7, mode7, mode7},
       QByteArray(1, static_cast<char>(mode7)) + QByteArray(10, '\0'),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path("in.amr"), amrFile(c.headers, c.tail)));
    const TranscodeOutcome outcome = decodeAmrToWav(path("in.amr"), path("out.wav"));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.frames, c.frames);
    const QByteArray wav = readFile(path("out.wav"));
    // 160 samples of 2 bytes make 320 bytes a frame, so five frames give 1600.
    const quint32 sampleBytes = 320u * static_cast<quint32>(c.frames);
    // The header takes 48 bytes: 12 for RIFF and WAVE, 8 + 20 for the format chunk and 8 for the
    // data chunk's own header. The offsets checked below follow from the 20-byte format body.
    ASSERT_EQ(static_cast<quint32>(wav.size()), 48 + sampleBytes);
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size leaves out its own 8 bytes: five frames give 1640 in a file of 1648 bytes.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), sampleBytes + 40);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 16), 20u);
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);      // channels
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 8000u);  // rate
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16);     // bits
    EXPECT_EQ(wav.mid(40, 4), "data");
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 44), sampleBytes);
  }
}

TEST_F(AmrCodecTest, RefusesWhatIsNotAnAmrFile) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The reserved type stands between two good frames: the whole file is refused, rather than cut
  // after the first. An empty file is refused as well, while the magic alone counts as a valid
  // file of 0 frames.
  const Case cases[] = {
      {"WAV instead of AMR", wavFile(WavShape(), sine(800, 2))},
      {"empty file", QByteArray()},
      {"magic cut short", QByteArray("#!AM")},
      {"reserved frame type", amrFile({frameHeader(7), frameHeader(13), frameHeader(7)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(path("in.amr"), c.bytes));
    const TranscodeOutcome outcome = decodeAmrToWav(path("in.amr"), path("out.wav"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_FALSE(QFile::exists(path("out.wav")));
  }
  EXPECT_FALSE(decodeAmrToWav(path("missing.amr"), path("out.wav")).ok);
}

TEST_F(AmrCodecTest, RoundTripKeepsTheSignalsEnergy) {
  // Both channels carry the same signal, so mixing them down to mono should keep its level.
  const QByteArray samples = sine(8000, 2, 440.0, 8000.0);
  ASSERT_TRUE(writeFile(path("in.wav"), wavFile(WavShape(), samples)));
  ASSERT_TRUE(encodeWavToAmr(path("in.wav"), path("voice.amr")).ok);
  ASSERT_TRUE(decodeAmrToWav(path("voice.amr"), path("out.wav")).ok);

  // Skips the 48-byte header that the decoder writes, so that only samples are measured.
  const QByteArray decoded = readFile(path("out.wav")).mid(48);
  ASSERT_EQ(decoded.size(), 50 * 320);
  // The codec needs a few frames to settle; compare the rest.
  const double original = energy(sine(8000, 1, 440.0, 8000.0), 5 * 320);
  // Skips the same 1600 bytes, or 100 ms, as in the original. Mean squares are compared because a
  // lossy codec does not give the samples back one for one.
  const double after = energy(decoded, 5 * 320);
  // The mean square of a sine of amplitude 8000 is about 32 million, so the result may lie between
  // about 22.4 and 41.6 million.
  EXPECT_GT(after, original * 0.7);
  EXPECT_LT(after, original * 1.3);
}

}  // namespace
