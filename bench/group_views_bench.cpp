// Speed of a received group text through the group chat views: the group agent's UI hub emits
// the record on a thread standing for the agent thread, the views' routes hear it queued on the UI
// thread and hand it to the view of its group alone, which stamps it, stores it and tells the
// groups view; with 1, 50 and 200 groups open (the cost should not grow with them), against a
// bare queued signal carrying the same record between the same threads. "ratio p50" is our time
// over the bare signal's time.
#include <QGuiApplication>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "hub_hop.h"
#include "interleaved.h"
#include "paneva/group_chat_view.h"
#include "paneva/groups_view.h"
#include "recorded_client.h"

#include <vector>

namespace {

// The bare side's sender: the same record in one queued signal.
class BareSender : public QObject {
  Q_OBJECT
 signals:
  void pushed(GroupTextMessageNotify message);
};

// Runs f on the thread and waits for it.
template <typename F>
void on(QObject* context, F f) {
  QMetaObject::invokeMethod(context, f, Qt::BlockingQueuedConnection);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  vybench::UsePrivateFolders(home.path());
  QGuiApplication app(argc, argv);
  vybench::PrepareHubHop();

  vybench::StartAgentsOnARecordingClient(home.path());

  // The views' thread, standing for the UI thread; this thread stands for the agent thread.
  QThread ui;
  ui.start();
  QObject uiContext;
  uiContext.moveToThread(&ui);
  vybench::Receiver receiver(&ui);
  BareSender bare;
  receiver.count(&bare, &BareSender::pushed);

  std::vector<GroupChatView*> views;
  on(&uiContext,
     [&] { receiver.count(GroupsView::instance(), &GroupsView::sig_onNotifyGroupMessage, Qt::DirectConnection); });

  GroupTextMessageNotify notify;
  notify.senderId = 10002;
  notify.time = 1700000000;
  notify.fontHeader = QStringLiteral("{\"f\":\"Noto Sans CJK SC\",\"s\":\"10\",\"c\":\"#333333\",\"b\":\"000\"}");
  notify.text = QStringLiteral("See you all at the rehearsal tomorrow at seven [微笑]");
  GroupChatSigSenderForUI* hub = GroupChatSigSenderForUI::instance();

  for (const int groups : {1, 50, 200}) {
    // The group the text is for is the last one made, so its view hears it after every other.
    on(&uiContext, [&] {
      while (static_cast<int>(views.size()) < groups)
        views.push_back(new GroupChatView((quint64(9) << 32) + views.size(), (quint64(1) << 32) + 1, nullptr));
    });
    notify.groupId = views.back()->groupId();
    const QByteArray name = QStringLiteral("received group text into %1 group chat views").arg(groups).toUtf8();
    vybench::CompareInterleaved(name.constData(), 100, 200,
                                receiver.rounds([&](int) { emit hub->sig_onNotifyRecvGroupTextMessage(notify); }),
                                receiver.rounds([&](int) { emit bare.pushed(notify); }));
  }

  on(&uiContext, [&] {
    for (GroupChatView* view : views) delete view;
  });
  ui.quit();
  ui.wait();
  return 0;
}

#include "group_views_bench.moc"
