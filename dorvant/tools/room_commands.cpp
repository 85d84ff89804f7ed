/*
 * Turns text commands into signals and calls on a room agent, and turns what the agent and the
 * microphone hub report into lines of text. The constructor wires the reporting side first and
 * then hands the agent its windows; after that, run takes one command at a time and passes those
 * it does not know to runMedia. The returned bool says only whether the command was recognised.
 * Results arrive through the connected signals, except that the queue, stamp, mark and tone
 * commands write their line at once. All lines leave through the one write callback.
 */
#include "room_commands.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/records/room_converted_records.h"
#include "mic_lines.h"

namespace room_commands {

namespace {

constexpr int kCoins = 1;  // the currency gifts are paid in

// The users of a queue the room server pushes, in its order.
template <typename Carried>
QString queueOf(const QVariant& res) {
  // One body serves both notification types, which only need a list named entries. A payload of
  // another type still yields a line, with no users after the prefix; users 7 and 12 give "room
  // queue 7,12".
  QStringList users;
  if (res.canConvert<Carried>())
    for (const QueueMicUser_s& user : res.value<Carried>().entries) users << QString::number(user.uid);
  return QStringLiteral("room queue ") + users.join(QLatin1Char(','));
}

// Marking and measuring both translate the word here, so the same word reaches the same sink in
// either command.
std::string sinkOf(const QString& word) { return word == QLatin1String("-") ? std::string() : word.toStdString(); }

}  // namespace

// Each connection has this object as its context, so it ends when the window is destroyed, and the
// lambdas run on the window's thread. The callback must stay usable for as long as the window
// lives.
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
  // In the answers to the user's own requests the result code is the third argument. Only that
  // code is printed; the payload is ignored, so its type does not matter here.
  QObject::connect(room, &RoomAgent::sig_onReciveGift, this,
                   [this](const QVariant&, int, int err, QString) { write_(QStringLiteral("room gift %1").arg(err)); });
  QObject::connect(room, &RoomAgent::sig_onShoutTrumpet, this, [this](const QVariant&, int, int err, QString) {
    write_(QStringLiteral("room shout %1").arg(err));
  });
  QObject::connect(room, &RoomAgent::sig_onSetAmusementTaskHeart, this, [this](const QVariant&, int, int err, QString) {
    write_(QStringLiteral("room heart %1").arg(err));
  });
  QObject::connect(room, &RoomAgent::sig_updateHeartCount, this,
                   [this](int left) { write_(QStringLiteral("room hearts %1").arg(left)); });
  QObject::connect(room, &RoomAgent::sig_SendRedPackResponse, this,
                   [this](int code) { write_(QStringLiteral("room redpacket %1").arg(code)); });
  // A payload of another type writes nothing, unlike the queue lines: a line filled from a default
  // record could be taken for a real gift.
  QObject::connect(room, &RoomAgent::sig_onNotifyReciveGift, this, [this](const QVariant& res, int, QString) {
    if (!res.canConvert<SendGiftNotify>()) return;
    const SendGiftNotify gift = res.value<SendGiftNotify>();
    write_(QStringLiteral("room gift-from %1 %2 %3").arg(gift._uid).arg(gift._gift_id).arg(gift._count));
  });
  QObject::connect(room, &RoomAgent::sig_onNotifyClickHeart, this, [this](const QVariant& res, int, QString) {
    if (!res.canConvert<ClickHeartNotify>()) return;
    const ClickHeartNotify heart = res.value<ClickHeartNotify>();
    write_(QStringLiteral("room heart-from %1 %2").arg(heart._uid).arg(heart._operator_uid));
  });
  // These two notifications come from the shared sender, not from the agent. Both use the same
  // "room queue" prefix, so the output does not tell which of them arrived.
  RoomMicModeSigSender* mic = RoomMicModeSigSender::instance();
  QObject::connect(mic, &RoomMicModeSigSender::sig_OnNotifyControlMic, this,
                   [this](const QVariant& res) { write_(queueOf<carried::ControlMicNotify_s>(res)); });
  QObject::connect(mic, &RoomMicModeSigSender::sig_OnNotifyMicControlMenu, this,
                   [this](const QVariant& res) { write_(queueOf<carried::MicControlMenuNotify_s>(res)); });
  // The prefix keeps these signals apart from the "now" line that r-queue writes in the same queue
  // format.
  mic_lines::connect(room, this, [this](const QString& line) { write_(QStringLiteral("mic ") + line); });
  // The windows are handed over last, so whatever the agent reports in response already finds its
  // connection. The group chat handle is the address of a member, so this object has to outlive
  // the agent's use of it.
  emit room->saveHostWnd(host_.target());
  emit room->saveLinkerWnd(linker_.target());
  emit room->saveGroupChatWnd(&groupChatWindow_);
}

// Null for an unknown name, which runMedia uses to reject the whole command.
avgate::StampTarget* RoomWindow::window(const QString& name) {
  if (name == QLatin1String("host")) return &host_;
  if (name == QLatin1String("linker")) return &linker_;
  return nullptr;
}

// QStringList::value gives an empty string for a missing word, and the number conversions turn
// that, or text that is no number, into 0. A short command therefore never reads past the list; it
// is sent with empty or zero arguments.
bool RoomWindow::run(const QStringList& words, quint64 me) {
  const QString command = words.value(0);
  if (command == QLatin1String("r-enter")) {
    emit room_->enterChannel(words.value(1).toULongLong());
  } else if (command == QLatin1String("r-leave")) {
    // The channel comes from the agent, not from the command, so this acts on the room the agent
    // is in at that moment. The notice, red packet and live commands do the same.
    CHANNEL_INFO channel;
    room_->getCurrentChannelInfo(channel);
    emit room_->setExitChannel(me, channel.channelId, me, 0);
  } else if (command == QLatin1String("r-notice")) {
    CHANNEL_INFO channel;
    room_->getCurrentChannelInfo(channel);
    // The text was split into words, so it is joined again with one space between them.
    emit room_->setChannelNotice(me, channel.channelId, words.mid(1).join(QLatin1Char(' ')));
  } else if (command == QLatin1String("r-mic")) {
    // The number is passed on as the enum value without a range check, as it is for r-menu.
    emit room_->sendControlMicQueueRequest(static_cast<MicControlType_e>(words.value(1).toInt()),
                                           words.value(2).toInt());
  } else if (command == QLatin1String("r-queue")) {
    // Written directly, without waiting for a signal. A user 7 with icon 2 and the link flag in
    // channel 55 gives "now queue 55 7:2:link".
    MicUserList queue;
    room_->getMicUserList(queue);
    write_(QStringLiteral("now ") + mic_lines::queueLine(queue));
  } else if (command == QLatin1String("r-menu")) {
    emit room_->sendControlMicMenuRequest(static_cast<ControlMicMenuAction>(words.value(1).toInt()),
                                          words.value(2).toULongLong());
  } else if (command == QLatin1String("r-gift")) {
    emit room_->sendGift(words.value(1), words.value(2).toInt(), kCoins);
  } else if (command == QLatin1String("r-shout")) {
    emit room_->shoutTrumpet(words.mid(1).join(QLatin1Char(' ')));
  } else if (command == QLatin1String("r-heart")) {
    emit room_->sendHeart();
  } else if (command == QLatin1String("r-redpacket")) {
    CHANNEL_INFO channel;
    room_->getCurrentChannelInfo(channel);
    // "r-redpacket 5.5 3 good luck" gives a total of 5.5 in 3 shares with the wish "good luck";
    // the receiver is the current channel's id as text.
    SendRedPackInfo packet;
    packet.user_id = me;
    packet.receivers = QString::number(channel.channelId);
    packet.rule_id = 1;
    packet.total_money = words.value(1).toDouble();
    packet.total_num = words.value(2).toUInt();
    packet.source = 1;
    packet.wishing = words.mid(3).join(QLatin1Char(' '));
    room_->sendRedPacket(packet);
  } else if (command == QLatin1String("r-live")) {
    CHANNEL_INFO channel;
    room_->getCurrentChannelInfo(channel);
    emit room_->sendNotifyLiveStartRequest(channel.channelId, me);
  } else {
    // Only the commands not matched above get here, so a name handled in this chain never reaches
    // runMedia.
    return runMedia(words);
  }
  return true;
}

bool RoomWindow::runMedia(const QStringList& words) {
  const QString command = words.value(0);
  if (command == QLatin1String("r-preview")) {
    // Only the exact word "1" switches on; any other word, or none, switches off. The voice,
    // accept and record commands read their flag the same way.
    emit room_->clickPreview(words.value(1) == QLatin1String("1"));
  } else if (command == QLatin1String("r-voice")) {
    if (words.value(1) == QLatin1String("1"))
      emit room_->openAudio();
    else
      emit room_->closeAudio();
  } else if (command == QLatin1String("r-accept")) {
    emit room_->clickAcceptLinkMic(words.value(1) == QLatin1String("1"));
  } else if (command == QLatin1String("r-volume")) {
    emit room_->setVolume(words.value(1).toInt());
  } else if (command == QLatin1String("r-record")) {
    emit room_->recordMP4(words.value(1) == QLatin1String("1"), words.value(2));
  } else if (command == QLatin1String("r-report")) {
    emit room_->reportHost(words.value(1).toULongLong(), words.value(2), words.value(3).toInt(),
                           words.value(4).toInt());
  } else if (command == QLatin1String("r-report-window")) {
    emit room_->showReportDlg();
  } else if (command == QLatin1String("r-reopen")) {
    emit room_->manualReOpenMedia();
  } else if ((command == QLatin1String("r-stamps") || command == QLatin1String("r-clear")) && window(words.value(1))) {
    // The condition above has already found the window, so the pointer is not null here. An
    // unknown window name fails that condition, falls through the chain and ends in false like an
    // unknown command.
    avgate::StampTarget* target = window(words.value(1));
    if (command == QLatin1String("r-clear")) {
      target->Clear();
      write_(QStringLiteral("cleared ") + words.value(1));
    } else {
      write_(QStringLiteral("stamps %1 %2").arg(words.value(1), QString::fromStdString(target->Summary())));
    }
  } else if (command == QLatin1String("r-mark") && words.size() == 2) {
    // The word count is part of the match, so a missing or extra word makes run return false
    // instead of marking some other sink.
    sinks_.Mark(sinkOf(words.value(1)));
    write_(QStringLiteral("marked ") + words.value(1));
  } else if (command == QLatin1String("r-tone") && words.size() >= 4) {
    const std::string sink = sinkOf(words.value(1));
    const int rate = words.value(2).toInt();
    const int channels = words.value(3).toInt();
    // "r-tone - 48000 2 440 880" measures at rate 48000 with 2 channels, and the words from the
    // fifth on, 440 and 880, are the tones whose shares are appended. With four words the line
    // ends after the audible value.
    const avgate::SinkMeter::Heard heard = sinks_.Since(sink, rate, channels);
    QString line = QStringLiteral("tone %1 %2 %3").arg(words.value(1)).arg(heard.hz).arg(heard.audible);
    // Each share is asked with the same sink, rate and channels as the measurement above, and is
    // printed with two decimals, as in "440:0.93".
    for (const QString& hz : words.mid(4))
      line += QStringLiteral(" %1:%2").arg(hz).arg(sinks_.ShareSince(sink, rate, channels, hz.toInt()), 0, 'f', 2);
    write_(line);
  } else {
    return false;
  }
  return true;
}

}  // namespace room_commands
