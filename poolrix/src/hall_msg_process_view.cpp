/*
 * Turns the texts the hall program sends into signals of the view hub. The constructor connects to
 * the process agent, so nothing is heard until instance() has been called, and without an agent at
 * that moment no connection is made. Texts are compared with case, and an unknown one is ignored.
 */
#include "poolrix/hall_msg_process_view.h"

#include "dorvant/agents/process_agent.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"

HallMsgProcessView* HallMsgProcessView::m_pInstance = nullptr;

HallMsgProcessView* HallMsgProcessView::instance() {
  if (!m_pInstance) m_pInstance = new HallMsgProcessView();
  return m_pInstance;
}

HallMsgProcessView::HallMsgProcessView(QObject* parent) : QObject(parent) {
  if (ProcessAgent* hall = VyClient::instance()->getProcessAgent())
    connect(hall, &ProcessAgent::sig_dataFromHall, this, &HallMsgProcessView::slot_dataFromHall);
}

HallMsgProcessView::~HallMsgProcessView() = default;

void HallMsgProcessView::slot_dataFromHall(QString strMsg) { dispatch(strMsg); }

void HallMsgProcessView::dispatch(const QString& strMsg) {
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  static const QString kOpenChannel = QStringLiteral("openchannelid:");
  static const QString kGetSkin = QStringLiteral("getskin");
  if (strMsg == kGetSkin) {
    emit hub->sig_getSkin();
  } else if (strMsg.contains(kOpenChannel)) {
    QString rest = strMsg;
    // Both words are cut out wherever they stand: "openchannelid:123getskin" gives 123. What is
    // left must read as a 32-bit number; "12x" or "4294967296" is announced as channel 0.
    rest.remove(kOpenChannel).remove(kGetSkin);
    bool ok = false;
    const uint channelId = rest.toUInt(&ok, 10);
    emit hub->sig_openChannel(ok ? quint64(channelId) : 0);
  } else if (strMsg == QLatin1String("OpenCurShow")) {
    emit hub->sig_openCurShow();
  } else if (strMsg == QLatin1String("CloseCurShow")) {
    emit hub->sig_closeCurShow();
  } else if (strMsg == QLatin1String("hideCurShow")) {
    emit hub->sig_hideCurShow();
  }
}
