// The microphone signals a room window gets, one line each, as the agent driver prints them and
// the tests read them. The sender is the room agent (which passes them on to the views) or the
// microphone hub itself; both carry the same signals.
//
//   queue <channel> <uid>:<icon>[:link],...   the queue (icons 0, 2, 8, 9)
//   grab|control|forbid <action> <caption> <enabled> <visible>
//   grab-before|control-before|forbid-before <enabled>
//   mode <mode>   stack <play stack> <panel>   linker <shown>   role <kind>
//   time-label <hide> <anchor> <seconds>   player-control <show> <enabled> <caption> <preview> <caption>
//   tools <role> <enabled>   voice <enabled> <caption>   record <on>   report   add-time
//   ask-link <text>   prompt <text>   cameras|mics|speakers <name>|<name>...
#pragma once

#include "service_records/room_datas_def.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace mic_lines {

inline QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

inline QString queueLine(const MicUserList& queue) {
  QStringList users;
  for (const MicUserInfo& user : queue.users)
    users << QStringLiteral("%1:%2%3").arg(user.uid).arg(user.mediaState).arg(user.linkFlag ? ":link" : "");
  return QStringLiteral("queue %1 %2").arg(queue.channelId).arg(users.join(QLatin1Char(',')));
}

// Calls write with the line of each signal of sender, on context's thread.
template <typename Sender>
void connect(Sender* sender, QObject* context, std::function<void(const QString&)> write) {
  const auto button = [write](const char* name) {
    return [write, name](int action, const QString& caption, bool enabled, bool visible) {
      write(QStringLiteral("%1 %2 %3 %4 %5")
                .arg(QLatin1String(name))
                .arg(action)
                .arg(caption, flag(enabled), flag(visible)));
    };
  };
  const auto one = [write](const char* name) {
    return [write, name](bool on) { write(QStringLiteral("%1 %2").arg(QLatin1String(name), flag(on))); };
  };
  const auto names = [write](const char* name) {
    return [write, name](const QStringList& list) {
      write(QStringLiteral("%1 %2").arg(QLatin1String(name), list.join(QLatin1Char('|'))));
    };
  };
  QObject::connect(sender, &Sender::sig_setMiclistDataForUI, context,
                   [write](const MicUserList& queue) { write(queueLine(queue)); });
  QObject::connect(sender, &Sender::sig_setUIRobMicBtn, context, button("grab"));
  QObject::connect(sender, &Sender::sig_setUIControlMicBtn, context, button("control"));
  QObject::connect(sender, &Sender::sig_setUIForbidMicBtn, context, button("forbid"));
  QObject::connect(sender, &Sender::sig_setUIRobMicBtnBefor, context, one("grab-before"));
  QObject::connect(sender, &Sender::sig_setUIControlMicBtnBefor, context, one("control-before"));
  QObject::connect(sender, &Sender::sig_setUIForbidMicBtnBefor, context, one("forbid-before"));
  QObject::connect(sender, &Sender::sig_changeMode, context,
                   [write](int mode) { write(QStringLiteral("mode %1").arg(mode)); });
  QObject::connect(sender, &Sender::sig_setUIChangePlayStack, context, [write](int stack, bool panel) {
    write(QStringLiteral("stack %1 %2").arg(stack).arg(flag(panel)));
  });
  QObject::connect(sender, &Sender::sig_setUIShowLinderWnd, context, one("linker"));
  QObject::connect(sender, &Sender::sig_setCurUserRole, context,
                   [write](int role) { write(QStringLiteral("role %1").arg(role)); });
  QObject::connect(sender, &Sender::sig_setUIHideMicTimeLabel, context, [write](bool hide, bool anchor, quint64 time) {
    write(QStringLiteral("time-label %1 %2 %3").arg(flag(hide), flag(anchor)).arg(time));
  });
  QObject::connect(sender, &Sender::sig_setUIPlayerControl, context,
                   [write](bool show, bool enabled, const QString& caption, bool preview, const QString& second) {
                     write(QStringLiteral("player-control %1 %2 %3 %4 %5")
                               .arg(flag(show), flag(enabled), caption, flag(preview), second));
                   });
  QObject::connect(sender, &Sender::sig_setUIPlayerTools, context, [write](int role, bool enabled) {
    write(QStringLiteral("tools %1 %2").arg(role).arg(flag(enabled)));
  });
  QObject::connect(sender, &Sender::sig_setUIVoiceBtn, context, [write](bool enabled, const QString& caption) {
    write(QStringLiteral("voice %1 %2").arg(flag(enabled), caption));
  });
  QObject::connect(sender, &Sender::sig_setUIRecord, context, one("record"));
  QObject::connect(sender, &Sender::sig_setUIShowReport, context, [write] { write(QStringLiteral("report")); });
  QObject::connect(sender, &Sender::sig_setUIAddMicTime, context, [write] { write(QStringLiteral("add-time")); });
  QObject::connect(sender, &Sender::sig_setUIAskAgreeLinkMic, context,
                   [write](const QString& text) { write(QStringLiteral("ask-link ") + text); });
  QObject::connect(sender, &Sender::sig_showPromptBox, context,
                   [write](const QString& text) { write(QStringLiteral("prompt ") + text); });
  QObject::connect(sender, &Sender::sig_setVideoDeviceStringList, context, names("cameras"));
  QObject::connect(sender, &Sender::sig_setAudioDeviceStringList, context, names("mics"));
  QObject::connect(sender, &Sender::sig_setAudioSpeakerDeviceStringList, context, names("speakers"));
}

}  // namespace mic_lines
