/*
 * Hands a test's client to the signalling holder and lists whichever of the agent, transcoding and
 * database threads are running at the moment of the call.
 */
#include "dorvant_test_seam.h"

#include "agent_thread_mgr.h"
#include "korvo_common_holder.h"

#include <QThread>

bool holdSignallingClientForTests(IKorvoCommon& client) { return KorvoCommonHolder::holdBeforeFirstUse(client); }

QList<QThread*> runningAgentThreadsForTests() {
  QList<QThread*> running;
  for (QThread* thread :
       {AgentThreadMgr::getAgentThread(), AgentThreadMgr::getTranscodeThread(), AgentThreadMgr::getDbThread()})
    if (thread->isRunning()) running << thread;
  return running;
}
