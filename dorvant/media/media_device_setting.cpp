/*
 * Keeps the audio, camera and speaker choices in one INI file through a single QSettings, and a
 * few live values each behind a mutex. The audio settings go through one list of keys and fields
 * that both the reader and the writer walk, so the two cannot drift apart. Every write ends in a
 * sync, which brings the file up to date before the call returns. Window handles, port and address
 * are not stored: they start null, zero or empty in each process.
 */
#include "media_device_setting.h"

#include "gearbin/file_path_mgr.h"

namespace {

const QString kFileName = QStringLiteral("audioAndVideoConfig.ini");

// A value read back from the file, converted as the field's type asks.
void fromVariant(const QVariant& value, QString& field) { field = value.toString(); }
// Text that is not a number gives 0, not the field's default, which stands in only for a missing
// key.
void fromVariant(const QVariant& value, int& field) { field = value.toInt(); }
// An INI file hands values back as text: empty, "0" and "false" give false, other text gives true.
void fromVariant(const QVariant& value, bool& field) { field = value.toBool(); }

// Visits every audio key with its field, in the file's order.
template <typename Visit>
void eachAudioKey(AUDIO_INFO& info, Visit visit) {
  // The part before the slash is the INI section. Its spelling is what files already written
  // carry, so changing it would make each stored audio value read as missing.
  visit("aduioInfo/sMicType", info.sMicType);
  visit("aduioInfo/nMicValue", info.nMicValue);
  visit("aduioInfo/sSpeakerType", info.sSpeakerType);
  visit("aduioInfo/nSpeakerValue", info.nSpeakerValue);
  visit("aduioInfo/bMicOk", info.bMicOk);
  visit("aduioInfo/bMicUp", info.bMicUp);
  visit("aduioInfo/bMicDown", info.bMicDown);
  visit("aduioInfo/bBackVoice", info.bBackVoice);
  visit("aduioInfo/bStartUpReverb", info.bStartUpReverb);
  visit("aduioInfo/nReverbMod", info.nReverbMod);
  visit("aduioInfo/nReverbIn", info.nReverbIn);
  visit("aduioInfo/nReverb", info.nReverb);
  visit("aduioInfo/bStartUpChangeVoice", info.bStartUpChangeVoice);
  visit("aduioInfo/nChangeVoiceTone", info.nChangeVoiceTone);
  visit("aduioInfo/nChangeVoiceMod", info.nChangeVoiceMod);
  visit("aduioInfo/bUseKLOK", info.bUseKLOK);
  visit("aduioInfo/sPlayer", info.sPlayer);
  visit("aduioInfo/bCompatibleMod", info.bCompatibleMod);
  visit("aduioInfo/nDimModType", info.nDimModType);
  visit("aduioInfo/nSoftWareUp", info.nSoftWareUp);
}

}  // namespace

// Made at the first call and never deleted; the folder is asked for once, so a later change of it
// is not followed.
MediaDeviceSetting* MediaDeviceSetting::instance() {
  static MediaDeviceSetting* const setting =
      new MediaDeviceSetting(FilePathMgr::instance()->getGlobalSettingPath(), systemMixerApi());
  return setting;
}

// No separator is put between folder and name, so the folder must end in one: "/a/" gives
// "/a/audioAndVideoConfig.ini".
MediaDeviceSetting::MediaDeviceSetting(const QString& settingsFolder, MixerApi* mixer)
    : QObject(nullptr), settings_(settingsFolder + kFileName, QSettings::IniFormat), mixer_(mixer) {
  // Has to come before the first read or write, or names outside ASCII would be handled in another
  // encoding.
  settings_.setIniCodec("UTF-8");
}

QString MediaDeviceSetting::settingsPath() const { return settings_.fileName(); }

void MediaDeviceSetting::readAudioInfo(AUDIO_INFO& out) {
  AUDIO_INFO read;  // a fresh record: its values are those of missing keys
  // Each field serves twice: its fresh value goes in as the default, then the result overwrites
  // it. Its type picks the conversion.
  eachAudioKey(
      read, [this](const char* key, auto& field) { fromVariant(settings_.value(QLatin1String(key), field), field); });
  out = read;
}

void MediaDeviceSetting::writeAudioInfo(const AUDIO_INFO& info) {
  // The visitor takes a record it may change, so the const one is copied first.
  AUDIO_INFO copy = info;
  eachAudioKey(copy, [this](const char* key, const auto& field) { settings_.setValue(QLatin1String(key), field); });
  settings_.sync();
}

void MediaDeviceSetting::readMediaInfo(MEDIA_INFO& out) {
  const MEDIA_INFO fresh;
  out.bInsureClear = settings_.value(QStringLiteral("mediaInfo/bInsureClear"), fresh.bInsureClear).toBool();
  out.sMediaName = settings_.value(QStringLiteral("mediaInfo/sMediaName"), fresh.sMediaName).toString();
}

void MediaDeviceSetting::writeMediaInfo(const MEDIA_INFO& info) {
  settings_.setValue(QStringLiteral("mediaInfo/bInsureClear"), info.bInsureClear);
  settings_.setValue(QStringLiteral("mediaInfo/sMediaName"), info.sMediaName);
  settings_.sync();
}

void MediaDeviceSetting::readSpeakerName(QString& out) {
  out = settings_.value(QStringLiteral("audiospeakerinfo/sAudioName"), QString()).toString();
}

void MediaDeviceSetting::writeSpeakerName(const QString& name) {
  settings_.setValue(QStringLiteral("audiospeakerinfo/sAudioName"), name);
  settings_.sync();
}

void* MediaDeviceSetting::getHostWnd() const { return hostWnd_.get(); }
void MediaDeviceSetting::setHostWnd(void* window) { hostWnd_.set(window); }
void* MediaDeviceSetting::getLinkerWnd() const { return linkerWnd_.get(); }
void MediaDeviceSetting::setLinkerWnd(void* window) { linkerWnd_.set(window); }
void* MediaDeviceSetting::getGroupChatWnd() const { return groupChatWnd_.get(); }
void MediaDeviceSetting::setGroupChatWnd(void* window) { groupChatWnd_.set(window); }
void* MediaDeviceSetting::getMicVolumeWnd() const { return micVolumeWnd_.get(); }

void MediaDeviceSetting::setMicVolumeWnd(void* window) {
  micVolumeWnd_.set(window);
  // The mixer is for the media thread only, so this setter is bound to that thread while the other
  // handle setters are not.
  mixer_.attach(window);
}

int MediaDeviceSetting::getAVSrvPort() const { return port_.get(); }
void MediaDeviceSetting::setAVSrvPort(int port) { port_.set(port); }
QString MediaDeviceSetting::getAVSrvIP() const { return address_.get(); }
void MediaDeviceSetting::setAVSrvIP(const QString& address) { address_.set(address); }

bool MediaDeviceSetting::setMicVolume(int value) {
  // The control is the one found by the last attach, so the window is set before the volume; value
  // is passed on unclamped.
  mixer_.setValue(mixer_.micMixer(), mixer_.micControl(), value);
  return true;
}
