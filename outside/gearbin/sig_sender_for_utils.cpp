#include "gearbin/sig_sender_for_utils.h"

#include "gearbin/download_handlers.h"
#include "gearbin/net_transfer.h"

SigSenderForUtils* SigSenderForUtils::instance() {
  static SigSenderForUtils* sender = new SigSenderForUtils();
  return sender;
}

SigSenderForUtils::SigSenderForUtils() {
  // Direct: the transfer takes requests from any thread, so the fetch starts on the emitter's.
  connect(
      this, &SigSenderForUtils::sig_downloadFile, this,
      [](const QString& url, const QString& folder, HttpDownLoadPictureInterface* downloader) {
        NetTransfer::instance()->download(url, folder, downloader);
      },
      Qt::DirectConnection);
}
