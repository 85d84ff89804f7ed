// Requests cross from a requester's thread to the transcoding thread and come back as
// outcome signals, one per request, in request order.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include "agent_thread_mgr.h"
#include "amr_file_dec_and_enc_mgr.h"
#include "amr_transcoding.h"
#include "voice_test_files.h"

namespace {

using namespace voicetest;

// One record for both outcome signals; `ok` tells which of them arrived, as neither carries such a
// flag.
struct Outcome {
  quint64 id;
  bool encode;
  QString path;
  quint64 duration;
  bool ok;
};

TEST(TranscodingThreadTest, OutcomesComeBackInRequestOrder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(writeFile(folder.filePath("rec.wav"), wavFile(WavShape(), sine(8000, 2))));
  ASSERT_TRUE(writeFile(folder.filePath("msg.amr"), amrFile({frameHeader(7), frameHeader(7)})));

  // Lives on the test's thread, so outcomes emitted on another thread are queued to it. The list
  // therefore needs no lock, and it fills only while the loop below processes events.
  QObject receiver;
  QList<Outcome> outcomes;
  QMutex threadsMutex;
  QList<QThread*> emittingThreads;
  AMRTranscoding* transcoding = AMRTranscoding::instance();
  QObject::connect(transcoding, &AMRTranscoding::signal_EndTranscoding, &receiver,
                   [&](quint64 id, bool encode, const QString& path, quint64 duration) {
                     outcomes.append({id, encode, path, duration, true});
                   });
  QObject::connect(transcoding, &AMRTranscoding::signal_TranscodingFailed, &receiver,
                   [&](quint64 id, bool encode, const QString& path, quint64 duration, const QString& reason) {
                     EXPECT_FALSE(reason.isEmpty());
                     outcomes.append({id, encode, path, duration, false});
                   });
  // A direct connection runs the lambda on whichever thread emits, which is what is being
  // recorded; hence the mutex. Only successes are recorded here.
  QObject::connect(
      transcoding, &AMRTranscoding::signal_EndTranscoding, transcoding,
      [&](quint64, bool, const QString&, quint64) {
        QMutexLocker lock(&threadsMutex);
        emittingThreads.append(QThread::currentThread());
      },
      Qt::DirectConnection);

  // The requester: a stand-in for the agent thread.
  QThread agentThread;
  QObject agent;
  agent.moveToThread(&agentThread);
  agentThread.start();
  // An id above 32 bits: cut to 32 bits it would become 3, the id of the last request.
  const quint64 big = (1ULL << 40) + 3;
  QMetaObject::invokeMethod(
      &agent,
      [&] {
        amrFileDecAndEncMgr* mgr = amrFileDecAndEncMgr::instance();
        emit mgr->sig_FileTransconding(big, folder.filePath("rec.wav"), folder.filePath("rec.amr"), true, 1000);
        // The WAV path comes first in both directions; with false, the AMR file is the source and
        // the WAV file the result.
        emit mgr->sig_FileTransconding(2, folder.filePath("msg.wav"), folder.filePath("msg.amr"), false, 40);
        // No gone.amr was written, so this request must fail.
        emit mgr->sig_FileTransconding(3, folder.filePath("gone.wav"), folder.filePath("gone.amr"), false, 7);
      },
      Qt::QueuedConnection);

  // Bounds the wait, so a lost outcome fails the count below instead of hanging the test.
  const QDeadlineTimer deadline(20000);
  while (outcomes.size() < 3 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // A QThread must not be destroyed while it runs, so it is joined before the locals go.
  agentThread.quit();
  agentThread.wait();

  ASSERT_EQ(outcomes.size(), 3);
  EXPECT_EQ(outcomes[0].id, big);
  EXPECT_TRUE(outcomes[0].encode && outcomes[0].ok);
  // The reported path is the output file: the AMR when encoding, the WAV when decoding.
  EXPECT_EQ(outcomes[0].path, folder.filePath("rec.amr"));
  EXPECT_EQ(outcomes[0].duration, 1000u);
  EXPECT_EQ(outcomes[1].id, 2u);
  EXPECT_TRUE(!outcomes[1].encode && outcomes[1].ok);
  EXPECT_EQ(outcomes[1].path, folder.filePath("msg.wav"));
  // The 48-byte header and two decoded frames, 688 bytes.
  EXPECT_EQ(readFile(folder.filePath("msg.wav")).size(), 48 + 2 * 320);
  EXPECT_EQ(outcomes[2].id, 3u);
  EXPECT_FALSE(outcomes[2].ok);
  EXPECT_EQ(outcomes[2].path, folder.filePath("gone.wav"));
  EXPECT_EQ(outcomes[2].duration, 7u);
  EXPECT_FALSE(QFile::exists(folder.filePath("gone.wav")));

  QMutexLocker lock(&threadsMutex);
  // The failing request is last, so both successes have been recorded by the time its outcome
  // arrives.
  ASSERT_EQ(emittingThreads.size(), 2);
  for (QThread* thread : emittingThreads) EXPECT_EQ(thread, AgentThreadMgr::getTranscodeThread());
}

}  // namespace
