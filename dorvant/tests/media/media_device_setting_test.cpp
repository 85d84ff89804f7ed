// The media device settings: "audioAndVideoConfig.ini" read with a fresh installation's
// values, written whole and read back from its text; the window handles; the microphone volume
// through the mixer the microphone-volume window attaches.
#include "media_device_setting.h"
#include "mixer/element_mixer.h"
#include "mixer/virtual_mixer.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the settings object against a real ini file in a temporary folder and against a virtual
// mixer, with no sound hardware involved. Each test gets its own fixture, so it starts with an
// empty folder and a mixer without the cards of another test. The file tests go through the object
// and, where the written form matters, also through the raw text. The handle tests stay in memory,
// except that handing over the microphone-volume window also changes what a later volume call
// reaches.
class MediaDeviceSettingTest : public ::testing::Test {
 protected:
  // The trailing slash is needed because the expected settings path is this string with the file
  // name appended directly.
  QString folder() const { return dir_.path() + "/"; }
  // A file that can't be opened reads as empty text, so the content checks fail instead of the
  // helper.
  QString fileText() const {
    QFile file(folder() + "audioAndVideoConfig.ini");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir dir_;
  VirtualMixer mixer_;
  // Declared after mixer_, whose address it takes, so it is built later and destroyed earlier than
  // the mixer it points to.
  ElementMixerApi mixerApi_{&mixer_};
};

TEST_F(MediaDeviceSettingTest, AFreshInstallationReadsTheDefaults) {
  MediaDeviceSetting settings(folder(), &mixerApi_);
  EXPECT_EQ(settings.settingsPath(), folder() + "audioAndVideoConfig.ini");
  AUDIO_INFO audio;
  // The fields start with values that differ from the defaults, so a read that left missing keys
  // untouched would fail below.
  audio.sMicType = "left over";
  audio.nMicValue = 99;
  audio.bUseKLOK = true;
  settings.readAudioInfo(audio);
  EXPECT_EQ(audio.nMicValue, 30);
  EXPECT_EQ(audio.nSpeakerValue, 30);
  EXPECT_EQ(audio.nDimModType, 1);
  EXPECT_EQ(audio.nReverb, 0);
  EXPECT_EQ(audio.nSoftWareUp, 0);
  EXPECT_FALSE(audio.bUseKLOK);
  EXPECT_FALSE(audio.bMicOk);
  EXPECT_TRUE(audio.sMicType.isEmpty());
  EXPECT_TRUE(audio.sPlayer.isEmpty());
  MEDIA_INFO media;
  media.sMediaName = "left over";
  settings.readMediaInfo(media);
  EXPECT_TRUE(media.sMediaName.isEmpty());
  EXPECT_FALSE(QFile::exists(settings.settingsPath())) << "reading writes nothing";
}

TEST_F(MediaDeviceSettingTest, EveryAudioKeyIsWrittenAndReadBack) {
  // The numbers 2 to 9 are each used once, so two swapped keys would show up. nDimModType is 0
  // because a fresh read gives 1. The flags not set here are expected to come back false.
  AUDIO_INFO written;
  written.sMicType = QStringLiteral("麦克风 (USB)");
  written.nMicValue = 7;
  written.sSpeakerType = QStringLiteral("vy:speaker:1");
  written.nSpeakerValue = 8;
  written.bMicOk = true;
  written.bMicDown = true;
  written.bStartUpReverb = true;
  written.nReverbMod = 2;
  written.nReverbIn = 3;
  written.nReverb = 4;
  written.nChangeVoiceTone = 5;
  written.nChangeVoiceMod = 6;
  written.bUseKLOK = true;
  written.sPlayer = QStringLiteral("player");
  written.nDimModType = 0;
  written.nSoftWareUp = 9;
  {
    // The writer is gone before the text is read, so the checks below rest on the file and not on
    // what the object still holds.
    MediaDeviceSetting settings(folder(), &mixerApi_);
    settings.writeAudioInfo(written);
    settings.writeMediaInfo(MEDIA_INFO{true, QString()});
  }
  const QString text = fileText();
  const char* keys[] = {"sMicType",  "nMicValue", "sSpeakerType",        "nSpeakerValue",    "bMicOk",
                        "bMicUp",    "bMicDown",  "bBackVoice",          "bStartUpReverb",   "nReverbMod",
                        "nReverbIn", "nReverb",   "bStartUpChangeVoice", "nChangeVoiceTone", "nChangeVoiceMod",
                        "bUseKLOK",  "sPlayer",   "bCompatibleMod",      "nDimModType",      "nSoftWareUp"};
  // Keeps what lies between this group's header and the next line that opens with a bracket, so a
  // key written under another group doesn't count. The line break after the header stays, which
  // lets the first key match too.
  const QString audioGroup = text.section("[aduioInfo]", 1).section("\n[", 0, 0);
  // The line break and the equals sign pin the whole key: "nReverbMod=2" can't pass for nReverb.
  for (const char* key : keys) EXPECT_TRUE(audioGroup.contains("\n" + QString(key) + "=")) << key;
  EXPECT_TRUE(audioGroup.contains("\nbMicUp=false")) << "defaults are written too";
  // An empty name still gets its line, with nothing after the equals sign.
  EXPECT_TRUE(text.contains("[mediaInfo]\nbInsureClear=true\nsMediaName=\n")) << text;

  MediaDeviceSetting again(folder(), &mixerApi_);
  AUDIO_INFO read;
  again.readAudioInfo(read);
  EXPECT_EQ(read.sMicType, written.sMicType);
  EXPECT_EQ(read.nMicValue, 7);
  EXPECT_EQ(read.sSpeakerType, written.sSpeakerType);
  EXPECT_EQ(read.nSpeakerValue, 8);
  EXPECT_EQ(std::make_tuple(read.bMicOk, read.bMicUp, read.bMicDown, read.bBackVoice, read.bStartUpReverb),
            std::make_tuple(true, false, true, false, true));
  EXPECT_EQ(std::make_tuple(read.nReverbMod, read.nReverbIn, read.nReverb, read.nChangeVoiceTone, read.nChangeVoiceMod),
            std::make_tuple(2, 3, 4, 5, 6));
  EXPECT_EQ(std::make_tuple(read.bStartUpChangeVoice, read.bUseKLOK, read.bCompatibleMod),
            std::make_tuple(false, true, false));
  EXPECT_EQ(read.sPlayer, "player");
  EXPECT_EQ(read.nDimModType, 0);
  EXPECT_EQ(read.nSoftWareUp, 9);
  MEDIA_INFO media;
  again.readMediaInfo(media);
  EXPECT_TRUE(media.bInsureClear);
  EXPECT_TRUE(media.sMediaName.isEmpty());
}

TEST_F(MediaDeviceSettingTest, HandlesPortAndAddressReadAsSetAndNothingBefore) {
  MediaDeviceSetting settings(folder(), &mixerApi_);
  EXPECT_EQ(settings.getHostWnd(), nullptr);
  EXPECT_EQ(settings.getLinkerWnd(), nullptr);
  EXPECT_EQ(settings.getGroupChatWnd(), nullptr);
  EXPECT_EQ(settings.getMicVolumeWnd(), nullptr);
  EXPECT_EQ(settings.getAVSrvPort(), 0);
  EXPECT_TRUE(settings.getAVSrvIP().isEmpty());
  // Only the addresses matter, the values are never read. Four different ones reveal a setter that
  // stores into another window's slot.
  int windows[4];
  settings.setHostWnd(&windows[0]);
  settings.setLinkerWnd(&windows[1]);
  settings.setGroupChatWnd(&windows[2]);
  settings.setMicVolumeWnd(&windows[3]);
  settings.setAVSrvPort(9100);
  settings.setAVSrvIP("media.example");
  EXPECT_EQ(settings.getHostWnd(), &windows[0]);
  EXPECT_EQ(settings.getLinkerWnd(), &windows[1]);
  EXPECT_EQ(settings.getGroupChatWnd(), &windows[2]);
  EXPECT_EQ(settings.getMicVolumeWnd(), &windows[3]);
  EXPECT_EQ(settings.getAVSrvPort(), 9100);
  EXPECT_EQ(settings.getAVSrvIP(), "media.example");
}

// The volume reaches the microphone control only once the microphone-volume window attached the
// mixer; before, it goes nowhere and still reports success.
TEST_F(MediaDeviceSettingTest, TheMicrophoneVolumeReachesTheMixerOnceItIsAttached) {
  // Capture starts at 10 and Mic at 20. Capture is listed first, so code that simply took the
  // first control would move it and fail the last check.
  mixer_.setCards({{"card", {{"Capture", true, 0, 31, 10}, {"Mic", true, 0, 100, 20}}}});
  MediaDeviceSetting settings(folder(), &mixerApi_);
  EXPECT_TRUE(settings.setMicVolume(60));
  EXPECT_EQ(mixer_.value("card", "Mic"), 20);
  int window = 0;
  // The only call between the two equal volume calls, so the move from 20 to 60 is its doing.
  settings.setMicVolumeWnd(&window);
  EXPECT_TRUE(settings.setMicVolume(60));
  EXPECT_EQ(mixer_.value("card", "Mic"), 60);
  EXPECT_EQ(mixer_.value("card", "Capture"), 10);
}

}  // namespace
