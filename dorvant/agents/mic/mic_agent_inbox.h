// The microphone hub as the room's microphone agents hear it: its answers and pushes, passed on
// as they come, on the room agent's thread, so that which agent hears each is decided there, in
// their order, as the room agent makes and replaces its agents.
//
// The room's microphone state comes from the terminal access server and the room's pushes from
// the message transfer server, in no set order: a push can come before the answer to a state
// asked earlier that does not know its change yet (a viewer entering as the anchor took the
// first microphone was told that nobody held it, and took her video for a partner's). So the
// pushes that come from the asking on are kept, and the agent made from the answer hears them
// again after it; one the answer knew of already is applied once more.
//
// Threads: lives on the room agent's thread; the hub emits on the signalling client's callback
// thread, so its signals arrive queued, and the agents, on their own thread, get them queued
// too, in the same order.
#pragma once

#include "dorvant/hubs/room_mic_mode_sig_sender.h"

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class MicAgentInbox : public QObject {
 public:
  MicAgentInbox(RoomMicModeSigSender& from, QObject* parent);

  // The hub the agents listen to.
  RoomMicModeSigSender* hub() { return to_; }
  // The room's microphone state was asked: the pushes from now on are kept.
  void keepPushes();
  // The state is asked: no agent made from its answer has it yet.
  bool keeping() const { return keeping_; }
  // The agent made from the state's answer has it: the kept pushes again, and none kept more.
  void replayKept();
  // No agent is made of the answer, or the room is left: the kept pushes go.
  void dropKept();

 private:
  struct Kept {
    QMetaMethod signal;  // of the hub
    QVariant res;
    int err_no;
    QString err_msg;
  };
  // Emits the push on the agents' hub.
  void pass(const Kept& push);

  RoomMicModeSigSender* const to_;  // a child: it moves with the inbox
  bool keeping_ = false;
  std::vector<Kept> kept_;
};
