// The rig of view tests: the facade's agents on a recording signalling client, a user signed in
// through them, and the server's side played by the test.
//
// How to use it (one rig per test; each test case runs in a process of its own):
//
//   class MyViewTest : public ::testing::Test {
//    protected:
//     ViewRig rig_;                     // before the views: it makes the agents and signs in
//     FriendListView view_;             // made on the signed-in facade
//   };
//
//   - Requests: the views' requests reach rig_.korvo() (a RecordingKorvo) on the agent thread.
//     rig_.waitForRequest("GetBranchList") waits for one; rig_.requests<GetBranchListRequest_s>(
//     "GetBranchList") copies the fixed part of each; rig_.lastCseq(...) is the number to answer
//     with. Trailing lists are read during the call, through korvo().set_during_call.
//   - Answers and pushes: rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_...(...); })
//     calls the client's callback object on a thread standing for the signalling client's
//     callback thread, as the client would; everything after it (hubs, agents, views) is real.
//     Never emit by hand an agent or hub signal that an answer played here can cause.
//   - Waiting: a SignalRecorder (qt_test_support.h) on a view's signal waits for what must come;
//     rig_.settle() runs what has been queued so far on the agent, transcoding and database
//     threads and then on this thread, so that what must not come can be checked afterwards.
//   - The user: rig_.userId() (beyond 2^32 unless chosen), signed in with rig_.nickname(); the HTTP
//     stand-in rig_.http() serves the API (its user card is that user's) and rig_.home() holds
//     the user's XDG folders: the process's own home (testing/home/test_home.h), where the
//     client's settings are too.
//   - The agents: by default made with VyClient::initConnect; a library whose door makes them
//     (the login view) passes ViewRigOptions::startAgents instead.
//
// Threads: use the rig on the test's thread (the UI thread of the views).
#pragma once

#include "http_stand_in.h"
#include "korvo/IKorvoCommon.h"
#include "recording_korvo.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QObject;
class QThread;

// Writes the text as UTF-8 into a fixed text field of a signalling record, cut to fit and ended
// with a zero, as the server's side of a test fills a record it plays.
template <size_t N>
void put(char (&field)[N], const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::memset(field, 0, N);
  std::memcpy(field, bytes.constData(), std::min<size_t>(N - 1, static_cast<size_t>(bytes.size())));
}

// 2^32 + 1001: a user whose id is lost when cut to 32 bits.
constexpr quint64 kViewRigUser = (quint64(1) << 32) + 1001;

struct ViewRigOptions {
  quint64 userId = kViewRigUser;
  QString nickname = QStringLiteral("Alice");
  // Makes the facade's agents; empty: VyClient::instance()->initConnect().
  std::function<void()> startAgents;
};

class ViewRig {
 public:
  // otherCards: other users whose cards the HTTP stand-in serves, by id, beside the signed-in
  // user's; any other user's card is unknown (404).
  explicit ViewRig(ViewRigOptions options = ViewRigOptions(), QMap<quint64, QString> otherCards = {});
  ~ViewRig();
  ViewRig(const ViewRig&) = delete;
  ViewRig& operator=(const ViewRig&) = delete;

  RecordingKorvo& korvo() { return *korvo_; }
  devserver::HttpStandIn& http() { return http_; }
  quint64 userId() const { return options_.userId; }
  const QString& nickname() const { return options_.nickname; }
  QString home() const { return home_; }
  // Further members of a known user's card from now on, as JSON text with a leading ","
  // (R"(,"announcerLevel":"5")").
  void setCardMembers(quint64 userId, const QString& members);

  // Calls the client's callback object on a thread of its own and waits for the call to return.
  void play(const std::function<void(IKorvoCallBackNotify& server)>& serverSide);
  // Runs what is queued so far on the library's threads and then on this one, `rounds` times
  // (a delivery that queues another one needs a round for each hop).
  void settle(int rounds = 3);

  bool waitForRequest(const std::string& method, size_t count = 1);
  // Plays the server's answer to the count-th request of `method` once it was sent:
  // call(server, that request's sequence number). False when the request never came.
  template <typename Call>
  bool answer(const std::string& method, size_t count, Call call) {
    if (!waitForRequest(method, count)) return false;
    const int cseq = korvo_->Read([&](const std::vector<RecordedRequest>& calls) {
      size_t seen = 0;
      for (const RecordedRequest& request : calls)
        if (request.method == method && ++seen == count) return request.cseq;
      return 0;
    });
    play([&](IKorvoCallBackNotify& server) { call(server, cseq); });
    return true;
  }
  size_t count(const std::string& method) const { return korvo_->Count(method); }
  // The sequence number of the last request of `method`, or 0.
  int lastCseq(const std::string& method) const;
  // The fixed part of every request of `method`, in order.
  template <typename Record>
  std::vector<Record> requests(const std::string& method) const {
    return korvo_->Read([&](const std::vector<RecordedRequest>& calls) {
      std::vector<Record> out;
      for (const RecordedRequest& call : calls)
        if (call.method == method) out.push_back(call.As<Record>());
      return out;
    });
  }

 private:
  void signIn();
  // Posts a no-op to `thread` and runs this thread's events until it has come back.
  void roundTrip(QThread* thread);

  struct CardMembers {
    std::mutex mutex;
    QMap<quint64, QString> byUser;
  };

  ViewRigOptions options_;
  std::shared_ptr<CardMembers> cardMembers_ = std::make_shared<CardMembers>();
  const QString home_;
  devserver::HttpStandIn http_;
  RecordingKorvo* korvo_;   // the process's: the agents use it until the process ends
  QList<QObject*> probes_;  // one per library thread, for round trips
};
