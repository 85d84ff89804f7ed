// The user information agent against the HTTP stand-in: own and other cards, edits applied at
// once, head pictures, and what a refused upload leads to.
#include "dorvant/agents/user_info_agent.h"
#include "agent_thread_mgr.h"
#include "api_at_stand_in.h"
#include "dorvant/agents/room_agent.h"
#include "http_stand_in.h"
#include "korvo_common_holder.h"
#include "qt_test_support.h"
#include "recording_korvo.h"
#include "webmule/http_res_sender.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Drives a UserInfoAgent on the test thread against a local HTTP server and checks the signals it
// emits, the current user it holds and the requests that arrived. The fixture starts the server,
// points the API at it and signs this user in before a test asks for anything. Replies come back
// through the event loop, so tests attach their recorders first and then wait, while local changes
// can be read back straight after the call. The room agent takes part because the user's own card
// also updates the heart count.
constexpr quint64 kMe = 5;

class UserInfo : public ::testing::Test {
 protected:
  UserInfo() {
    // On Linux, Qt derives its writable data location from this variable, so data saved there
    // lands in the temporary folder and not in the user's home.
    qputenv("XDG_DATA_HOME", home_.path().toUtf8());
    EXPECT_GT(http_.start(), 0);
    // The base URL is read once, at this call, so the server has to be started before it.
    serveApiFrom(http_);
    rooms_->setSentHeart(2);
    SHOW_USER_INFO me;
    me.userId = kMe;
    me.token = "tok";
    users_->setCurrentUserInfo(me);
    users_->setCurrentUserId(kMe);
  }

  // Saved head pictures reach the system database on its thread; it stops before the process
  // tears down the statics it logs with.
  ~UserInfo() override {
    AgentThreadMgr::getDbThread()->quit();
    AgentThreadMgr::getDbThread()->wait();
  }

  // Counts the requests whose text contains the given piece; each comparison adds 0 or 1, so a
  // request counts once however often it matches.
  size_t requestsOf(const std::string& path) {
    size_t n = 0;
    for (const std::string& request : http_.requests()) n += request.find(path) != std::string::npos;
    return n;
  }

  SHOW_USER_INFO current() {
    SHOW_USER_INFO user;
    users_->getCurrentUserInfo(user);
    return user;
  }

  // Members are built in the order they are declared: the application before the Qt objects, the
  // recording engine before the holder that takes it, and the room agent before the user agent
  // that is given it.
  QGuiApplication* const app_ = testApp();
  QTemporaryDir home_;
  devserver::HttpStandIn http_;
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  RoomAgent* rooms_ = new RoomAgent(RoomAgentCollaborators{&holder_}, QThread::currentThread());
  UserInfoAgent* users_ = new UserInfoAgent(QThread::currentThread(), rooms_);
};

TEST_F(UserInfo, TheOwnCardIsMergedWithHeartsAndOthersCardsOnlyReported) {
  SignalRecorder own(users_, &UserInfoAgent::sig_onGetSelfVcard);
  SignalRecorder others(users_, &UserInfoAgent::sig_onGetUserVcard);
  SignalRecorder hearts(rooms_, &RoomAgent::sig_updateHeartCount);
  users_->getUserInfo(kMe);
  ASSERT_TRUE(own.waitFor() && hearts.waitFor());
  EXPECT_EQ(std::get<0>(own.last()).nickName, "User 5");
  EXPECT_EQ(std::get<0>(hearts.last()), 6);
  EXPECT_EQ(current().heartCount, 6);
  // The token was set by the fixture at sign-in, so the reply must be merged into the current user
  // and must not replace the record.
  EXPECT_EQ(current().token, "tok");

  users_->getUserInfo(6);
  ASSERT_TRUE(others.waitFor());
  EXPECT_EQ(std::get<0>(others.last()).userId, 6u);
  // The card of user 6 goes out on the other signal only, and the current user stays as it was.
  EXPECT_EQ(own.count(), 1u);
  EXPECT_EQ(current().userId, kMe);
}

TEST_F(UserInfo, EditsApplyAtOnceOnlyWhileSignedIn) {
  users_->editSimpleUserInfo(kMe, "Nick", "Sign");
  // Read without waiting for the server: the edit changes the local record during the call.
  EXPECT_EQ(current().nickName, "Nick");
  EXPECT_EQ(current().sign, "Sign");

  // A blank record stands for nobody signed in. The edit then leaves it blank but is still sent,
  // hence two requests in the end.
  users_->setCurrentUserInfo(SHOW_USER_INFO());
  users_->editSimpleUserInfo(kMe, "Other", "Other");
  EXPECT_EQ(current().nickName, "");
  EXPECT_TRUE(waitUntil([&] { return requestsOf("POST /live/user/modifyInfo") == 2; }));
}

TEST_F(UserInfo, AHeadIconIsShownAtOnceAndARefusedUploadRereadsTheCard) {
  SignalRecorder pictures(users_, &UserInfoAgent::sig_selfHeadPixmap);
  SignalRecorder refused(users_, &UserInfoAgent::sig_onUploadUserPhotoFailed);
  SignalRecorder own(users_, &UserInfoAgent::sig_onGetSelfVcard);
  QPixmap picture(4, 4);
  picture.fill(Qt::red);
  users_->uploadUserPhoto(kMe, 3, picture);
  ASSERT_TRUE(pictures.waitFor());
  EXPECT_EQ(std::get<0>(pictures.last()).size(), QSize(4, 4));
  // The first upload must have reached the server before the failure is switched on, or it would
  // be refused as well.
  ASSERT_TRUE(waitUntil([&] { return requestsOf("POST /live/user/uploadHPhoto") == 1; }));

  http_.setFailure(devserver::Route::HeadUpload, devserver::Failure::ServerError);
  users_->uploadUserPhoto(kMe, -1, picture);
  ASSERT_TRUE(refused.waitFor());
  EXPECT_EQ(std::get<0>(refused.last()), kMe);
  EXPECT_TRUE(own.waitFor());  // the card read again
}

// A chosen picture that could not be read is neither shown nor uploaded: one failure each. A
// readable one after them is the only upload, as the PNG of the picture.
TEST_F(UserInfo, AChosenPictureThatCannotBeReadIsToldOnceAndNotUploaded) {
  SignalRecorder pictures(users_, &UserInfoAgent::sig_selfHeadPixmap);
  SignalRecorder refused(users_, &UserInfoAgent::sig_onUploadUserPhotoFailed);
  SignalRecorder stored(HttpResSender::instance(), &HttpResSender::sig_onUploadUserImage);
  struct Case {
    const char* file;
    std::optional<QByteArray> bytes;  // none: the file is missing
  };
  // Three ways to be unreadable: no file, a file that holds no image, and a file of zero bytes. An
  // empty array still creates its file, unlike nullopt.
  const Case cases[] = {{"missing.png", std::nullopt}, {"notes.png", "just some text\n"}, {"empty.png", ""}};
  size_t n = 0;
  for (const Case& c : cases) {
    const QString path = home_.filePath(c.file);
    if (c.bytes) {
      // The file closes at the end of this block, so its bytes are on disk before QPixmap reads
      // the path.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*c.bytes);
    }
    // QPixmap gives a null picture for a file it cannot load, so that is all the agent receives.
    users_->uploadUserPhoto(kMe, -1, QPixmap(path));
    // Waits for the nth failure in total, so each case has to add its own.
    ASSERT_TRUE(refused.waitFor(++n)) << c.file;
    EXPECT_EQ(std::get<0>(refused.last()), kMe) << c.file;
  }

  // The sides differ, so a swapped width and height would show in the uploaded image.
  QPixmap good(4, 3);
  good.fill(Qt::red);
  users_->uploadUserPhoto(kMe, -1, good);
  ASSERT_TRUE(stored.waitFor());
  const auto uploaded = http_.file(std::get<0>(stored.last()).toStdString());
  ASSERT_TRUE(uploaded.has_value());
  // Naming the format makes decoding fail if the upload is anything but a PNG.
  const QImage image = QImage::fromData(QByteArray::fromStdString(*uploaded), "PNG");
  EXPECT_EQ(image.size(), QSize(4, 3));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  // The condition is never true, so this waits the full 200 ms and its result does not matter.
  waitUntil([] { return false; }, 200);  // time for a stray upload to arrive
  EXPECT_EQ(requestsOf("POST /live/user/uploadHPhoto"), 1u);
  EXPECT_EQ(refused.count(), std::size(cases));
  EXPECT_EQ(pictures.count(), 1u);
}

}  // namespace
