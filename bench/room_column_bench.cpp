// The room window's right-hand column against bare Qt doing the same work, interleaved; "ratio
// p50" is the column's time over the baseline's, both on the UI thread.
//
// - Public chat: 10 000 lines arriving over 10 s (ten every 10 ms, queued from a thread standing
//   for the agent thread) through the public view (PublicChatDisPlayView, which builds each line)
//   into the public pane (batched per event-loop turn, emoticons, at most 500 lines kept), against
//   the same lines, built beforehand, queued to a bare QTextBrowser that appends each as it comes
//   and keeps them all. Per line.
// - Audience: a room of 10 000 filed page by page (200 pages of 50, the last 40 pages robots) into
//   the audience tab (the view's item side makes the page's items, the tab's model takes them in
//   order, its list view follows), against the same items made into a bare QStandardItemModel
//   under a QListView, each inserted at its place. Per page; the view's own work on its thread is
//   not counted on either side.
#include "bench_audience.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "interleaved.h"
#include "member_row.h"
#include "member_row_delegate.h"
#include "poolrix/shared_view_sig_sender.h"
#include "recorded_client.h"
#include "room_chat_pane.h"
#include "room_list_feeds.h"
#include "room_list_model.h"
#include "stagery/public_chat_display_view.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using vybench::Clock;
using vybench::nanosSince;

constexpr int kLines = 10000;
constexpr int kLinesPerTurn = 10;  // every 10 ms: 10 000 lines in 10 s
constexpr int kPageSize = 50;
constexpr int kPages = 200;
constexpr int kFirstRobotPage = 160;

// The texts of a busy room: short and long messages, emoticons, markup and headers of all kinds.
QStringList roomTexts() {
  const QStringList headers = {
      QStringLiteral(R"({"f":"宋体","c":"#ff0000","s":"14","b":"110","nickname":"Carol"})"),
      QStringLiteral(R"({"f":"Microsoft YaHei","c":"teal","s":"12","b":"1","nickname":"<b>Dave</b>"})"),
      QStringLiteral(R"({"s":"12","nickname":"Eve"})"),
      QStringLiteral("{oops}"),
  };
  const QStringList messages = {
      QStringLiteral("hi"),
      QStringLiteral("[微笑][大笑] 主播好！今天唱什么？"),
      QStringLiteral("<img src=x onerror=alert(1)></span></i></p></div>&lt;"),
      QString(200, QLatin1Char('a')) + QStringLiteral(" & ") + QString(100, QChar(0x4E2D)),
      QStringLiteral("[鼓掌] [nosuch] 加油"),
  };
  QStringList texts;
  while (texts.size() < kLines)
    for (const QString& header : headers)
      for (const QString& message : messages) texts << header + message;
  return texts.mid(0, kLines);
}

// The thread standing for the agent thread: emits there what it is given.
class Emitter : public QObject {
  Q_OBJECT
 signals:
  void line(QString html);
};

class ChatBench {
 public:
  ChatBench() : texts_(roomTexts()) {
    for (const QString& text : texts_) built_ << CommonFun::generateShowPublicChatHtml(text, false);
    agentSide_.start();
    emitter_.moveToThread(&agentSide_);
    QObject::connect(PublicChatDisPlayView::instance(), &PublicChatDisPlayView::sig_showPublicChatHtml, &pane_,
                     [this](const QString& html) {
                       pane_.appendLine(html);
                       ++paneLines_;
                     });
    QObject::connect(&emitter_, &Emitter::line, &bare_, [this](const QString& html) {
      bare_.append(html);
      ++bareLines_;
    });
    for (QTextBrowser* browser : {static_cast<QTextBrowser*>(&pane_), &bare_}) {
      browser->resize(340, 230);
      browser->show();
    }
  }
  ~ChatBench() {
    agentSide_.quit();
    agentSide_.wait();
  }

  void run() {
    vybench::Comparison how;
    how.rounds = kLines / kLinesPerTurn;
    how.operations = kLinesPerTurn;
    // The lines arrive ten every 10 ms.
    how.before = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
    vybench::CompareTimed(
        "a public line through the public view into the pane, 10 000 in 10 s (per line)", how,
        [this](int) { return viewTurn(); }, [this](int) { return bareTurn(); });
    std::printf("(the pane kept %d lines, the bare browser %d)\n", pane_.lineCount(), bare_.document()->blockCount());
  }

 private:
  // The turn's lines reach the hub from the agent's side; the time the UI thread spends on them.
  double viewTurn() {
    const int first = viewNext_;
    viewNext_ += kLinesPerTurn;
    QMetaObject::invokeMethod(
        &emitter_,
        [this, first] {
          for (int i = first; i < first + kLinesPerTurn; ++i)
            emit SharedViewSigSender::instance()->sig_ShowPublicChatMsg(10003, texts_.at(i % kLines));
        },
        Qt::BlockingQueuedConnection);
    const int target = paneLines_ + kLinesPerTurn;
    const Clock::time_point begun = Clock::now();
    while (paneLines_ < target) QCoreApplication::processEvents();
    pane_.flush();
    return nanosSince(begun);
  }
  double bareTurn() {
    const int first = bareNext_;
    bareNext_ += kLinesPerTurn;
    QMetaObject::invokeMethod(
        &emitter_,
        [this, first] {
          for (int i = first; i < first + kLinesPerTurn; ++i) emit emitter_.line(built_.at(i % kLines));
        },
        Qt::BlockingQueuedConnection);
    const int target = bareLines_ + kLinesPerTurn;
    const Clock::time_point begun = Clock::now();
    while (bareLines_ < target) QCoreApplication::processEvents();
    return nanosSince(begun);
  }

  const QStringList texts_;
  QStringList built_;
  QThread agentSide_;
  Emitter emitter_;
  RoomChatPane pane_{RoomChatPane::kPublicLineLimit};
  QTextBrowser bare_;
  int paneLines_ = 0;
  int bareLines_ = 0;
  int viewNext_ = 0;
  int bareNext_ = 0;
};

class AudienceBench {
 public:
  AudienceBench() {
    bareList_.setModel(&bareModel_);
    bareList_.setUniformItemSizes(true);
    bareList_.resize(340, 230);
    bareList_.show();
  }
  ~AudienceBench() { stopView(); }

  void run() {
    vybench::Comparison how;
    how.rounds = kPages * 3;  // the room is filed three times over
    vybench::CompareTimed(
        "a page of 50 filed into the audience tab, a room of 10 000 (per page)", how,
        [this](int) { return viewPage(); }, [this](int) { return barePage(); });
  }

 private:
  SHOW_USER_INFO member(int page, int i) const { return vybench::benchMember(page, i, kPageSize, kFirstRobotPage); }

  void stopView() {
    if (view_ == nullptr) return;
    view_->deleteLater();
    delete window_;
    view_ = nullptr;
  }
  // A new room (view, tab and list) for each filing of the whole audience.
  void restartView() {
    stopView();
    audience_.store.clear();
    viewPage_ = 0;
    window_ = new QObject;
    model_ = new RoomListModel(kKeyRole, RoomListModel::Order::Ascending, window_);
    list_ = new QListView;
    QObject::connect(window_, &QObject::destroyed, list_, [list = list_] { delete list; });
    list_->setModel(model_);
    list_->setItemDelegate(new MemberRowDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->resize(340, 230);
    list_->show();
    AudiencesViewCollaborators with;
    with.window = window_;
    with.source = &audience_;
    view_ = new AudiencesView(with);
    feedAudience(view_, model_);
  }

  // The view files the next page on its thread (untimed); the UI thread takes its items in.
  double viewPage() {
    if (view_ == nullptr || viewPage_ == kPages) restartView();
    for (int i = 0; i < kPageSize; ++i) {
      const SHOW_USER_INFO user = member(viewPage_, i);
      audience_.store.insert(user.userId, user);
    }
    ++viewPage_;
    AudiencesView* view = view_;
    vybench::onThreadOf(view, [view] {
      view->slot_onGetOnlineUserInfo(static_cast<int>(static_cast<quint32>(vybench::kAudienceRoom)));
      return 0.0;
    });
    const int target = model_->rowCount() + kPageSize;
    const Clock::time_point begun = Clock::now();
    while (model_->rowCount() < target) QCoreApplication::processEvents();
    return nanosSince(begun);
  }

  double barePage() {
    if (barePage_ == kPages) {
      bareModel_.clear();
      bareKeys_.clear();
      barePage_ = 0;
    }
    std::vector<std::pair<QString, SHOW_USER_INFO>> page;
    for (int i = 0; i < kPageSize; ++i) {
      const SHOW_USER_INFO user = member(barePage_, i);
      page.emplace_back(vybench::audienceSortKey(user), user);
    }
    ++barePage_;
    const Clock::time_point begun = Clock::now();
    for (const auto& [key, user] : page) {
      const auto at = std::upper_bound(bareKeys_.begin(), bareKeys_.end(), key);
      const int row = static_cast<int>(at - bareKeys_.begin());
      bareKeys_.insert(at, key);
      bareModel_.insertRow(row, vybench::audienceItem(key, user));
    }
    QCoreApplication::processEvents();
    return nanosSince(begun);
  }

  vybench::BenchAudience audience_;
  AudiencesView* view_ = nullptr;
  QObject* window_ = nullptr;
  RoomListModel* model_ = nullptr;
  QListView* list_ = nullptr;
  int viewPage_ = 0;

  QStandardItemModel bareModel_;
  QListView bareList_;
  std::vector<QString> bareKeys_;
  int barePage_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  vybench::UsePrivateFolders(home.path());
  QApplication app(argc, argv);
  // The views' trace lines go nowhere: what is measured is the column's work, not the log's.
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
  vybench::StartAgentsOnARecordingClient(home.path());
  ChatBench().run();
  AudienceBench().run();
  return 0;
}

#include "room_column_bench.moc"
