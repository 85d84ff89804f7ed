/*
 * Relays one hub's signals to a second hub that the inbox owns. Answers are connected straight
 * through, while pushes go through pass() so that they can be emitted again. stateAsked() starts
 * the keeping of pushes and the holding of requests, and endStateAsk() ends both.
 */
#include "mic_agent_inbox.h"

#include "thread_check.h"

MicAgentInbox::MicAgentInbox(RoomMicModeSigSender& from, Send send, QObject* parent)
    : QObject(parent), to_(new RoomMicModeSigSender), send_(std::move(send)) {
  to_->setParent(this);
  using H = RoomMicModeSigSender;
  using Answer = void (H::*)(QVariant, int, int, QString);
  for (Answer answer : {&H::sig_OnGetMicUserList, &H::sig_OnControlMenuMic, &H::sig_OnControlMicQueue,
                        &H::sig_OnRequestFreeVoice, &H::sig_OnGetFreeVoiceUserList})
    connect(&from, answer, to_, answer);
  using Push = void (H::*)(QVariant, int, QString);
  for (Push push :
       {&H::sig_OnNotifyMicControlMenu, &H::sig_OnNotifyAnchorMicStarted, &H::sig_OnNotifyControlMic,
        &H::sig_OnNotifyForbidChannelMic, &H::sig_OnNotifyForbidAnchorMic, &H::sig_OnNotifyVoiceUserChanged}) {
    const QMetaMethod signal = QMetaMethod::fromSignal(push);
    connect(&from, push, this, [this, signal](QVariant res, int err_no, QString err_msg) {
      VY_ASSERT_THREAD(thread());
      const Kept came{signal, res, err_no, err_msg};
      // Kept and still passed at once, so the present agent does not wait for the state.
      if (asking_) kept_.push_back(came);
      pass(came);
    });
  }
}

void MicAgentInbox::stateAsked(int cseq) {
  asking_ = true;
  // A second ask replaces only the number; what was kept and held so far stays.
  stateCseq_ = cseq;
}

void MicAgentInbox::request(std::function<void()> request) {
  if (asking_)
    held_.push_back(std::move(request));
  else
    send_(std::move(request));
}

void MicAgentInbox::endStateAsk(StateEnd end) {
  asking_ = false;
  stateCseq_ = 0;
  std::vector<Kept> kept;
  std::vector<std::function<void()>> held;
  // Both lists are emptied before anything is sent, so a call coming back in does not change the
  // list being walked.
  kept.swap(kept_);
  held.swap(held_);
  if (end == StateEnd::RoomLeft) return;
  if (end == StateEnd::Answered)
    for (const Kept& push : kept) pass(push);
  for (std::function<void()>& request : held) send_(std::move(request));
}

void MicAgentInbox::pass(const Kept& push) {
  push.signal.invoke(to_, Qt::DirectConnection, Q_ARG(QVariant, push.res), Q_ARG(int, push.err_no),
                     Q_ARG(QString, push.err_msg));
}
