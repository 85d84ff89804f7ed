// Group pictures and voice messages end to end: Alice (this process) and Bob (the agent driver)
// in one chat group against the stand-in, with Carol as a raw signalling client pushing names
// no client would send. Files travel through the HTTP stand-in's file server.
#include "im_road.h"

#include "MessageTransferServer.pb.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "gearbin/file_path_mgr.h"
#include "raw_signalling_client.h"
#include "signalling/features/chat_groups.h"
#include "voice_test_files.h"

#include <QDirIterator>
#include <QHash>
#include <QSet>

#include <memory>

namespace {

using namespace im_road;
using vytest::RawSignallingClient;

constexpr quint64 kCarol = 10003;

class GroupMediaRoad : public ImRoad {
 protected:
  GroupMediaRoad() : groups_(VyClient::instance()->getGroupChatAgent()), results_(GroupChatSigSenderForUI::instance()) {
    client_home::addUser(service_.directory(), kCarol, kCarol + 4294967296ull, "carol", "carol123", "Carol");
    group_ = devserver::AddChatGroup(service_.directory(), kAlice, "band", {kBob, kCarol});
  }

  QString input(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(home_.path()).filePath(name);
    voicetest::writeFile(path, bytes);
    return path;
  }
  static QByteArray png(Qt::GlobalColor color) { return pngOf(5, 4, color); }
  static QByteArray recording(int seconds) { return voicetest::wavFile({}, voicetest::sine(8000 * seconds, 2)); }

  // Bob's next line of kind after the last one of that kind read here, split into its words
  // (path= and name= kept whole): pictures and voices travel together, so lines of different
  // kinds come in any order.
  QStringList bobsNext(const QString& kind) {
    bobRead_ = kindRead_.value(kind, 0);
    const bool said = bobSays("group " + kind + " ");
    kindRead_[kind] = bobRead_;
    return said ? bobLine_.split(' ') : QStringList();
  }
  static QString field(const QStringList& words, const QString& key) {
    for (const QString& word : words)
      if (word.startsWith(key + "=")) return word.mid(key.size() + 1);
    return QString();
  }

  // Every file a net name could have put outside a group folder: any file named like the hostile
  // names' last parts, and anything under a group folder that is not a picture or voice folder.
  QStringList strayFiles() {
    QStringList out;
    QDirIterator it(home_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString name = QFileInfo(path).fileName();
      const bool inGroupFolder = path.contains("/group/picture/") || path.contains("/group/audio/");
      if (name == "x" || name == "b" || (path.contains("/group/") && !inGroupFolder)) out << path;
    }
    return out;
  }

  std::unique_ptr<RawSignallingClient> carolSignsIn() {
    auto carol = std::make_unique<RawSignallingClient>(service_.tas().port(), service_.mts().port());
    EXPECT_TRUE(carol->SignIn("carol", digest("carol123")));
    return carol;
  }
  void carolPushes(RawSignallingClient& carol, uint32_t kind, const std::string& content) {
    vy_mts::UplinkGroupMessageRequest message;
    message.set_from_user_id(kCarol);
    message.mutable_group_id()->set_number(group_);
    message.mutable_group_id()->set_type(vy_im_group::GENERIC_GROUP_TYPE);
    message.set_message(content);
    message.set_message_type(kind);
    const auto answer =
        carol.Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, message);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 200);
  }

  GroupChatAgent* groups_;
  GroupChatSigSenderForUI* results_;
  QHash<QString, int> kindRead_;  // kind -> where its next line is looked for in what Bob said
  quint64 group_ = 0;
};

// Two pictures and two recordings in flight from Alice at once, then one of each from Bob: every
// file arrives byte for byte (voice as a WAV of the sender's length) and every send says success.
TEST_F(GroupMediaRoad, PicturesAndVoicesTravelBothWays) {
  signInBoth();
  SignalRecorder pictureResults(results_, &GroupChatSigSenderForUI::sig_onSendGroupPictureMessage);
  SignalRecorder voiceResults(results_, &GroupChatSigSenderForUI::sig_onSendGroupVoiceMessage);
  const QByteArray red = png(Qt::red);
  const QByteArray blue = png(Qt::blue);
  const QString shot = input("shot.png", red);
  const QString dotted = input("holiday.2026.shot.png", blue);
  const QString short1 = input("said.wav", recording(1));
  const QString long2 = input("said.again.wav", recording(2));
  emit groups_->sendGroupPictureMessage(GroupPictureMessage{kAlice, group_, shot, "", ""});
  emit groups_->sendGroupPictureMessage(GroupPictureMessage{kAlice, group_, dotted, "", ""});
  emit groups_->sig_encodWAVFile(GroupVoiceMessage{kAlice, group_, 1000, short1, "", ""});
  emit groups_->sig_encodWAVFile(GroupVoiceMessage{kAlice, group_, 2000, long2, "", ""});

  QSet<QByteArray> bobsPictures;
  for (int i = 0; i < 2; ++i) {
    const QStringList words = bobsNext("NotifyRecvGroupPictureMessage");
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.value(2), QString::number(group_));
    EXPECT_EQ(words.value(3), QString::number(kAlice));
    EXPECT_EQ(words.value(4), "0");
    const QString path = field(words, "path");
    EXPECT_TRUE(path.startsWith(QDir(home_.path()).filePath("bob-"))) << path.toStdString();
    EXPECT_TRUE(path.contains("/group/picture/")) << path.toStdString();
    bobsPictures << voicetest::readFile(path);
  }
  EXPECT_EQ(bobsPictures, (QSet<QByteArray>{red, blue}));
  QMap<int, int> bobsVoices;  // duration written by Alice -> length of the WAV Bob got
  for (int i = 0; i < 2; ++i) {
    const QStringList words = bobsNext("NotifyRecvGroupVoiceMessage");
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.value(5), "0");
    const QString path = field(words, "path");
    EXPECT_TRUE(path.contains("/group/audio/")) << path.toStdString();
    bobsVoices[words.value(4).toInt()] = voicetest::wavMilliseconds(path);
  }
  EXPECT_EQ(bobsVoices, (QMap<int, int>{{1000, 1000}, {2000, 2000}}));

  ASSERT_TRUE(pictureResults.waitFor(2));
  ASSERT_TRUE(voiceResults.waitFor(2));
  const QString voiceFolder = FilePathMgr::instance()->getUserGroupChatAudioPath();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(std::get<0>(pictureResults.at(i)).message, "success");
    EXPECT_TRUE(std::get<0>(pictureResults.at(i))
                    .request.localFile.startsWith(FilePathMgr::instance()->getUserGrpChatPicPath()));
    const GroupVoiceMessageResponse voice = std::get<0>(voiceResults.at(i));
    EXPECT_EQ(voice.result, 0);
    EXPECT_EQ(voice.message, "success");
    EXPECT_EQ(voice.request.wavFile, voiceFolder + voice.request.netFile + ".wav");
    EXPECT_EQ(voicetest::wavMilliseconds(voice.request.wavFile), static_cast<int>(voice.request.duration));
    EXPECT_TRUE(QFile::exists(voiceFolder + voice.request.netFile + ".amr"));
  }
  EXPECT_FALSE(QFile::exists(short1));

  SignalRecorder pictures(results_, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupPictureMessage);
  SignalRecorder voices(results_, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupVoiceMessage);
  const QString bobsShot = input("bobs.png", png(Qt::green));
  const QString bobsVoice = input("bobs.wav", recording(1));
  bobDoes(QString("g-picture %1 %2").arg(group_).arg(bobsShot));
  bobDoes(QString("g-voice %1 1000 %2").arg(group_).arg(bobsVoice));
  ASSERT_TRUE(pictures.waitFor());
  ASSERT_TRUE(voices.waitFor());
  const GroupPictureMessageNotify picture = std::get<0>(pictures.last());
  EXPECT_EQ(picture.senderId, kBob);
  EXPECT_EQ(picture.groupId, group_);
  EXPECT_TRUE(picture.localPath.startsWith(FilePathMgr::instance()->getUserGrpChatPicPath()));
  EXPECT_EQ(voicetest::readFile(picture.localPath), png(Qt::green));
  const GroupVoiceMessageNotify voice = std::get<0>(voices.last());
  EXPECT_EQ(voice.senderId, kBob);
  EXPECT_EQ(voice.duration, 1000);
  EXPECT_EQ(voicetest::wavMilliseconds(voice.localPath), 1000);
  EXPECT_TRUE(voice.localPath.startsWith(voiceFolder));
  const QStringList bobsPictureResult = bobsNext("SendGroupPictureMessage");
  EXPECT_EQ(bobsPictureResult.mid(3, 1), QStringList{"0"}) << bobLine_.toStdString();
  EXPECT_TRUE(bobLine_.endsWith(" success")) << bobLine_.toStdString();
  const QStringList bobsVoiceResult = bobsNext("SendGroupVoiceMessage");
  EXPECT_EQ(bobsVoiceResult.mid(3, 1), QStringList{"0"}) << bobLine_.toStdString();
  EXPECT_TRUE(bobLine_.contains("/group/audio/")) << bobLine_.toStdString();
}

// Each bad input ends in one clear result on the side it reaches, and no file lands outside the
// group folders.
TEST_F(GroupMediaRoad, BadInputEndsInOneClearResultEach) {
  signInBoth();
  SignalRecorder pictureResults(results_, &GroupChatSigSenderForUI::sig_onSendGroupPictureMessage);
  SignalRecorder voiceResults(results_, &GroupChatSigSenderForUI::sig_onSendGroupVoiceMessage);
  SignalRecorder pictures(results_, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupPictureMessage);
  SignalRecorder voices(results_, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupVoiceMessage);
  const QString shot = input("shot.png", png(Qt::red));
  const QString said = input("said.wav", recording(1));

  // Uploads that fail or come back with no usable name: nothing is sent.
  struct Upload {
    devserver::Failure failure;
    std::optional<std::string> name;
  };
  const Upload uploads[] = {{devserver::Failure::ServerError, std::nullopt},
                            {devserver::Failure::None, std::string()},
                            {devserver::Failure::None, std::string("../x")},
                            {devserver::Failure::None, std::string("a/b")}};
  size_t n = 0;
  for (const Upload& upload : uploads) {
    http_.setFailure(devserver::Route::Upload, upload.failure);
    http_.setUploadName(upload.name);
    emit groups_->sendGroupPictureMessage(GroupPictureMessage{kAlice, group_, shot, "", ""});
    emit groups_->sig_encodWAVFile(GroupVoiceMessage{kAlice, group_, 1000, said, "", ""});
    ++n;
    ASSERT_TRUE(pictureResults.waitFor(n));
    ASSERT_TRUE(voiceResults.waitFor(n));
    EXPECT_EQ(std::get<0>(pictureResults.last()).result, 2);
    EXPECT_EQ(std::get<0>(pictureResults.last()).message, "upload picture error!");
    EXPECT_EQ(std::get<0>(voiceResults.last()).result, 2);
    EXPECT_EQ(std::get<0>(voiceResults.last()).message, "upload voice file error!");
  }
  http_.setFailure(devserver::Route::Upload, devserver::Failure::None);
  http_.setUploadName(std::nullopt);
  EXPECT_TRUE(QFile::exists(said));
  EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("said.amr")));  // the converted copy is gone

  // A head picture the server does not store: one failed result.
  SignalRecorder heads(results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPic);
  SignalRecorder headFailures(results_, &GroupChatSigSenderForUI::sig_onEditGroupHeadPicFailed);
  http_.setFailure(devserver::Route::HeadUpload, devserver::Failure::ServerError);
  emit groups_->editGroupHeadPic(GroupBase{kAlice, group_}, png(Qt::blue));
  ASSERT_TRUE(headFailures.waitFor());
  EXPECT_EQ(std::get<0>(headFailures.last()), group_);
  EXPECT_EQ(std::get<1>(headFailures.last()), 2);
  http_.setFailure(devserver::Route::HeadUpload, devserver::Failure::None);

  // A recording that is not WAV.
  emit groups_->sig_encodWAVFile(GroupVoiceMessage{kAlice, group_, 1000, input("noise.wav", "no recording"), "", ""});
  ASSERT_TRUE(voiceResults.waitFor(++n));
  EXPECT_EQ(std::get<0>(voiceResults.last()).result, 2);

  // A file the server no longer has: Alice's send succeeds, Bob is told without a file.
  http_.setFailure(devserver::Route::Download, devserver::Failure::NotFound);
  emit groups_->sendGroupPictureMessage(GroupPictureMessage{kAlice, group_, shot, "", ""});
  ASSERT_TRUE(pictureResults.waitFor(std::size(uploads) + 1));
  EXPECT_EQ(std::get<0>(pictureResults.last()).result, 0);
  const QStringList missing = bobsNext("NotifyRecvGroupPictureMessage");
  EXPECT_EQ(missing.value(4), QString::number(kGroupFileDownloadFailed)) << bobLine_.toStdString();
  EXPECT_EQ(field(missing, "path"), "");
  http_.setFailure(devserver::Route::Download, devserver::Failure::None);

  // Names no client sends, pushed by Carol: nothing is fetched, each is told once.
  const size_t downloadsBefore = http_.requests().size();
  std::unique_ptr<RawSignallingClient> carol = carolSignsIn();
  for (const char* name : {"../x", "a/b", ""}) carolPushes(*carol, 1, name);
  for (const char* content : {"5;../x", "5;a/b", "5;", "5"}) carolPushes(*carol, 2, content);
  ASSERT_TRUE(pictures.waitFor(3));
  ASSERT_TRUE(voices.waitFor(4));
  for (size_t i = 0; i < pictures.count(); ++i) {
    EXPECT_EQ(std::get<0>(pictures.at(i)).senderId, kCarol);
    EXPECT_EQ(std::get<0>(pictures.at(i)).spare, kGroupFileUnusableName);
    EXPECT_EQ(std::get<0>(pictures.at(i)).localPath, "");
  }
  for (size_t i = 0; i < voices.count(); ++i) EXPECT_EQ(std::get<0>(voices.at(i)).spare, kGroupFileUnusableName);
  for (size_t i = 0; i < 3; ++i) {
    const QStringList told = bobsNext("NotifyRecvGroupPictureMessage");
    EXPECT_EQ(told.value(4), QString::number(kGroupFileUnusableName)) << bobLine_.toStdString();
  }
  for (size_t i = 0; i < 4; ++i) {
    const QStringList told = bobsNext("NotifyRecvGroupVoiceMessage");
    EXPECT_EQ(told.value(5), QString::number(kGroupFileUnusableName)) << bobLine_.toStdString();
  }
  for (size_t i = downloadsBefore; i < http_.requests().size(); ++i)
    EXPECT_EQ(http_.requests()[i].find("/file/download/"), std::string::npos) << http_.requests()[i];

  // Nothing more arrives late, and no file strayed.
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(pictureResults.count(), std::size(uploads) + 1);
  EXPECT_EQ(voiceResults.count(), n);
  EXPECT_EQ(pictures.count(), 3u);
  EXPECT_EQ(voices.count(), 4u);
  EXPECT_EQ(headFailures.count(), 1u);
  EXPECT_EQ(heads.count(), 0u);
  EXPECT_EQ(strayFiles(), QStringList());
}

}  // namespace
