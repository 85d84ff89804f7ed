// Group pictures and voice messages both ways, and the head picture, on a recording signalling
// client and hubs of their own, with the HTTP stand-in as file server and the real transcoder:
// uploads, downloads and conversions really happen; the server's answers come from the test.
#include "agent_thread_mgr.h"
#include "api_at_stand_in.h"
#include "dorvant/records/im_records.h"
#include "file_agent_checks.h"
#include "gearbin/file_path_mgr.h"
#include "group_agent_on_fakes.h"
#include "http_stand_in.h"
#include "packed_value.h"
#include "voice_test_files.h"
#include "webmule/http_res_sender.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Drives the group chat agent as the views and the signalling client would, and checks what it
// reports. A send is emitted on agent_, uploads its file to http_ and leaves as an
// UplinkGroupMessage on korvo_; the test then emits the server's answer on answers_ with the
// recorded cseq, and the outcome appears on results_. For a received message push() emits on
// answers_, the agent fetches the file from http_ and notifies on results_. The work is
// asynchronous, so tests wait on the recorders first and call settle() before checking that
// nothing more came.
constexpr quint64 kMe = 4294967297ull;
constexpr quint64 kGroup = 4294967301ull;  // 2^32 + 5: the low half alone names another group

class GroupFilesTest : public ::testing::Test, protected GroupAgentOnFakes {
 protected:
  // The base and the members are built before this body runs, so the server is up and the API
  // points at it before a test emits its first request. The file root lies inside home_, which
  // gives each test group folders of its own.
  GroupFilesTest() {
    EXPECT_GT(http_.start(), 0);
    serveApiFrom(http_);
    FilePathMgr::instance()->initFileSys(kMe, home_.path() + "/root");
  }
  // The members still exist while this body runs, so the agent ends before its server and folders
  // do. quit() only asks the database thread to leave its event loop; wait() blocks until it has,
  // before home_ deletes the directory.
  ~GroupFilesTest() override {
    agent_.reset();
    AgentThreadMgr::getDbThread()->quit();
    AgentThreadMgr::getDbThread()->wait();
  }

  QString local(const QString& name, const QByteArray& bytes) {
    const QString path = home_.path() + "/" + name;
    voicetest::writeFile(path, bytes);
    return path;
  }
  static QByteArray png(Qt::GlobalColor color) { return pngOf(4, 3, color); }
  // Has to give the same bytes on each call: the voice test compares a moved recording with a
  // freshly made one.
  static QByteArray oneSecondWav() { return voicetest::wavFile({}, voicetest::sine(8000, 2)); }

  // One recorded send. An answer is matched to it by cseq, so tests emit answers with this number
  // rather than assume one.
  struct Sent {
    int cseq;
    UplinkGroupMessageRequest_s record;
    // Reads exactly message_length bytes, so the text does not depend on a terminating zero in the
    // record.
    QString content() const { return QString::fromUtf8(record.message, static_cast<int>(record.message_length)); }
  };
  // Copies the group sends out of the recording in call order, so that a test can keep using them
  // after the Read callback has returned. Calls of other methods are skipped.
  std::vector<Sent> sends() {
    return korvo_.Read([](const std::vector<RecordedRequest>& calls) {
      std::vector<Sent> out;
      for (const auto& call : calls)
        if (call.method == "UplinkGroupMessage") out.push_back({call.cseq, call.As<UplinkGroupMessageRequest_s>()});
      return out;
    });
  }
  // Plays the server's side of a received message. Kind 1 is a picture, with content
  // "header{...}name" or just the name, and kind 2 a voice, with content "duration;name". The
  // length is counted in bytes of the content.
  void push(uint32_t kind, const QByteArray& content, quint64 sender = 9) {
    RecvGroupMsgRequest_t message;
    message.group_id = kGroup;
    message.from_user_id = sender;
    message.message_type = kind;
    message.message_pts = 1700000000;
    message.message = content;
    message.message_len = static_cast<uint32_t>(content.size());
    emit answers_.sig_onNotifyRecvGroupMsg(message);
  }
  size_t count(const std::string& part) { return requestsWith(http_, part); }
  // The condition never holds, so this waits out its whole limit. It gives a surplus signal time
  // to arrive; without it a check that a count stayed the same could pass too early.
  static void settle() {
    waitUntil([] { return false; }, 200);
  }

  // Declared first and therefore destroyed last of these members, so the directory outlasts the
  // server and the recorders.
  QTemporaryDir home_;
  devserver::HttpStandIn http_;
  // The template arguments are spelled out because C++ does not deduce them for data members; the
  // recorders local to a test leave them out.
  SignalRecorder<GroupPictureMessageResponse> pictureResults_{&results_,
                                                              &GroupChatSigSenderForUI::sig_onSendGroupPictureMessage};
  SignalRecorder<GroupVoiceMessageResponse> voiceResults_{&results_,
                                                          &GroupChatSigSenderForUI::sig_onSendGroupVoiceMessage};
  SignalRecorder<GroupPictureMessageNotify> pictures_{&results_,
                                                      &GroupChatSigSenderForUI::sig_onNotifyRecvGroupPictureMessage};
  SignalRecorder<GroupVoiceMessageNotify> voices_{&results_,
                                                  &GroupChatSigSenderForUI::sig_onNotifyRecvGroupVoiceMessage};
};

// --- Sending ----------------------------------------------------------------------------------

// Two pictures in flight to one group (one name with several dots) are both uploaded, sent and
// answered, each with its own record; the copy kept in the group folder is the one named.
TEST_F(GroupFilesTest, PicturesAreUploadedThenSentAndAnsweredOnceEach) {
  // The colours make the two files differ, which lets the test tell later which upload belongs to
  // which send.
  const QByteArray red = png(Qt::red);
  const QByteArray blue = png(Qt::blue);
  const QString first = local("shot.png", red);
  const QString second = local("my.shot.2.png", blue);
  emit agent_->sendGroupPictureMessage(GroupPictureMessage{kMe, kGroup, first, "", ""});
  emit agent_->sendGroupPictureMessage(GroupPictureMessage{kMe, kGroup, second, "{\"f\":1}", ""});
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("UplinkGroupMessage") == 2; }));
  settle();
  EXPECT_EQ(pictureResults_.count(), 0u);  // nothing before the server's answer

  // The uploads may finish in either order, so sends are keyed by the bytes the server stored
  // under their name, not by their position.
  std::map<QByteArray, Sent> byBytes;
  for (const Sent& sent : sends()) {
    EXPECT_EQ(vytest::Value(sent.record.from_user_id), kMe);
    EXPECT_EQ(vytest::Value(sent.record.group_number), kGroup);
    EXPECT_EQ(sent.record.message_type, 1u);
    // Takes what follows the last brace: "{\"f\":1}n.png" gives "n.png", and a content without a
    // brace is taken whole.
    const QString name = sent.content().section('}', -1);
    const auto stored = http_.file(name.toStdString());
    ASSERT_TRUE(stored.has_value()) << sent.content().toStdString();
    byBytes[QByteArray::fromStdString(*stored)] = sent;
  }
  ASSERT_EQ(byBytes.size(), 2u);
  EXPECT_TRUE(byBytes[blue].content().startsWith("{\"f\":1}"));
  // The answers are emitted one after the other, red first, so result 0 below is the accepted
  // picture and result 1 the refused one.
  emit answers_.sig_onSendGroupMsg(byBytes[red].cseq, groupAnswer(0, ""));
  emit answers_.sig_onSendGroupMsg(byBytes[blue].cseq, groupAnswer(5, "muted"));
  ASSERT_TRUE(pictureResults_.waitFor(2));
  const GroupPictureMessageResponse ok = std::get<0>(pictureResults_.at(0));
  EXPECT_EQ(ok.result, 0);
  EXPECT_EQ(ok.message, "success");
  EXPECT_EQ(ok.request.groupId, kGroup);
  EXPECT_EQ(ok.request.netFile, byBytes[red].content());
  // The red picture was sent without a header, so its whole content is the net name and can be
  // appended to the folder as it is.
  EXPECT_EQ(ok.request.localFile, FilePathMgr::instance()->getUserGrpChatPicPath() + ok.request.netFile);
  // The pixel shows that the copy under this name holds the red picture and was not swapped with
  // the blue one, which was in flight at the same time.
  EXPECT_EQ(QImage(ok.request.localFile).pixelColor(0, 0), QColor(Qt::red));
  EXPECT_TRUE(ownerOnly(ok.request.localFile));
  const GroupPictureMessageResponse refused = std::get<0>(pictureResults_.at(1));
  // The server's code 5 is not passed on: a refusal is reported as result 1, with the server's
  // text kept as the message.
  EXPECT_EQ(refused.result, 1);
  EXPECT_EQ(refused.message, "muted");
  emit answers_.sig_onSendGroupMsg(byBytes[red].cseq, groupAnswer(0, ""));  // a second answer finds nothing
  settle();
  EXPECT_EQ(pictureResults_.count(), 2u);
}

// Whatever goes wrong before the message leaves, the send ends in one result and sends nothing.
TEST_F(GroupFilesTest, FailedPictureSendsEndInOneResultEach) {
  const QString path = local("shot.png", png(Qt::green));
  // What the upload is made to do and what must come of it. A name of std::nullopt differs from an
  // empty string: with the first an upload can succeed, with the second it ends in result 2.
  struct Case {
    devserver::Failure failure;
    std::optional<std::string> name;
    QString prefix;
    int result;
  };
  const Case cases[] = {
      {devserver::Failure::ServerError, std::nullopt, "", 2},
      {devserver::Failure::Malformed, std::nullopt, "", 2},
      {devserver::Failure::None, std::string(), "", 2},
      {devserver::Failure::None, std::string("../x"), "", 2},
      {devserver::Failure::None, std::string("a/b"), "", 2},
      {devserver::Failure::None, std::string(".x"), "", 2},
      {devserver::Failure::None, std::nullopt, QString(8191, 'p'), kRequestRefused},  // no room for the name
      {devserver::Failure::None, std::nullopt, QString(8192, 'p'), kRequestRefused},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    // Both settings are written in each round, so none is left over from the case before.
    http_.setFailure(devserver::Route::Upload, c.failure);
    http_.setUploadName(c.name);
    emit agent_->sendGroupPictureMessage(GroupPictureMessage{kMe, kGroup, path, c.prefix, ""});
    // Waits for this case's result before the next round, because the server's settings are shared
    // and changing them could alter an upload still running.
    ASSERT_TRUE(pictureResults_.waitFor(++n)) << n;
    const GroupPictureMessageResponse got = std::get<0>(pictureResults_.last());
    EXPECT_EQ(got.result, c.result) << n;
    EXPECT_FALSE(got.message.isEmpty()) << n;
    // The result names the file the user chose, not a path in the group folder.
    EXPECT_EQ(got.request.localFile, path) << n;
  }
  EXPECT_EQ(std::get<0>(pictureResults_.at(0)).message, "upload picture error!");
  EXPECT_EQ(korvo_.Count("UplinkGroupMessage"), 0u);
  // Eight cases make seven uploads. A prefix of 8191 characters gets as far as the upload and is
  // refused when the name has to follow it; one of 8192 is refused without any upload.
  EXPECT_EQ(count("/file/upload"), std::size(cases) - 1);  // the oversized prefix is refused before
  settle();
  EXPECT_EQ(pictureResults_.count(), std::size(cases));
}

// Two recordings in flight to one group, one named with dots: each is converted, uploaded and
// sent as "duration;net name", and once answered both its files move into the voice folder.
TEST_F(GroupFilesTest, VoicesAreConvertedUploadedSentAndMovedIntoTheGroupFolder) {
  // Both recordings hold the same bytes, so stored content cannot tell them apart as it does for
  // pictures. The loop below answers one send at a time and compares each result with that send's
  // own duration and name.
  const QString first = local("rec.wav", oneSecondWav());
  const QString second = local("rec.take.2.wav", oneSecondWav());
  emit agent_->sig_encodWAVFile(GroupVoiceMessage{kMe, kGroup, 1000, first, "", ""});
  emit agent_->sig_encodWAVFile(GroupVoiceMessage{kMe, kGroup, 2000, second, "", ""});
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("UplinkGroupMessage") == 2; }));
  const QString folder = FilePathMgr::instance()->getUserGroupChatAudioPath();
  for (const Sent& sent : sends()) {
    EXPECT_EQ(sent.record.message_type, 2u);
    EXPECT_EQ(vytest::Value(sent.record.group_number), kGroup);
    // Field 0 is the duration and everything from field 1 on is the name: "1000;n.amr" splits into
    // "1000" and "n.amr".
    const QString duration = sent.content().section(';', 0, 0);
    const QString name = sent.content().section(';', 1);
    const auto stored = http_.file(name.toStdString());
    ASSERT_TRUE(stored.has_value()) << sent.content().toStdString();
    // The file header takes 6 bytes, followed by 50 frames of 20 ms at 32 bytes each, which makes
    // 1606 bytes. A lost or doubled frame would change the size.
    EXPECT_EQ(stored->size(), 6u + 50u * 32u);  // one second of AMR at 12.2 kbit/s
    emit answers_.sig_onSendGroupMsg(sent.cseq, groupAnswer(0, ""));
    ASSERT_TRUE(voiceResults_.waitFor(voiceResults_.count() + 1));
    const GroupVoiceMessageResponse got = std::get<0>(voiceResults_.last());
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.message, "success");
    EXPECT_EQ(QString::number(got.request.duration), duration);
    EXPECT_EQ(got.request.netFile, name);
    // The extension is added to the whole net name and replaces nothing in it, so a name "n.amr"
    // is kept as "n.amr.wav".
    EXPECT_EQ(got.request.wavFile, folder + name + ".wav");
    EXPECT_EQ(voicetest::readFile(got.request.wavFile), oneSecondWav());
    EXPECT_EQ(voicetest::readFile(folder + name + ".amr").toStdString(), *stored);
  }
  // The files are moved, not copied: neither the recording nor the AMR file made beside it stays
  // behind. For "rec.take.2.wav" only the last extension is exchanged, which gives
  // "rec.take.2.amr".
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_FALSE(QFile::exists(home_.path() + "/rec.take.2.amr"));
}

// Each failure ends in one result; the recording stays where it is and the AMR file made of
// it goes, while an AMR file that was not made (a conversion that failed) is not touched.
TEST_F(GroupFilesTest, FailedVoiceSendsEndInOneResultEach) {
  const QString good = local("good.wav", oneSecondWav());
  const QString goodAmr = home_.path() + "/good.amr";
  // Lies exactly where converting noise.wav would put its output, so a clean-up that deleted by
  // name alone would destroy it.
  const QString usersOwnAmr = local("noise.amr", "the user's own file");
  struct Case {
    QString wav;
    devserver::Failure failure;
    std::optional<std::string> name;
    int result;
  };
  // The first two files hold a valid recording, so only their names can be the cause of the
  // refusal. noise.wav has a proper name and fails in the conversion instead.
  const Case cases[] = {
      {local("rec.mp3", oneSecondWav()), devserver::Failure::None, std::nullopt, kRequestRefused},  // only ".wav"
      {local("wav", oneSecondWav()), devserver::Failure::None, std::nullopt, kRequestRefused},
      {local("noise.wav", "this is no recording"), devserver::Failure::None, std::nullopt, 2},
      {good, devserver::Failure::None, std::string(), 2},
      {good, devserver::Failure::None, std::string("../x"), 2},
      {good, devserver::Failure::ServerError, std::nullopt, 2},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    http_.setFailure(devserver::Route::Upload, c.failure);
    http_.setUploadName(c.name);
    emit agent_->sig_encodWAVFile(GroupVoiceMessage{kMe, kGroup, 700, c.wav, "", ""});
    ASSERT_TRUE(voiceResults_.waitFor(++n)) << n;
    const GroupVoiceMessageResponse got = std::get<0>(voiceResults_.last());
    EXPECT_EQ(got.result, c.result) << n;
    EXPECT_FALSE(got.message.isEmpty()) << n;
    EXPECT_EQ(got.request.wavFile, c.wav) << n;
    EXPECT_TRUE(QFile::exists(c.wav)) << n;
    // Holds after every case: the first three do not convert good.wav at all, and the last three
    // convert it and must remove the AMR file once the upload has failed.
    EXPECT_FALSE(QFile::exists(goodAmr)) << n;
  }
  // Only the three cases with good.wav reach the server; a refused name or a failed conversion
  // ends the send before that.
  EXPECT_EQ(count("/file/upload"), 3u);
  EXPECT_EQ(std::get<0>(voiceResults_.last()).message, "upload voice file error!");
  EXPECT_FALSE(QFile::exists(home_.path() + "/rec.amr"));
  EXPECT_EQ(voicetest::readFile(usersOwnAmr), "the user's own file");

  // Sent voices that get no answer, or a refusal, are answered once each; their AMR files go.
  http_.setFailure(devserver::Route::Upload, devserver::Failure::None);
  http_.setUploadName(std::nullopt);
  const QString other = local("other.wav", oneSecondWav());
  emit agent_->sig_encodWAVFile(GroupVoiceMessage{kMe, kGroup, 700, good, "", ""});
  emit agent_->sig_encodWAVFile(GroupVoiceMessage{kMe, kGroup, 700, other, "", ""});
  ASSERT_TRUE(waitUntil([&] { return korvo_.Count("UplinkGroupMessage") == 2; }));
  // The first send times out and is then answered after all. The time-out has already ended it, so
  // the late answer must not add a second result.
  emit answers_.sig_requestFailed(0x4223, sends()[0].cseq, kRequestTimedOut);
  emit answers_.sig_onSendGroupMsg(sends()[0].cseq, groupAnswer(0, ""));
  emit answers_.sig_onSendGroupMsg(sends()[1].cseq, groupAnswer(5, "muted"));
  ASSERT_TRUE(voiceResults_.waitFor(n + 2));
  settle();
  // Three signals were emitted for two sends, so exactly two results may follow the n from the
  // loop above.
  EXPECT_EQ(voiceResults_.count(), n + 2);
  QSet<int> results;
  QSet<QString> wavs;
  // Starts at n to leave out the results of the failed cases. Sets are compared because either
  // recording may have been sent first.
  for (size_t i = n; i < n + 2; ++i) {
    results << std::get<0>(voiceResults_.at(i)).result;
    wavs << std::get<0>(voiceResults_.at(i)).request.wavFile;
  }
  EXPECT_EQ(results, (QSet<int>{1, kRequestTimedOut}));
  EXPECT_EQ(wavs, (QSet<QString>{good, other}));
  for (const QString& wav : {good, other}) {
    EXPECT_TRUE(QFile::exists(wav));
    // Cuts the four characters of ".wav" off, so "good.wav" is checked as "good.amr".
    EXPECT_FALSE(QFile::exists(wav.chopped(4) + ".amr"));
  }
}

// The upload went through but the signalling client cannot send: one result, 2, and the
// picture's copy is not made.
TEST_F(GroupFilesTest, AMessageRefusedAfterItsUploadEndsInResultTwo) {
  korvo_.set_refusing(true);
  const QString picture = local("shot.png", png(Qt::red));
  const QString voice = local("rec.wav", oneSecondWav());
  emit agent_->sendGroupPictureMessage(GroupPictureMessage{kMe, kGroup, picture, "", ""});
  emit agent_->sig_encodWAVFile(GroupVoiceMessage{kMe, kGroup, 1000, voice, "", ""});
  ASSERT_TRUE(pictureResults_.waitFor());
  ASSERT_TRUE(voiceResults_.waitFor());
  // The recording client counts a call it refuses as well, so 2 shows that both sends were
  // attempted after their uploads.
  EXPECT_EQ(korvo_.Count("UplinkGroupMessage"), 2u);
  EXPECT_EQ(count("/file/upload"), 2u);
  EXPECT_EQ(std::get<0>(pictureResults_.last()).result, 2);
  EXPECT_EQ(std::get<0>(pictureResults_.last()).request.localFile, picture);
  EXPECT_EQ(std::get<0>(voiceResults_.last()).result, 2);
  EXPECT_EQ(std::get<0>(voiceResults_.last()).request.wavFile, voice);
  EXPECT_TRUE(QFile::exists(voice));
  EXPECT_FALSE(QFile::exists(home_.path() + "/rec.amr"));
  EXPECT_TRUE(QDir(FilePathMgr::instance()->getUserGrpChatPicPath()).isEmpty());
  settle();
  // Each recorder has at least one result by now, so a sum of 2 means exactly one apiece.
  EXPECT_EQ(pictureResults_.count() + voiceResults_.count(), 2u);
}

// Each head picture upload ends once on the hub: the stored picture, or 2 with a text.
TEST_F(GroupFilesTest, EachHeadPictureAnswerReachesTheViewsOnce) {
  SignalRecorder heads(&results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPic);
  SignalRecorder failed(&results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPicFailed);
  // Two uploads for the same group overlap here, so the group number alone cannot tell their
  // answers apart.
  emit agent_->editGroupHeadPic(GroupBase{kMe, kGroup}, png(Qt::red));
  emit agent_->editGroupHeadPic(GroupBase{kMe, kGroup}, png(Qt::blue));
  ASSERT_TRUE(heads.waitFor(2));
  EXPECT_EQ(std::get<0>(heads.last()), kGroup);
  EXPECT_FALSE(std::get<1>(heads.last()).isEmpty());

  const devserver::Failure failures[] = {devserver::Failure::ServerError, devserver::Failure::NotFound,
                                         devserver::Failure::Malformed};
  for (const devserver::Failure failure : failures) {
    http_.setFailure(devserver::Route::HeadUpload, failure);
    emit agent_->editGroupHeadPic(GroupBase{kMe, kGroup}, png(Qt::red));
    ASSERT_TRUE(failed.waitFor(failed.count() + 1));
    // The views get the same code and text whichever way the upload failed.
    EXPECT_EQ(failed.last(), std::make_tuple(kGroup, 2, QString("the head picture could not be uploaded")));
  }
  // A failure of an upload this agent did not ask for is not its to tell.
  emit HttpResSender::instance()->sig_onEditGroupHeadPicFail(kGroup, 500);
  settle();
  EXPECT_EQ(heads.count(), 2u);
  EXPECT_EQ(failed.count(), std::size(failures));
}

// Bytes that hold no picture are not uploaded: one failure each, with its text; a picture
// after them is the only upload.
TEST_F(GroupFilesTest, AHeadPictureThatIsNoPictureIsToldOnceAndNotUploaded) {
  SignalRecorder heads(&results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPic);
  SignalRecorder failed(&results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPicFailed);
  // Serves twice: its first half is the picture cut short, and the whole is the valid upload at
  // the end.
  const QByteArray whole = png(Qt::red);
  const QByteArray cases[] = {
      QByteArray(),                 // what a missing or empty file reads as
      "just some text\n",           // a file that is no picture
      whole.left(whole.size() / 2)  // a picture cut short
  };
  for (const QByteArray& bytes : cases) {
    emit agent_->editGroupHeadPic(GroupBase{kMe, kGroup}, bytes);
    ASSERT_TRUE(failed.waitFor(failed.count() + 1)) << bytes.size();
    EXPECT_EQ(failed.last(), std::make_tuple(kGroup, 2, QString("the chosen head picture cannot be read")));
  }
  // Sent after the refusals to show that they leave the agent able to upload.
  emit agent_->editGroupHeadPic(GroupBase{kMe, kGroup}, whole);
  ASSERT_TRUE(heads.waitFor());
  // The stored bytes equal the given ones, so the picture is uploaded as it is and not encoded
  // again.
  EXPECT_EQ(http_.file(std::get<1>(heads.last()).toStdString()), whole.toStdString());
  settle();
  EXPECT_EQ(count("/uploadapi/Upload/allupload"), 1u);
  EXPECT_EQ(failed.count(), std::size(cases));
  EXPECT_EQ(heads.count(), 1u);
}

// --- Receiving --------------------------------------------------------------------------------

TEST_F(GroupFilesTest, ReceivedPicturesAndVoicesLandInTheGroupFolders) {
  http_.putFile("a.png", "picture A");
  http_.putFile("x.y.png", "picture XY");
  QList<unsigned char> frames;
  // Ten frames of 20 ms make a fifth of a second of sound, far shorter than the durations
  // announced in the messages below.
  for (int i = 0; i < 10; ++i) frames.append(voicetest::frameHeader(7));
  const QByteArray amr = voicetest::amrFile(frames);
  http_.putFile("v1.amr", amr.toStdString());
  http_.putFile("v.2.amr", amr.toStdString());
  // This sender's number needs more than 32 bits; the other messages come from the default sender
  // 9, which tells the two deliveries of a.png apart.
  push(1, "a.png", 4294967309ull);
  push(1, "{\"font\":\"x\"}a.png");  // the same name twice: both delivered
  push(1, "x.y.png");
  push(2, "7;v1.amr");
  push(2, "9;v.2.amr");
  ASSERT_TRUE(pictures_.waitFor(3));
  ASSERT_TRUE(voices_.waitFor(2));
  settle();
  ASSERT_EQ(pictures_.count(), 3u);
  ASSERT_EQ(voices_.count(), 2u);
  const QString pictureFolder = FilePathMgr::instance()->getUserGrpChatPicPath();
  // A multimap, since a.png is delivered twice and a plain map would keep just one of the two.
  std::multimap<QString, GroupPictureMessageNotify> byName;
  for (size_t i = 0; i < pictures_.count(); ++i)
    byName.emplace(std::get<0>(pictures_.at(i)).fileName, std::get<0>(pictures_.at(i)));
  ASSERT_EQ(byName.count("a.png"), 2u);
  for (const auto& [name, got] : byName) {
    EXPECT_EQ(got.localPath, pictureFolder + name);
    EXPECT_EQ(got.spare, kGroupFileReady);
    EXPECT_EQ(got.groupId, kGroup);
    EXPECT_EQ(got.time, 1700000000);
  }
  EXPECT_EQ(voicetest::readFile(byName.find("x.y.png")->second.localPath), "picture XY");
  QSet<quint64> senders;
  QSet<QString> headers;
  for (auto [it, end] = byName.equal_range("a.png"); it != end; ++it) {
    senders << it->second.senderId;
    headers << it->second.fontHeader;
  }
  // Each delivery keeps its own sender and header, though both share one file. Sets are used
  // because the order of arrival is not fixed.
  EXPECT_EQ(senders, (QSet<quint64>{4294967309ull, 9}));
  EXPECT_EQ(headers, (QSet<QString>{"", "{\"font\":\"x\"}"}));

  const QString voiceFolder = FilePathMgr::instance()->getUserGroupChatAudioPath();
  std::map<QString, GroupVoiceMessageNotify> voiceByName;
  for (size_t i = 0; i < voices_.count(); ++i)
    voiceByName[std::get<0>(voices_.at(i)).fileName] = std::get<0>(voices_.at(i));
  // The duration is the one the message states, not one measured from the file.
  EXPECT_EQ(voiceByName["v1.amr"].duration, 7);
  EXPECT_EQ(voiceByName["v.2.amr"].duration, 9);
  EXPECT_EQ(voiceByName["v.2.amr"].localPath, voiceFolder + "v.2.amr.wav");
  // Each 20 ms frame decodes to 160 samples of two bytes at 8000 Hz, so ten frames give 3200 bytes
  // after the 48 in front of them.
  EXPECT_EQ(voicetest::readFile(voiceByName["v1.amr"].localPath).size(), 48 + 320 * 10);
  EXPECT_EQ(voiceByName["v1.amr"].spare, kGroupFileReady);
}

// Names that are not one safe file name fetch nothing and write nothing; a missing file and a
// file that is not AMR end in one notification each, without a local file.
TEST_F(GroupFilesTest, BadReceivedFilesEndInOneNotificationEach) {
  http_.putFile("junk.amr", "not amr at all");
  // The last entry has a valid header before a bad name, so the name must be checked after the
  // header is split off.
  const char* badPictures[] = {"../x", "a/b", "", ".x", "{\"f\":1}../x"};
  // The first has an empty name and the second no separator at all; both count as unusable names.
  const char* badVoices[] = {"7;", "7", "7;../x", "7;a/b"};
  for (const char* content : badPictures) push(1, content);
  for (const char* content : badVoices) push(2, content);
  ASSERT_TRUE(pictures_.waitFor(std::size(badPictures)));
  ASSERT_TRUE(voices_.waitFor(std::size(badVoices)));
  for (size_t i = 0; i < pictures_.count(); ++i) {
    EXPECT_EQ(std::get<0>(pictures_.at(i)).spare, kGroupFileUnusableName);
    EXPECT_EQ(std::get<0>(pictures_.at(i)).localPath, "");
  }
  for (size_t i = 0; i < voices_.count(); ++i) EXPECT_EQ(std::get<0>(voices_.at(i)).spare, kGroupFileUnusableName);
  // Has to be checked here, before the messages below cause real download requests.
  EXPECT_EQ(count("/file/download/"), 0u);

  push(1, "missing.png");
  push(2, "3;missing.amr");
  push(2, "3;junk.amr");
  ASSERT_TRUE(pictures_.waitFor(std::size(badPictures) + 1));
  ASSERT_TRUE(voices_.waitFor(std::size(badVoices) + 2));
  settle();
  EXPECT_EQ(std::get<0>(pictures_.last()).spare, kGroupFileDownloadFailed);
  // The two voices may finish in either order, so they are looked up by name. The loop starts at
  // 4, past the notifications for the bad names.
  std::map<QString, int> spares;
  for (size_t i = std::size(badVoices); i < voices_.count(); ++i)
    spares[std::get<0>(voices_.at(i)).fileName] = std::get<0>(voices_.at(i)).spare;
  EXPECT_EQ(spares["missing.amr"], kGroupFileDownloadFailed);
  EXPECT_EQ(spares["junk.amr"], kGroupFileDecodeFailed);
  EXPECT_EQ(std::get<0>(voices_.last()).localPath, "");
  EXPECT_EQ(pictures_.count(), std::size(badPictures) + 1);
  EXPECT_EQ(voices_.count(), std::size(badVoices) + 2);
  // Searches the whole temporary directory, so a file that "../x" had placed above its folder
  // would show up.
  EXPECT_EQ(filesOutside(home_.path(), "/group/"), QStringList());
}

}  // namespace
