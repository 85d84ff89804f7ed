// The group chat agent on the test's thread, on a recording signalling client and hubs of its
// own: the set-up the group agent tests share.
#pragma once

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "korvo_common_holder.h"
#include "qt_test_support.h"
#include "recording_korvo.h"

#include <QThread>

#include <cstring>
#include <memory>

// An answer of the signalling client to a group request.
inline Result_t groupAnswer(int code, const char* text) {
  Result_t answer{};
  answer.code = code;
  std::strncpy(answer.text, text, sizeof answer.text - 1);
  return answer;
}

// A base of the fixtures: the answers hub is what the signalling client would emit on, the
// results hub what the views hear.
struct GroupAgentOnFakes {
  QGuiApplication* const app_ = testApp();
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  GroupChatSigSender answers_;
  GroupChatSigSenderForUI results_;
  std::unique_ptr<GroupChatAgent> agent_ = std::make_unique<GroupChatAgent>(
      GroupChatCollaborators{&holder_, &answers_, &results_}, QThread::currentThread());
};
