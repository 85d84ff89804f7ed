// The microphone hub as the room's microphone agents hear it: its answers and pushes, passed on
// as they come, on the room agent's thread, so that which agent hears each is decided there, in
// their order, as the room agent makes and replaces its agents.
//
// The room's microphone state comes from the terminal access server and the room's pushes from
// the message transfer server, in no set order: a push can come before the answer to a state
// asked earlier that does not know its change yet (a viewer entering as the anchor took the
// first microphone was told that nobody held it, and took her video for a partner's). So the
// pushes that come from the asking on are kept, and the agent made from the answer hears them
// again after it; one the answer knew of already is applied once more. The views' microphone
// requests asked meanwhile are held too: there is no agent for their answers yet (or only the
// one the answer replaces), and a grab answered then reached none, so that the user the server
// had queued never saw it. They go out once the agent made from the answer has started, or
// without it when the state's request is given up (its answer timeout) or no agent is made of
// the answer; leaving the room drops them.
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

#include <functional>
#include <vector>

class MicAgentInbox : public QObject {
 public:
  // Sends one of the views' requests after what the agents still do on their thread (above all
  // their start).
  using Send = std::function<void(std::function<void()> request)>;
  // How the state's ask ended.
  enum class StateEnd {
    Answered,  // the agent made from the answer has it: the pushes kept again, the requests sent
    GivenUp,   // its request was given up, or no agent is made of the answer: the requests sent
    RoomLeft,  // neither the pushes nor the requests are of any use
  };

  MicAgentInbox(RoomMicModeSigSender& from, Send send, QObject* parent);

  // The hub the agents listen to.
  RoomMicModeSigSender* hub() { return to_; }
  // The room's microphone state was asked with request cseq: the pushes from now on are kept
  // and the views' requests held.
  void stateAsked(int cseq);
  // Whether cseq is the request of the state being asked (0, a request not sent, never is).
  bool asksState(int cseq) const { return asking_ && cseq != 0 && cseq == stateCseq_; }
  // One of the views' requests: held while the state is asked, else sent.
  void request(std::function<void()> request);
  // The ask is over: the pushes kept go to the agents again or go, then the requests held go
  // out or go. Nothing when no ask is out.
  void endStateAsk(StateEnd end);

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
  const Send send_;
  bool asking_ = false;
  int stateCseq_ = 0;
  std::vector<Kept> kept_;
  std::vector<std::function<void()>> held_;
};
