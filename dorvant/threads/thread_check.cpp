/*
 * Ends the process through qFatal when a function runs on a thread other than the expected one,
 * with both threads' object names in the message to show the mix-up.
 */
#include "dorvant/thread_check.h"

#include <QThread>
#include <QtGlobal>

namespace {

QByteArray nameOf(const QThread* thread) {
  if (thread == nullptr) return "none";
  const QString name = thread->objectName();
  return name.isEmpty() ? QByteArray("unnamed") : name.toUtf8();
}

}  // namespace

void vyCheckThread(const QThread* expected, const char* function) {
  const QThread* current = QThread::currentThread();
  if (current == expected) return;
  qFatal("%s must run on the %s thread, not on the %s thread", function, nameOf(expected).constData(),
         nameOf(current).constData());
}
