// The room state views' tests, on the room views' rig (room_view_test.h): the room server's
// answers to the agent's requests played in order, the room entered through them, the
// microphone side's look played on its hub, and the room agent's request signals recorded as the
// views emit them.
#pragma once

#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "korvo/room_records.h"
#include "packed_value.h"
#include "room_view_test.h"

#include <QThread>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace room_state_test {

using namespace room_view_test;

// Every emission of one of the room agent's request signals, recorded on the emitting thread
// (the views emit them on this one), arguments copied.
template <typename... Args>
class Requests {
 public:
  using Call = std::tuple<std::decay_t<Args>...>;

  template <typename Result>
  Requests(RoomAgent* agent, Result (RoomAgent::*signal)(Args...)) {
    QObject::connect(
        agent, signal, &context_, [this](Args... args) { calls_.emplace_back(args...); }, Qt::DirectConnection);
  }

  std::size_t count() const { return calls_.size(); }
  const Call& at(std::size_t i) const { return calls_.at(i); }
  const Call& last() const { return calls_.back(); }

 private:
  QObject context_;
  std::vector<Call> calls_;
};

template <typename Result, typename... Args>
Requests(RoomAgent*, Result (RoomAgent::*)(Args...)) -> Requests<Args...>;

class RoomStateTest : public RoomViewTest {
 protected:
  // The server's answer to the count-th request of `method`, once it was sent.
  template <typename Call>
  void answer(const std::string& method, std::size_t count, Call call) {
    ASSERT_TRUE(rig_.answer(method, count, call)) << method;
  }
  template <typename Call>
  void answerNext(const std::string& method, Call call) {
    answer(method, ++answered_[method], call);
  }

  // Asks to enter and lets the server answer the black list (empty) and the enter request with
  // `status`; the answers' signals are left queued for the test to run.
  void enterAnswered(quint64 channel, const char* status = "200") {
    emit room()->enterChannel(channel);
    answerNext("GetChannelBlackList", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelBlackListResponse_s none{};
      none.channel_id = channel;
      server.OnGetChannelBlackList(none, cseq, 0, "200");
    });
    answerNext("EnterChannel", [&](IKorvoCallBackNotify& server, int cseq) {
      EnterChannelResponse_s entered{};
      entered.channel_id = channel;
      entered.uid = rig_.userId();
      server.OnEnterChannel(entered, cseq, QByteArray(status) == "200" ? 0 : -1, status);
    });
  }

  // The server's answer to the next request for channel information: the room's record with its
  // short id and name, and further top-level members of the document (each with its leading ",").
  void answerChannelInformation(quint64 channel, qint64 shortId, const QString& name,
                                const QByteArray& members = QByteArray()) {
    const QByteArray document = R"({"ChannelInfo":{"ChannelId":")" + QByteArray::number(channel) +
                                R"(","ChannelName":")" + name.toUtf8() + R"("})" + members + "}";
    answerNext("GetChannelInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelInfoResponse_s answer{};
      answer.channel_id = channel;
      answer.short_id = static_cast<uint64_t>(shortId);
      answer.channel_set_msg = document.constData();
      answer.channel_set_msg_len = static_cast<uint32_t>(document.size());
      server.OnGetChannelInfo(answer, cseq, 0, "200");
    });
  }

  // Waits, without running this thread's events, until the room agent has made `channel` the
  // current one: what it emitted for the channel before stays queued here.
  void awaitCurrentChannel(quint64 channel) {
    for (int i = 0; i < 2000 && currentChannel() != channel; ++i) QThread::msleep(5);
    ASSERT_EQ(currentChannel(), channel);
  }

  quint64 currentChannel() {
    CHANNEL_INFO current;
    room()->getCurrentChannelInfo(current);
    return current.channelId;
  }

  // The microphone side, as the microphone-mode agent tells the room agent.
  RoomMicModeSigSender* micSide() const { return RoomMicModeSigSender::instance(); }

  std::map<std::string, std::size_t> answered_;
};

}  // namespace room_state_test
