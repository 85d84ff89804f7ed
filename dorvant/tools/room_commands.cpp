#include "room_commands.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/records/room_converted_records.h"

namespace room_commands {

namespace {

// The users of a queue the room server pushes, in its order.
template <typename Carried>
QString queueOf(const QVariant& res) {
  QStringList users;
  if (res.canConvert<Carried>())
    for (const QueueMicUser_s& user : res.value<Carried>().entries) users << QString::number(user.uid);
  return QStringLiteral("room queue ") + users.join(QLatin1Char(','));
}

}  // namespace

RoomWindow::RoomWindow(RoomAgent* room, std::function<void(const QString&)> write, QObject* parent)
    : QObject(parent), room_(room), write_(std::move(write)) {
  QObject::connect(room, &RoomAgent::sig_enterChannelSucced, this,
                   [this](qint64 channel) { write_(QStringLiteral("room entered %1").arg(channel)); });
  QObject::connect(room, &RoomAgent::sig_tipContent, this,
                   [this](const QString& text) { write_(QStringLiteral("room tip ") + text); });
  QObject::connect(room, &RoomAgent::sig_onNotifySetChannelBaseInfo, this, [this](const QVariant& res, int, QString) {
    if (res.canConvert<SetChannelBaseInfoNotify>())
      write_(QStringLiteral("room notice ") + res.value<SetChannelBaseInfoNotify>()._channel_noitce);
  });
  QObject::connect(room, &RoomAgent::sig_audienceEnter, this,
                   [this](quint64 user) { write_(QStringLiteral("room enter %1").arg(user)); });
  QObject::connect(room, &RoomAgent::sig_audienceLeave, this,
                   [this](quint64 user) { write_(QStringLiteral("room leave %1").arg(user)); });
  RoomMicModeSigSender* mic = RoomMicModeSigSender::instance();
  QObject::connect(mic, &RoomMicModeSigSender::sig_OnNotifyControlMic, this,
                   [this](const QVariant& res) { write_(queueOf<carried::ControlMicNotify_s>(res)); });
  QObject::connect(mic, &RoomMicModeSigSender::sig_OnNotifyMicControlMenu, this,
                   [this](const QVariant& res) { write_(queueOf<carried::MicControlMenuNotify_s>(res)); });
}

bool RoomWindow::run(const QStringList& words, quint64 me) {
  const QString command = words.value(0);
  if (command == QLatin1String("r-enter")) {
    emit room_->enterChannel(words.value(1).toULongLong());
  } else if (command == QLatin1String("r-leave")) {
    CHANNEL_INFO channel;
    room_->getCurrentChannelInfo(channel);
    emit room_->setExitChannel(me, channel.channelId, me, 0);
  } else if (command == QLatin1String("r-notice")) {
    CHANNEL_INFO channel;
    room_->getCurrentChannelInfo(channel);
    emit room_->setChannelNotice(me, channel.channelId, words.mid(1).join(QLatin1Char(' ')));
  } else if (command == QLatin1String("r-mic")) {
    emit room_->sendControlMicQueueRequest(static_cast<MicControlType_e>(words.value(1).toInt()),
                                           words.value(2).toInt());
  } else if (command == QLatin1String("r-menu")) {
    emit room_->sendControlMicMenuRequest(static_cast<ControlMicMenuAction>(words.value(1).toInt()),
                                          words.value(2).toULongLong());
  } else {
    return false;
  }
  return true;
}

}  // namespace room_commands
