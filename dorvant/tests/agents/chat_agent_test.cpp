// The one-to-one chat agent on a recording signalling client and a hub of its own, with the
// HTTP stand-in as file server and the real transcoder: uploads, downloads and conversions
// really happen, the server's answers are emitted by the test.
#include "dorvant/agents/chat_agent.h"
#include "agent_thread_mgr.h"
#include "api_at_stand_in.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "file_agent_checks.h"
#include "gearbin/file_path_mgr.h"
#include "http_stand_in.h"
#include "im_record_conversions.h"
#include "korvo_common_holder.h"
#include "pending_request_cache.h"
#include "qt_test_support.h"
#include "received_message_key.h"
#include "received_message_tally.h"
#include "recording_korvo.h"
#include "voice_test_files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>

namespace {

constexpr quint64 kMe = 4294967301ull;
constexpr quint64 kFriend = 4294967302ull;

class ChatAgentTest : public ::testing::Test {
 protected:
  ChatAgentTest() {
    EXPECT_GT(http_.start(), 0);
    serveApiFrom(http_);
    FilePathMgr::instance()->initFileSys(kMe, home_.path() + "/root");
  }
  ~ChatAgentTest() override {
    delete agent_;
    AgentThreadMgr::getDbThread()->quit();
    AgentThreadMgr::getDbThread()->wait();
  }

  Vy_SendMsgRequest request(int kind, const QString& content, int duration = -1) {
    Vy_SendMsgRequest r;
    r.fromUserId = kMe;
    r.toUserId = kFriend;
    r.mtsIp = "10.0.0.9";
    r.mtsPort = 7100;
    r.msgType = kind;
    r.content = content;
    r.duration = duration;
    return r;
  }
  Vy_RecvMsgData received(quint64 from, int kind, const QString& content) {
    Vy_RecvMsgData m;
    m.fromUserId = from;
    m.toUserId = kMe;
    m.msgType = kind;
    m.content = content;
    m.time = timeAgo(3600);
    return m;
  }
  // A message time `seconds` before now, as the agent writes it: the pages span the last 60 days.
  static QString timeAgo(qint64 seconds) {
    return QDateTime::currentDateTime().addSecs(-seconds).toString("yyyy-MM-dd hh:mm:ss");
  }
  // Asks the friend's history and answers with one page of his `messages`.
  void answerPage(const QList<Vy_RecvMsgData>& messages) {
    Vy_HistoryMessageCountResponse counts;
    counts.toUserId = kMe;
    counts.counts = {HistoryCountItem{kFriend, static_cast<int>(messages.size())}};
    emit agent_->getHistoryMsgCount(Vy_HistoryMessageCountRequest{kMe, {kFriend}});
    emit hub_.sig_GetHistoryMessageCountResponse(lastCseq("HistoryMessageCountInfo"), counts);
    Vy_HistoryMessageResponse page;
    page.messages = messages;
    emit hub_.sig_GetHistoryMessageResponse(lastCseq("HistoryMessageFromUser"), page);
  }
  QStringList announced(size_t from = 0) {
    QStringList names;
    for (size_t i = from; i < got_.count(); ++i) names << QFileInfo(std::get<0>(got_.at(i)).content).fileName();
    return names;
  }
  QString local(const QString& name, const QByteArray& bytes) {
    const QString path = home_.path() + "/" + name;
    voicetest::writeFile(path, bytes);
    return path;
  }
  std::vector<UplinkMessageRequest_s> sends() {
    return korvo_.Read([](const std::vector<RecordedRequest>& calls) {
      std::vector<UplinkMessageRequest_s> out;
      for (const auto& call : calls)
        if (call.method == "UplinkMessage") out.push_back(call.As<UplinkMessageRequest_s>());
      return out;
    });
  }
  int lastCseq(const std::string& method) {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->method == method) return call->cseq;
      return 0;
    });
  }
  size_t downloads() { return requestsWith(http_, "/file/download/"); }

  QGuiApplication* const app_ = testApp();
  QTemporaryDir home_;
  devserver::HttpStandIn http_;
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  ChatSigSender hub_;
  ChatAgent* agent_ = new ChatAgent(holder_, hub_, QThread::currentThread());
  SignalRecorder<Vy_ChatResult, Vy_SendMsgRequest> results_{agent_, &ChatAgent::sig_onSendChatMessage};
  SignalRecorder<Vy_RecvMsgData> got_{agent_, &ChatAgent::sig_recvMessage};
  SignalRecorder<Vy_RecvMsgData, QString> errors_{agent_, &ChatAgent::sig_recvMessageError};
};

TEST_F(ChatAgentTest, TextGoesOnTheWireWholeAndItsAnswerCarriesTheRequest) {
  const QString text = QString::fromUtf8("{\"font\":1}你好[微笑]");
  emit agent_->sendText(request(TextMessage, text));
  ASSERT_EQ(sends().size(), 1u);
  const UplinkMessageRequest_s wire = sends()[0];
  EXPECT_EQ(wire.from_user_id, kMe);
  EXPECT_EQ(wire.to_user_id, kFriend);
  EXPECT_EQ(wire.is_online, 1u);
  EXPECT_STREQ(wire.mts_ip, "10.0.0.9");
  EXPECT_EQ(wire.mts_port, 7100u);
  EXPECT_EQ(QByteArray(wire.message, static_cast<int>(wire.message_length)), text.toUtf8());

  // A room private message's entry under another number stays for the room chat agent.
  PendingRequestCache::instance()->insert(5000, QVariant::fromValue(request(RoomPrivateMessage, "room")));
  emit hub_.sig_onSendChatMessage(5000, Vy_ChatResult());
  Vy_ChatResult answer;
  answer.code = 0;
  answer.msg = "ok";
  emit hub_.sig_onSendChatMessage(lastCseq("UplinkMessage"), answer);
  ASSERT_TRUE(results_.waitFor());
  EXPECT_EQ(std::get<0>(results_.last()).msg, "ok");
  EXPECT_EQ(std::get<1>(results_.last()).content, text);
  QVariant kept;
  PendingRequestCache::instance()->take(5000, &kept);
  EXPECT_EQ(kept.value<Vy_SendMsgRequest>().msgType, RoomPrivateMessage);
  QCoreApplication::processEvents();
  EXPECT_EQ(results_.count(), 1u);
}

TEST_F(ChatAgentTest, OversizedTextsAreRefusedAndSwallowedSendsTimeOutOnce) {
  emit agent_->sendText(request(TextMessage, QString(8191, 'a')));
  emit agent_->sendText(request(TextMessage, QString(8192, 'a')));
  Vy_SendMsgRequest longAddress = request(TextMessage, "hi");
  longAddress.mtsIp = QString(32, '1');
  emit agent_->sendText(longAddress);
  ASSERT_EQ(sends().size(), 1u);
  ASSERT_TRUE(results_.waitFor(2));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(std::get<0>(results_.at(i)).code, kRequestRefused);
    EXPECT_EQ(std::get<0>(results_.at(i)).spareCode, kSpareTextTooLong);
  }
  EXPECT_EQ(std::get<1>(results_.at(0)).content.size(), 8192);

  const int cseq = lastCseq("UplinkMessage");
  emit hub_.sig_requestFailed(0, cseq, kRequestTimedOut);
  emit hub_.sig_requestFailed(0, cseq, kRequestTimedOut);
  emit hub_.sig_onSendChatMessage(cseq, Vy_ChatResult());  // too late
  ASSERT_TRUE(results_.waitFor(3));
  EXPECT_EQ(std::get<0>(results_.at(2)).code, kRequestTimedOut);
  QCoreApplication::processEvents();
  EXPECT_EQ(results_.count(), 3u);
}

// The result names the user's own copy, made owner-only in the chat picture folder: the history
// keeps it when the original goes.
TEST_F(ChatAgentTest, PictureIsUploadedThenSentAndItsResultCarriesTheKeptCopy) {
  const QByteArray bytes("\x89PNG picture bytes", 18);
  const QString path = local("shot.png", bytes);
  emit agent_->sendPicture(request(PictureMessage, path));
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("UplinkMessage") == 1; }));
  const UplinkMessageRequest_s wire = sends()[0];
  const QString netName = QString::fromUtf8(wire.message, static_cast<int>(wire.message_length));
  EXPECT_EQ(http_.file(netName.toStdString()), bytes.toStdString());
  emit hub_.sig_onSendChatMessage(lastCseq("UplinkMessage"), Vy_ChatResult());
  ASSERT_TRUE(results_.waitFor());
  const QString kept = std::get<1>(results_.last()).content;
  EXPECT_EQ(kept, QDir(FilePathMgr::instance()->getUserChatPicPath()).filePath(netName));
  EXPECT_EQ(voicetest::readFile(kept), bytes);
  EXPECT_TRUE(ownerOnly(kept));
  EXPECT_EQ(std::get<0>(results_.last()).spareCode, 0);
}

// A failed upload, or a message the signalling client cannot send, is a failed send: the view
// learns why, the picture or recording stays and the AMR file made of a recording goes.
TEST_F(ChatAgentTest, FailedUploadsSendNothing) {
  const QString picture = local("shot.png", "png");
  const QString recording = local("rec.wav", voicetest::wavFile({}, voicetest::sine(8000, 2)));
  struct Case {
    devserver::Failure failure;
    std::optional<std::string> name;
    bool refusing;  // the signalling client cannot send
    int code;
    int spareCode;
  };
  const Case cases[] = {{devserver::Failure::ServerError, std::nullopt, false, 0, kSpareSendFailed},
                        {devserver::Failure::None, std::string(), false, 0, kSpareSendFailed},
                        {devserver::Failure::None, std::string("../x"), false, 0, kSpareSendFailed},
                        {devserver::Failure::None, std::string(".hidden"), false, 0, kSpareSendFailed},
                        {devserver::Failure::None, std::nullopt, true, kRequestNotSent, 0}};
  size_t n = 0;
  for (const Case& c : cases) {
    http_.setFailure(devserver::Route::Upload, c.failure);
    http_.setUploadName(c.name);
    korvo_.set_refusing(c.refusing);
    for (const auto& [kind, path] :
         {std::pair{int(PictureMessage), picture}, std::pair{int(VoiceMessage), recording}}) {
      SCOPED_TRACE(kind);
      if (kind == VoiceMessage)
        emit agent_->sendSound(request(kind, path, 1000));
      else
        emit agent_->sendPicture(request(kind, path));
      ASSERT_TRUE(results_.waitFor(++n));
      EXPECT_EQ(std::get<0>(results_.last()).code, c.code);
      EXPECT_EQ(std::get<0>(results_.last()).spareCode, c.spareCode);
      EXPECT_FALSE(std::get<0>(results_.last()).spareMsg.isEmpty());
      EXPECT_EQ(std::get<1>(results_.last()).content, path);
      EXPECT_TRUE(QFile::exists(path));
      EXPECT_FALSE(QFile::exists(recording + ".amr"));
    }
  }
  EXPECT_EQ(sends().size(), 2u);  // the refused picture and recording
}

TEST_F(ChatAgentTest, VoiceIsEncodedUploadedAndSentAsDurationAndName) {
  const QString wav = local("rec.wav", voicetest::wavFile({}, voicetest::sine(8000, 2)));
  emit agent_->sendSound(request(VoiceMessage, wav, 1000));
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("UplinkMessage") == 1; }));
  const UplinkMessageRequest_s wire = sends()[0];
  const QString content = QString::fromUtf8(wire.message, static_cast<int>(wire.message_length));
  ASSERT_TRUE(content.startsWith("1000;")) << content.toStdString();
  const auto stored = http_.file(content.mid(5).toStdString());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), 6u + 50u * 32u);  // one second of AMR at 12.2 kbit/s
  emit hub_.sig_onSendChatMessage(lastCseq("UplinkMessage"), Vy_ChatResult());
  ASSERT_TRUE(results_.waitFor());
  EXPECT_EQ(std::get<1>(results_.last()).content, wav);
  EXPECT_EQ(std::get<1>(results_.last()).duration, 1000);
  EXPECT_EQ(voicetest::readFile(wav + ".amr").toStdString(), *stored);  // kept beside a sent recording
  EXPECT_TRUE(ownerOnly(wav + ".amr"));

  // Sent again, refused by the server, then with no answer: the AMR file goes each time.
  Vy_ChatResult refused;
  refused.code = 3;
  const std::function<void(int)> endings[] = {
      [&](int cseq) { emit hub_.sig_onSendChatMessage(cseq, refused); },
      [&](int cseq) { emit hub_.sig_requestFailed(0, cseq, kRequestTimedOut); }};
  size_t n = 1;
  for (const auto& end : endings) {
    emit agent_->sendSound(request(VoiceMessage, wav, 1000));
    ASSERT_TRUE(waitUntil([&] { return korvo_.Count("UplinkMessage") == n + 1; }));
    ASSERT_TRUE(QFile::exists(wav + ".amr"));
    end(lastCseq("UplinkMessage"));
    ASSERT_TRUE(results_.waitFor(++n));
    EXPECT_NE(std::get<0>(results_.last()).code, 0);
    EXPECT_EQ(std::get<1>(results_.last()).content, wav);
    EXPECT_TRUE(QFile::exists(wav));
    EXPECT_FALSE(QFile::exists(wav + ".amr"));
  }

  // A recording that is not WAV fails the send, and an AMR file it did not make stays.
  const QString notWav = local("rec2.wav", "this is no recording");
  local("rec2.wav.amr", "the user's own file");
  emit agent_->sendSound(request(VoiceMessage, notWav, 300));
  ASSERT_TRUE(results_.waitFor(++n));
  EXPECT_EQ(std::get<0>(results_.last()).spareCode, kSpareSendFailed);
  EXPECT_EQ(std::get<1>(results_.last()).content, notWav);
  EXPECT_EQ(voicetest::readFile(notWav + ".amr"), "the user's own file");
  EXPECT_EQ(sends().size(), 3u);
}

TEST_F(ChatAgentTest, ReceivedPicturesAndVoicesLandWithTheirOwnPaths) {
  http_.putFile("a.png", "picture A");
  http_.putFile("b.png", "picture B");
  QList<unsigned char> frames;
  for (int i = 0; i < 10; ++i) frames.append(voicetest::frameHeader(7));
  const QByteArray amr = voicetest::amrFile(frames);
  http_.putFile("v1.amr", amr.toStdString());
  http_.putFile("v2.amr", amr.toStdString());
  emit hub_.sig_RecvMsg_RecvMessage(received(11, TextMessage, "hello"));
  emit hub_.sig_RecvMsg_RecvMessage(received(12, PictureMessage, "a.png"));
  emit hub_.sig_RecvMsg_RecvMessage(received(4294967309ull, PictureMessage, "b.png"));
  emit hub_.sig_RecvMsg_RecvMessage(received(13, VoiceMessage, "7;v1.amr"));
  emit hub_.sig_RecvMsg_RecvMessage(received(13, VoiceMessage, "9;v2.amr"));
  emit hub_.sig_RecvMsg_RecvMessage(received(14, RoomPrivateMessage, "room"));
  ASSERT_TRUE(got_.waitFor(5));
  std::map<QString, Vy_RecvMsgData> byContent;
  for (size_t i = 0; i < got_.count(); ++i) {
    const Vy_RecvMsgData m = std::get<0>(got_.at(i));
    byContent[QFileInfo(m.content).fileName()] = m;
  }
  EXPECT_EQ(byContent["hello"].fromUserId, 11u);
  EXPECT_EQ(voicetest::readFile(byContent["a.png"].content), "picture A");
  EXPECT_EQ(byContent["a.png"].fromUserId, 12u);
  EXPECT_EQ(voicetest::readFile(byContent["b.png"].content), "picture B");
  EXPECT_EQ(byContent["b.png"].fromUserId, 4294967309ull);
  EXPECT_TRUE(byContent["b.png"].content.startsWith(FilePathMgr::instance()->getUserChatPicPath()));
  EXPECT_EQ(byContent["v1.amr.wav"].duration, 7);
  EXPECT_EQ(byContent["v2.amr.wav"].duration, 9);
  EXPECT_EQ(voicetest::readFile(byContent["v2.amr.wav"].content).size(), 48 + 320 * 10);
  EXPECT_TRUE(byContent["v1.amr.wav"].content.startsWith(FilePathMgr::instance()->getUserChatAudioPath()));
  // Every file written for the user is hers alone: the pictures, the voices and their AMR files.
  for (const QString name : {"a.png", "b.png", "v1.amr.wav", "v2.amr.wav"}) {
    EXPECT_TRUE(ownerOnly(byContent[name].content)) << name.toStdString();
    if (name.endsWith(".wav")) {
      EXPECT_TRUE(ownerOnly(byContent[name].content.chopped(4))) << name.toStdString();
    }
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(got_.count(), 5u);
  EXPECT_EQ(errors_.count(), 0u);
}

// Names that are not one safe file name fetch nothing and write nothing; a missing file and a
// file that is not AMR end in one error each.
TEST_F(ChatAgentTest, BadNamesAndBadFilesEndInOneErrorEach) {
  http_.putFile("junk.amr", "not amr at all");
  const std::pair<int, QString> bad[] = {{PictureMessage, "../x"}, {PictureMessage, "a/b"}, {PictureMessage, ""},
                                         {PictureMessage, ".x"},   {VoiceMessage, "7;"},    {VoiceMessage, "7;../x"},
                                         {VoiceMessage, "7"}};
  for (const auto& [kind, content] : bad) emit hub_.sig_RecvMsg_RecvMessage(received(15, kind, content));
  ASSERT_TRUE(errors_.waitFor(std::size(bad)));
  EXPECT_EQ(downloads(), 0u);

  emit hub_.sig_RecvMsg_RecvMessage(received(16, PictureMessage, "missing.png"));
  emit hub_.sig_RecvMsg_RecvMessage(received(16, VoiceMessage, "3;junk.amr"));
  ASSERT_TRUE(errors_.waitFor(std::size(bad) + 2));
  QStringList texts;
  for (size_t i = std::size(bad); i < errors_.count(); ++i) texts << std::get<1>(errors_.at(i));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("下载图片异常！")));
  EXPECT_EQ(got_.count(), 0u);
  EXPECT_EQ(filesOutside(home_.path(), "/chat/"), QStringList());
}

TEST_F(ChatAgentTest, ServerHistorySpansSixtyDaysAndItsPagesGoTheReceiveRoad) {
  Vy_HistoryMessageCountRequest ask;
  ask.toUserId = kMe;
  ask.fromUserIds = {kFriend, 5};
  const qint64 before = QDateTime::currentSecsSinceEpoch();
  emit agent_->getHistoryMsgCount(ask);
  const qint64 after = QDateTime::currentSecsSinceEpoch();
  const auto count = korvo_.Read(
      [](const std::vector<RecordedRequest>& calls) { return calls.back().As<HistoryMessageCountInfoRequest_s>(); });
  EXPECT_EQ(count.to_user_id, kMe);
  EXPECT_EQ(count.time_length, 5184000u);
  EXPECT_GE(count.begin_time, before - 5184000);
  EXPECT_LE(count.begin_time, after - 5184000);
  EXPECT_EQ(count.from_user_count, 2u);

  Vy_HistoryMessageCountResponse counts;
  counts.toUserId = kMe;
  counts.beginTime = 100;
  counts.timeLength = 5184000;
  counts.counts = {HistoryCountItem{kFriend, 3}, HistoryCountItem{5, 0}};
  emit hub_.sig_GetHistoryMessageCountResponse(lastCseq("HistoryMessageCountInfo"), counts);
  ASSERT_EQ(korvo_.Count("HistoryMessageFromUser"), 2u);
  const auto page = korvo_.Read([](const std::vector<RecordedRequest>& calls) {
    return calls[calls.size() - 2].As<HistoryMessageFromUserRequest_s>();
  });
  EXPECT_EQ(page.from_user_id, kFriend);
  EXPECT_EQ(page.to_user_id, kMe);
  EXPECT_EQ(page.message_count, 3u);
  EXPECT_EQ(page.begin_time, 100u);

  // The page answer has no callback in the signalling client yet: the hub stands in for it. A
  // page holds the messages of the friend it was asked for.
  const int friendsPage =
      korvo_.Read([](const std::vector<RecordedRequest>& calls) { return calls[calls.size() - 2].cseq; });
  Vy_HistoryMessageResponse messages;
  messages.messages = {received(kFriend, TextMessage, "while you were away"), received(5, TextMessage, "not his")};
  emit hub_.sig_GetHistoryMessageResponse(friendsPage, messages);
  ASSERT_TRUE(got_.waitFor());
  EXPECT_EQ(std::get<0>(got_.last()).content, "while you were away");
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(got_.count(), 1u);
}

// The server sends a friend's last 60 days at every sign-in: what the history holds already
// (stored by an earlier process, or taken in by this one) is not announced again, and the rest
// comes out oldest first, a text after the picture before it.
TEST_F(ChatAgentTest, AHistoryPageAnnouncesOnlyWhatTheHistoryLacksOldestFirst) {
  http_.putFile("old.png", "old picture");
  http_.putFile("new.png", "new picture");
  const QString earlier = timeAgo(7200);
  const QString later = timeAgo(3600);
  const QString latest = timeAgo(3599);
  const auto at = [&](int kind, const QString& content, const QString& time) {
    Vy_RecvMsgData m = received(kFriend, kind, content);
    m.time = time;
    return m;
  };
  const QDateTime stored = QDateTime::fromString(earlier, "yyyy-MM-dd hh:mm:ss");
  emit agent_->addMessageToDatabase(kFriend, "f", false, TextMessage, "ok", stored);
  emit agent_->addMessageToDatabase(kFriend, "f", false, PictureMessage,
                                    FilePathMgr::instance()->getUserChatPicPath() + "/old.png", stored);
  emit agent_->addMessageToDatabase(kFriend, "f", true, TextMessage, "sent by me", stored);
  emit hub_.sig_RecvMsg_RecvMessage(at(TextMessage, "live", timeAgo(5400)));
  ASSERT_TRUE(got_.waitFor(1));

  answerPage({at(TextMessage, "after the picture", latest), at(PictureMessage, "new.png", later),
              at(TextMessage, "ok", earlier), at(TextMessage, "ok", earlier),  // sent twice in one second
              at(PictureMessage, "old.png", earlier), at(TextMessage, "live", timeAgo(5400)),
              at(TextMessage, "sent by me", earlier)});
  ASSERT_TRUE(got_.waitFor(5));
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(announced(1), (QStringList{"ok", "sent by me", "new.png", "after the picture"}));
  EXPECT_EQ(downloads(), 1u);
  EXPECT_EQ(errors_.count(), 0u);
}

// The service pushes a message as it comes and lists it in the pages of the sign-in too: a push
// of what a page read before listed is not announced again, unless it is one more of that second
// and text than the page listed.
TEST_F(ChatAgentTest, APushOfWhatAPageListedIsNotAnnouncedAgain) {
  const QString time = timeAgo(60);
  const auto at = [&](const QString& text) {
    Vy_RecvMsgData m = received(kFriend, TextMessage, text);
    m.time = time;
    return m;
  };
  answerPage({at("hi"), at("twice"), at("twice")});
  ASSERT_TRUE(got_.waitFor(3));
  for (const char* text : {"hi", "twice", "twice", "twice", "new"}) emit hub_.sig_RecvMsg_RecvMessage(at(text));
  ASSERT_TRUE(got_.waitFor(5));
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(announced(), (QStringList{"hi", "twice", "twice", "twice", "new"}));
}

// A message is never lost for its time: a wall time the clocks skipped reads an hour on, and one
// that reads as no time at all is announced under the time it arrived, pushed or listed.
TEST_F(ChatAgentTest, AMessageIsAnnouncedWhateverItsTimeText) {
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  const struct {
    const char* time;
    const char* reads;  // null: when it arrived
  } cases[] = {
      {"2026-03-29 02:30:00", "2026-03-29 03:30:00"},
      {"", nullptr},
      {"yesterday", nullptr},
      {"2026-13-01 10:00:00", nullptr},
      {"2026-12-17T10:00:00", nullptr},
      {"202v-03-29 02:30:00", nullptr},
  };
  for (const auto& c : cases) {
    Vy_RecvMsgData pushed = received(kFriend, TextMessage, QStringLiteral("at ") + c.time);
    pushed.time = c.time;
    emit hub_.sig_RecvMsg_RecvMessage(pushed);
  }
  Vy_RecvMsgData listed = received(kFriend, TextMessage, "listed");
  listed.time = "2026-12-17 25:00:00";
  answerPage({listed});
  ASSERT_TRUE(got_.waitFor(std::size(cases) + 1));
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_EQ(errors_.count(), 0u);
  for (size_t i = 0; i < got_.count(); ++i) {
    const Vy_RecvMsgData& message = std::get<0>(got_.at(i));
    const char* reads = i < std::size(cases) ? cases[i].reads : nullptr;
    if (reads != nullptr) {
      EXPECT_EQ(message.time, reads);
      continue;
    }
    const QDateTime read = QDateTime::fromString(message.time, "yyyy-MM-dd hh:mm:ss");
    EXPECT_TRUE(read >= before && read <= after)
        << message.content.toStdString() << " at " << message.time.toStdString();
  }
}

// The service's seconds order a page: in the hour the clocks go back the time texts do not (the
// second 02:10 sorts before the first 02:50), and the stored history holds its times as texts.
TEST_F(ChatAgentTest, APageInTheHourTheClocksGoBackComesOutInTheOrderItWasSent) {
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const uint32_t firstFifty = 1792889400;  // 2026-10-25 00:50 UTC, 02:50 summer time
  const uint32_t secondTen = 1792890600;   // 01:10 UTC, 02:10 winter time
  const uint32_t secondTwenty = 1792891200;
  const auto wire = [&](uint32_t sentAt, const QByteArray& text) {
    ChatMessage_s record{};
    record.from_user_id = kFriend;
    record.to_user_id = kMe;
    record.message_pts = sentAt;
    record.message_type = TextMessage;
    std::memcpy(record.message, text.constData(), static_cast<size_t>(text.size()));
    record.message_len = static_cast<uint32_t>(text.size());
    return im_records::receivedMessage(record);
  };
  emit agent_->addMessageToDatabase(kFriend, "f", false, TextMessage, "stored",
                                    QDateTime::fromSecsSinceEpoch(secondTen));
  answerPage({wire(secondTwenty, "second 02:20"), wire(secondTen, "stored"), wire(firstFifty, "first 02:50")});
  ASSERT_TRUE(got_.waitFor(2));
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(announced(), (QStringList{"first 02:50", "second 02:20"}));
}

// What the check keeps of the messages a process received is what a later page can still list:
// a message older than the span is forgotten, a newer one stays known.
TEST(ReceivedMessageTallyTest, KeepsOnlyWhatALaterPageCanList) {
  ReceivedMessageTally tally;
  const qint64 now = 1800000000;
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(tally.takePush({QByteArray::number(i), now - 100000 + i * 100}));
  EXPECT_EQ(tally.takePage({{"0", now - 100000}, {"999", now - 100}, {"page", now - 50}}, {}),
            (QList<bool>{false, false, true}));
  EXPECT_EQ(tally.size(), 1001);
  tally.forgetBefore(now - 50000);
  EXPECT_EQ(tally.size(), 501);
  // Forgotten, it is new again; kept, it is not.
  EXPECT_EQ(tally.takePage({{"0", now - 100000}, {"999", now - 100}, {"page", now - 50}}, {}),
            (QList<bool>{true, false, false}));
  tally.forgetBefore(now);
  EXPECT_EQ(tally.size(), 0);
  EXPECT_TRUE(tally.takePush({"page", now - 50}));
}

// The tally keeps a message's key for 60 days: a digest of what tells it apart, whatever it carries.
TEST(ReceivedMessageKeyTest, AKeyIsADigestOfWhatTellsTheMessageApart) {
  Vy_RecvMsgData message;
  message.fromUserId = kFriend;
  message.msgType = TextMessage;
  message.time = "2026-12-17 10:00:00";
  message.content = QString(8000, QLatin1Char('x'));
  const auto key = ReceivedMessageKey::ofDelivered(message);
  EXPECT_LE(key.size(), 32);
  Vy_RecvMsgData other = message;
  other.content[7999] = QLatin1Char('y');
  EXPECT_NE(ReceivedMessageKey::ofDelivered(other), key);
  MessageInfo row;
  row.type = TextMessage;
  row.content = message.content;
  row.thenTime = QDateTime::fromString(message.time, "yyyy-MM-dd hh:mm:ss");
  EXPECT_EQ(ReceivedMessageKey::ofStored(kFriend, row), key);
}

TEST_F(ChatAgentTest, LocalHistoryKeepsFriendsWithTheSameLow32BitsApart) {
  SignalRecorder counted(agent_, &ChatAgent::sig_onGetDBMessageCount);
  SignalRecorder pages(agent_, &ChatAgent::sig_onGetMsgList);
  const QDateTime when = QDateTime::fromSecsSinceEpoch(1765000000);
  emit agent_->addMessageToDatabase(5, "five", true, TextMessage, "to five", when);
  emit agent_->addMessageToDatabase(4294967301ull, "big", false, TextMessage, "from big", when);
  emit agent_->addMessageToDatabase(4294967301ull, "big", true, TextMessage, "to big", when);
  emit agent_->getDBMessageCount(5);
  emit agent_->getDBMessageCount(4294967301ull);
  emit agent_->getDBMessages(4294967301ull, 1, 10);
  ASSERT_TRUE(counted.waitFor(2));
  ASSERT_TRUE(pages.waitFor());
  EXPECT_EQ(counted.at(0), std::make_tuple(1, quint64(5)));
  EXPECT_EQ(counted.at(1), std::make_tuple(2, quint64(4294967301ull)));
  const QList<MessageInfo> page = std::get<0>(pages.last());
  ASSERT_EQ(page.size(), 2);
  for (const MessageInfo& m : page) EXPECT_EQ(m.friendID, 4294967301ull);
}

}  // namespace
