// The one-to-one chat window's history over a conversation of 100 000 messages, offscreen,
// measured in alternating rounds against the same pages asked of the chat store (DBManager)
// alone, p50 and p99 of each side printed (bench/interleaved.h):
// - opening the history panel: the count, then the newest page shown in the history
//   transcript, against the count and the newest page read from the store;
// - paging back 20 pages, each shown in the transcript, against the same 20 pages read.
// The window reaches the store through its chat view and the chat agent; the baseline asks the
// chat agent itself, which asks the store on the database thread (a process has one store: a
// second one would share its database connection's name), so the ratio shows what the view,
// the window and the transcript add to a page.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>

#include <cstdio>
#include <cstdlib>

#include "dorvant/agents/chat_agent.h"
#include "dorvant/vy_client.h"
#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/chat_web_view.h"
#include "gearbin/file_path_mgr.h"
#include "interleaved.h"

namespace {

constexpr quint64 kFriendId = (1ULL << 32) + 77;
constexpr int kConversation = 100000;
constexpr int kPageSize = 10;
constexpr int kPagesBack = 20;

QString content(int row) {
  return QStringLiteral(R"({"f":"宋体","c":"#203040","s":"14","b":"000"}message %1)").arg(row);
}

// Runs the UI thread's events until the condition holds (aborts after two minutes).
template <typename Condition>
void runUntil(const char* what, Condition done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (waited.elapsed() > 120000) {
      std::fprintf(stderr, "gave up waiting for %s\n", what);
      std::abort();
    }
  }
}

// The page shown in the history transcript: the text of its first bubble and how many there are.
bool shows(ChatWebView* history, int page) {
  if (!history->isPageReady()) return false;
  const QWebElementCollection bubbles = history->page()->mainFrame()->findAllElements(QStringLiteral(".bubbleContent"));
  return bubbles.count() == kPageSize &&
         bubbles.at(0).toPlainText() == QStringLiteral("message %1").arg((page - 1) * kPageSize + 1);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  FilePathMgr::instance()->initFileSys(7, home.path());
  VyClient::instance()->initConnect();

  // The conversation, stored through the chat agent; its answers come here queued.
  ChatAgent* agent = VyClient::instance()->getChatAgent();
  int count = -1;
  QString first;
  QObject::connect(agent, &ChatAgent::sig_onGetDBMessageCount, &app, [&](int n, quint64 id) {
    if (id == kFriendId) count = n;
  });
  QObject::connect(agent, &ChatAgent::sig_onGetMsgList, &app, [&](const QList<MessageInfo>& page) {
    first = page.isEmpty() ? QStringLiteral("none") : page.first().content;
  });
  const auto storeCount = [&] {
    count = -1;
    emit agent->getDBMessageCount(kFriendId);
    runUntil("the count", [&] { return count >= 0; });
    return count;
  };
  const QDateTime start = QDateTime::currentDateTime().addDays(-30);
  for (int row = 1; row <= kConversation; ++row)
    emit agent->addMessageToDatabase(kFriendId, QStringLiteral("Friend"), row % 2, 0, content(row), start.addSecs(row));
  const int stored = storeCount();
  const int newest = (stored + kPageSize - 1) / kPageSize;
  std::printf("conversation of %d messages, newest page %d\n", stored, newest);

  BuddyChatMain window(kFriendId);
  window.show();
  ChatWebView* history = chatWebView(window.historyTranscript());
  auto* toggle = window.findChild<QPushButton*>(QStringLiteral("btn_record"));
  auto* previous = window.findChild<QPushButton*>(QStringLiteral("btn_chatLog_prev"));
  runUntil("the chat pages", [&] { return chatWebView(window.transcript())->isPageReady() && history->isPageReady(); });

  const auto storePage = [&](int page) {
    first.clear();
    emit agent->getDBMessages(kFriendId, page, kPageSize);
    runUntil("a page from the store", [&] { return !first.isEmpty(); });
    if (first != content((page - 1) * kPageSize + 1)) std::abort();
  };

  vybench::CompareInterleaved(
      "opening the history (count, newest page shown) vs the count and the newest page from the store", 30, 1,
      [&](int) {
        toggle->click();  // opens
        runUntil("the newest page shown", [&] { return shows(history, newest); });
        toggle->click();  // and closes again for the next round
      },
      [&](int) {
        storeCount();
        storePage(newest);
      });

  toggle->click();
  runUntil("the newest page shown", [&] { return shows(history, newest); });
  int shown = newest;
  int read = newest;
  vybench::CompareInterleaved(
      "paging back one page (shown in the history) vs the same page from the store", 20, kPagesBack,
      [&](int pages) {
        for (int i = 0; i < pages; ++i) {
          previous->click();
          --shown;
          runUntil("a page shown", [&] { return shows(history, shown); });
        }
      },
      [&](int pages) {
        for (int i = 0; i < pages; ++i) storePage(--read);
      });
  std::fflush(stdout);
  return 0;
}
