/*
 * Carries conversion requests to the transcoding thread: the object moves itself there, and its
 * own signal, connected to its own slot, hands each request to AMRTranscoding.
 */
#include "amr_file_dec_and_enc_mgr.h"

#include <QThread>

#include "agent_thread_mgr.h"
#include "amr_transcoding.h"
#include "thread_check.h"

amrFileDecAndEncMgr* amrFileDecAndEncMgr::instance() {
  static amrFileDecAndEncMgr* const mgr = new amrFileDecAndEncMgr;
  return mgr;
}

amrFileDecAndEncMgr::amrFileDecAndEncMgr() : QObject(nullptr) {
  // The automatic connection compares threads at each emit, so connecting before the move still
  // queues requests from other threads.
  connect(this, &amrFileDecAndEncMgr::sig_FileTransconding, this, &amrFileDecAndEncMgr::StartTrascoding);
  QThread* thread = AgentThreadMgr::getTranscodeThread();
  moveToThread(thread);
  thread->start(QThread::InheritPriority);
}

void amrFileDecAndEncMgr::StartTrascoding(quint64 nGroupID, const QString& WAVFile, const QString& AMRFile,
                                          bool bEncode, quint64 nDuration) {
  VY_ASSERT_THREAD(AgentThreadMgr::getTranscodeThread());
  AMRTranscoding::instance()->transcode(nGroupID, WAVFile, AMRFile, bEncode, nDuration);
}
