// What a burst of public room chat leaves in memory: 300 000 lines at 10 000 a second (a hundred
// every 10 ms, pushed into the group hub as the callback object does, from a thread standing for
// the signalling client's) through the room chat agent and the public view into the room window's
// public pane (at most 500 lines kept), the UI thread in its own event loop, then drawn; against
// the same lines built on that thread and queued at the same pace to the UI thread, which keeps
// the last 500 in a bare list (Qt's own text widgets keeping their last 500 blocks fall minutes
// behind such a burst).
// Each side runs in a process of its own, the sides alternating; each run prints its resident
// memory before the burst, at its peak, and once the burst has been drawn, and the goal is the
// last within 50 MB of the first. The first argument gives another number of lines.
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/records/group_callback_records.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "interleaved.h"
#include "korvo/im_group_records.h"
#include "recorded_client.h"
#include "room_chat_pane.h"
#include "stagery/public_chat_display_view.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLinesPerTurn = 100;  // every 10 ms: 10 000 a second
constexpr int kRuns = 3;            // of each side

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMegabytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(static_cast<int>(std::strlen(key)) + 1).trimmed().split(' ').at(0).toDouble() / 1024;
  return 0;
}

// The texts of a busy room: short and long messages, emoticons, markup and headers of all kinds,
// each line from another sender.
QString roomText(int i) {
  static const QStringList headers = {
      QStringLiteral(R"({"f":"宋体","c":"#ff0000","s":"14","b":"110","nickname":"Carol)"),
      QStringLiteral(R"({"f":"Microsoft YaHei","c":"teal","s":"12","b":"1","nickname":"<b>Dave</b>)"),
      QStringLiteral(R"({"s":"12","nickname":"Eve)"),
  };
  static const QStringList messages = {
      QStringLiteral("hi"),
      QStringLiteral("[微笑][大笑] 主播好！今天唱什么？"),
      QStringLiteral("<img src=x onerror=alert(1)></span></i></p></div>&lt;"),
      QString(200, QLatin1Char('a')) + QStringLiteral(" & ") + QString(100, QChar(0x4E2D)),
      QStringLiteral("[鼓掌] [nosuch] 加油"),
  };
  return headers.at(i % headers.size()) + QString::number(i) + QStringLiteral("\"}") +
         messages.at(i / headers.size() % messages.size());
}

// The line as the message server pushes it to the room's group (the font header, then the text),
// as the callback object hands it to the group hub.
const GroupChatMessage_s& roomMessage(int i) {
  static GroupChatMessage_s message{};
  const QByteArray text = roomText(i).toUtf8();
  message.group_id = 7001;
  message.from_user_id = 10003 + static_cast<uint64_t>(i);
  message.group_type = 1;  // the room's group
  message.message_type = 0;
  message.message_len = static_cast<uint32_t>(text.size());
  std::memcpy(message.message, text.constData(), static_cast<size_t>(text.size()) + 1);
  return message;
}

// The thread standing for the agent thread: emits there what it is given.
class Emitter : public QObject {
  Q_OBJECT
 signals:
  void line(QString html);
};

void settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// One side's run, in this process: the burst, paced, then drawn; prints "before peak drawn".
int runSide(bool pane, int lines) {
  QTemporaryDir home;
  vybench::UsePrivateFolders(home.path());
  int argc = 1;
  char name[] = "chat_burst_bench";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
  vybench::StartAgentsOnARecordingClient(home.path());

  RoomChatPane paneWidget(RoomChatPane::kPublicLineLimit);
  QObject bare;
  QStringList kept;
  paneWidget.resize(340, 230);
  if (pane) paneWidget.show();
  QString latest;  // the last line the pane or the list was given
  QThread agentSide;
  Emitter emitter;
  agentSide.start();
  emitter.moveToThread(&agentSide);
  QObject::connect(PublicChatDisPlayView::instance(), &PublicChatDisPlayView::sig_showPublicChatHtml, &paneWidget,
                   [&](const QString& html) {
                     paneWidget.appendLine(html);
                     latest = html;
                   });
  QObject::connect(&emitter, &Emitter::line, &bare, [&](const QString& html) {
    kept << html;
    if (kept.size() > RoomChatPane::kPublicLineLimit) kept.removeFirst();
    latest = html;
  });
  // The agent's side sends `count` lines from `first`, a hundred every 10 ms, on its own thread.
  auto send = [&](int first, int count) {
    QMetaObject::invokeMethod(&emitter, [&, first, count] {
      using Clock = std::chrono::steady_clock;
      const Clock::time_point begun = Clock::now();
      for (int sent = 0; sent < count; sent += kLinesPerTurn) {
        std::this_thread::sleep_until(begun + std::chrono::milliseconds(10 * (sent / kLinesPerTurn)));
        for (int i = first + sent; i < first + std::min(count, sent + kLinesPerTurn); ++i) {
          if (pane)
            emit GroupChatSigSender::instance()->sig_onNotifyRecvGroupMsg(RecvGroupMsgRequest_t(roomMessage(i)));
          else
            emit emitter.line(CommonFun::generateShowPublicChatHtml(roomText(i), false));
        }
      }
    });
  };
  // The UI thread's own event loop until the last line sent arrived (the view hands on only the
  // newest lines it holds back, so the lines are not counted).
  auto runUntil = [&](int total) {
    const QString last = CommonFun::generateShowPublicChatHtml(roomText(total - 1), false);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (latest == last) loop.quit();
    });
    check.start(10);
    loop.exec();
  };
  // What every run has made before the burst: a thousand lines, so that the pane is full.
  send(0, 1000);
  runUntil(1000);
  settle(500);
  const double before = statusMegabytes("VmRSS:");
  send(1000, lines);
  runUntil(1000 + lines);
  paneWidget.flush();
  if (pane) paneWidget.repaint();
  settle(1000);
  const double drawn = statusMegabytes("VmRSS:");
  const double peak = statusMegabytes("VmHWM:");
  std::printf("%.1f %.1f %.1f\n", before, peak, drawn);
  agentSide.quit();
  agentSide.wait();
  return 0;
}

struct Run {
  double before = 0, peak = 0, drawn = 0;
};

Run runChild(const char* self, const char* side, int lines) {
  const std::string command = std::string(self) + " --side=" + side + " " + std::to_string(lines) + " 2>/dev/null";
  Run run;
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr || std::fscanf(child, "%lf %lf %lf", &run.before, &run.peak, &run.drawn) != 3) std::abort();
  pclose(child);
  return run;
}

void print(const char* name, const std::vector<Run>& runs) {
  std::vector<double> above, peaks;
  for (const Run& r : runs) {
    above.push_back(r.drawn - r.before);
    peaks.push_back(r.peak - r.before);
  }
  const vybench::Percentiles held = vybench::Summarise(above);
  const vybench::Percentiles peak = vybench::Summarise(peaks);
  std::printf("%s: before %.0f MB; peak +%.0f MB (p50), +%.0f MB (p99); drawn +%.0f MB (p50), +%.0f MB (p99)\n", name,
              runs.front().before, peak.p50, peak.p99, held.p50, held.p99);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::strncmp(argv[1], "--side=", 7) == 0)
    return runSide(std::strcmp(argv[1] + 7, "pane") == 0, argc > 2 ? std::atoi(argv[2]) : 300000);
  const int lines = argc > 1 ? std::atoi(argv[1]) : 300000;
  std::vector<Run> pane, bare;
  for (int i = 0; i < kRuns; ++i) {
    pane.push_back(runChild(argv[0], "pane", lines));
    bare.push_back(runChild(argv[0], "bare", lines));
  }
  std::printf("%d public lines at 10 000 a second, resident memory above the client before the burst, %d runs:\n",
              lines, kRuns);
  print("through the public view into the pane", pane);
  print("baseline: the lines kept in a bare list of 500", bare);
  double worst = 0;
  for (const Run& r : pane) worst = std::max(worst, r.drawn - r.before);
  std::printf("goal: drawn at most 50 MB above before: %s (worst +%.0f MB)\n", worst <= 50 ? "met" : "NOT met", worst);
  return 0;
}

#include "chat_burst_bench.moc"
