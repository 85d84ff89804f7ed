/*
 * Records the agent's signals and slot_closeRoom as lines of text, in the order they arrive. The
 * constructor connects the signals to lambdas on the same object, each of which formats its
 * arguments and calls record(). Emitting threads and readers share calls_ under mutex_, and
 * calls() hands out a copy.
 */
#include "dorvant/agents/mic_mode_agent.h"

MicModeAgent::MicModeAgent(QObject* parent) : QObject(parent) {
  // Builds a slot that notes only the signal's name and ignores the window pointer. The slot keeps
  // the bare name pointer, so name must be a string literal or live as long as the agent.
  const auto window = [this](const char* name) { return [this, name](void*) { record(QLatin1String(name)); }; };
  // Direct connections make the line appear before emit returns, on whichever thread emits. The
  // default type would queue emissions from other threads until this object's event loop ran, and
  // calls() could miss them.
  connect(this, &MicModeAgent::saveHostWnd, this, window("saveHostWnd"), Qt::DirectConnection);
  connect(this, &MicModeAgent::saveLinkerWnd, this, window("saveLinkerWnd"), Qt::DirectConnection);
  connect(this, &MicModeAgent::saveGroupChatWnd, this, window("saveGroupChatWnd"), Qt::DirectConnection);
  connect(this, &MicModeAgent::saveMicVolumeWnd, this, window("saveMicVolumeWnd"), Qt::DirectConnection);
  connect(
      this, &MicModeAgent::saveAVSrvIPPORT, this,
      [this](QString host, int port) { record(QStringLiteral("saveAVSrvIPPORT %1:%2").arg(host).arg(port)); },
      Qt::DirectConnection);
  connect(
      this, &MicModeAgent::connAVSrv, this,
      [this](QString host, int port, MicStateInfo state) {
        // Only the microphone mode of the state goes into the line; with host media, port 80 and
        // mode 2 it reads "connAVSrv media:80 mode 2".
        record(QStringLiteral("connAVSrv %1:%2 mode %3").arg(host).arg(port).arg(state.currentMicMode));
      },
      Qt::DirectConnection);
  connect(
      this, &MicModeAgent::saveMicStateInfo, this,
      [this](MicStateInfo state) { record(QStringLiteral("saveMicStateInfo mode %1").arg(state.currentMicMode)); },
      Qt::DirectConnection);
  connect(
      this, &MicModeAgent::sig_onGetOrModifyChannelInfo, this,
      [this] { record(QStringLiteral("sig_onGetOrModifyChannelInfo")); }, Qt::DirectConnection);
  connect(
      this, &MicModeAgent::sig_onNotifySetChannelManager, this,
      [this](quint64 user, int level) {
        record(QStringLiteral("sig_onNotifySetChannelManager %1 %2").arg(user).arg(level));
      },
      Qt::DirectConnection);
  connect(
      this, &MicModeAgent::sig_onSetChannelManageUserInfo, this,
      [this](quint64 user, int level) {
        record(QStringLiteral("sig_onSetChannelManageUserInfo %1 %2").arg(user).arg(level));
      },
      Qt::DirectConnection);
  connect(
      this, &MicModeAgent::updateMicUserInfo, this,
      [this](quint64 user, QString nick, int gender) {
        record(QStringLiteral("updateMicUserInfo %1 %2 %3").arg(user).arg(nick).arg(gender));
      },
      Qt::DirectConnection);
  const auto flag = [this](const char* name) {
    // The bool is formatted as a number, so accepting gives "acceptLinkMic 1" and refusing gives
    // "acceptLinkMic 0".
    return [this, name](bool on) { record(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(on)); };
  };
  const auto bare = [this](const char* name) { return [this, name] { record(QLatin1String(name)); }; };
  connect(this, &MicModeAgent::acceptLinkMic, this, flag("acceptLinkMic"), Qt::DirectConnection);
  connect(this, &MicModeAgent::clickPreview, this, flag("clickPreview"), Qt::DirectConnection);
  connect(this, &MicModeAgent::closeAudio, this, bare("closeAudio"), Qt::DirectConnection);
  connect(this, &MicModeAgent::manualReOpenMedia, this, bare("manualReOpenMedia"), Qt::DirectConnection);
  connect(this, &MicModeAgent::mediaNetbroken, this, bare("mediaNetbroken"), Qt::DirectConnection);
  connect(
      this, &MicModeAgent::sig_onConnectHandler, this,
      [this](int error, QString description, QString address) {
        // Both strings go in through one arg call, so a percent marker inside description is not
        // replaced by address.
        record(QStringLiteral("sig_onConnectHandler %1 %2 %3").arg(error).arg(description, address));
      },
      Qt::DirectConnection);
}

QStringList MicModeAgent::calls() const {
  // The lock covers the copying of the list; later calls do not change what the caller received.
  QMutexLocker lock(&mutex_);
  return calls_;
}

void MicModeAgent::slot_closeRoom(quint64 channelId) { record(QStringLiteral("slot_closeRoom %1").arg(channelId)); }

void MicModeAgent::record(const QString& call) {
  QMutexLocker lock(&mutex_);
  calls_ << call;
}
