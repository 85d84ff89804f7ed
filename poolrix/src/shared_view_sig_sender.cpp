#include "poolrix/shared_view_sig_sender.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"

#include <QMetaMethod>

SharedViewSigSender* SharedViewSigSender::m_pInstance = nullptr;

SharedViewSigSender* SharedViewSigSender::instance() {
  if (!m_pInstance) m_pInstance = new SharedViewSigSender();
  return m_pInstance;
}

SharedViewSigSender::SharedViewSigSender(QObject* parent) : QObject(parent) { forwardRoomAgent(); }

SharedViewSigSender::~SharedViewSigSender() = default;

void SharedViewSigSender::forwardRoomAgent() {
  RoomAgent* rooms = VyClient::instance()->getRoomAgent();
  if (!rooms) return;
  // The room agent announces these as it grows; a signal it does not have yet is left out
  // rather than connected to nothing with a warning.
  static const char* const kForwarded[] = {"sig_nobleCome(int,QString)", "sig_updateVideoBackPics(QVariant)",
                                           "sig_closeShowOpenHall()", "sig_tipContent(QString)"};
  for (const char* signature : kForwarded) {
    const int from = rooms->metaObject()->indexOfSignal(signature);
    if (from < 0) continue;
    const int to = metaObject()->indexOfSignal(signature);
    connect(rooms, rooms->metaObject()->method(from), this, metaObject()->method(to));
  }
}
