/*
 * Sends Webmule's profile, place, channel and version requests to a local server and checks the
 * signals HttpResSender emits for them. The answers are asynchronous, so recorders are attached
 * before the requests go out and the checks on values follow the waits. The failure tests first
 * make a route fail and then tell two behaviours apart: edits and head uploads report a failure
 * with their user or group, while a plain query leaves only a log line.
 */
#include "webmule_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using devserver::Failure;
using devserver::Route;

TEST_F(WebmuleTest, UserDataAnswersArriveAsTheirSignals) {
  auto* sender = HttpResSender::instance();
  SignalRecorder card(sender, &HttpResSender::sig_onGetUserVcard);
  SignalRecorder provinces(sender, &HttpResSender::sig_onGetProvince);
  SignalRecorder cities(sender, &HttpResSender::sig_onGetCity);
  SignalRecorder channels(sender, &HttpResSender::sig_onGetMyChanlList);
  SignalRecorder anchors(sender, &HttpResSender::sig_onGetLiveNoticeList);
  SignalRecorder simpleEdit(sender, &HttpResSender::sig_onEditSimpleUserInfo);
  SignalRecorder edit(sender, &HttpResSender::sig_onEditUserInfo);
  SignalRecorder photo(sender, &HttpResSender::sig_onUploadUserImage);
  SignalRecorder groupPhoto(sender, &HttpResSender::sig_onEditGroupHeadPic);
  SignalRecorder activity(sender, &HttpResSender::sig_getChnlActivityInfo);

  server_.channels().putChannel({8000000001, 801, "Room of 5", "r1.png", "5", 12, true});
  // User 5 owns just this channel, so getMyChannelList(5) has exactly one row to bring back.
  server_.channels().setOwnChannels(5, {8000000001});

  Webmule* client = Webmule::instance();
  // This is 2^64 - 1, the largest quint64. A signed conversion on the way would turn it into -1.
  client->getUserInfo(18446744073709551615ull);
  client->getProvince();
  client->getCity(44);
  client->getMyChannelList(5);
  client->getLiveNiticeAnchorList(2, 5);
  client->editSimpleUserInfo(5, "nick", "sign");
  SHOW_USER_INFO info;
  info.userId = 5;
  client->editUserInfo(info);
  // No picture bytes are given, only icon index 3, and the server answers with icon3.png, as
  // checked below.
  client->uploadUserPhoto(5, 3, QByteArray());
  client->editGroupHeadPic(5, 900, QByteArray("png bytes"));
  client->getChnlActivityInfo(8000000001, 7);

  // The answers may come in any order, since each recorder keeps its own; last() is used only once
  // all ten have arrived.
  ASSERT_TRUE(card.waitFor() && provinces.waitFor() && cities.waitFor() && channels.waitFor() && anchors.waitFor() &&
              simpleEdit.waitFor() && edit.waitFor() && photo.waitFor() && groupPhoto.waitFor() && activity.waitFor());
  const QJsonObject profile =
      QJsonDocument::fromJson(std::get<0>(card.last()).toUtf8()).object().value("result").toObject();
  // The id travels as a JSON string, because a double cannot hold 2^64 - 1 exactly.
  EXPECT_EQ(profile.value("userID").toString(), "18446744073709551615");
  EXPECT_EQ(std::get<0>(provinces.last()).value(44), QString("广东"));
  EXPECT_EQ(std::get<0>(cities.last()).keys(), QList<int>{4401});
  const auto [rows, owner] = channels.last();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].channelId, 8000000001u);
  EXPECT_EQ(owner, 5u);
  EXPECT_EQ(std::get<0>(anchors.last()), (QList<qint64>{7000000001, 7000000002}));
  EXPECT_EQ(std::get<0>(edit.last()), 5u);
  EXPECT_EQ(photo.last(), std::make_tuple(QString("icon3.png"), quint64(5)));
  EXPECT_EQ(std::get<0>(groupPhoto.last()), 900u);
  // The address in the signal is also the name under which the server finds the picture, so the
  // stored bytes can be compared.
  const std::string stored = std::get<1>(groupPhoto.last()).toStdString();
  EXPECT_EQ(server_.file(stored), std::optional<std::string>("png bytes"));
}

TEST_F(WebmuleTest, VersionCheckOffersAnUpdateOrShowsTheLoginWindow) {
  auto* sender = HttpResSender::instance();
  SignalRecorder update(sender, &HttpResSender::updateSoft);
  SignalRecorder loginWindow(sender, &HttpResSender::sig_showLoginWindow);

  // No update has been set on the server yet, so the check falls through to the login window and
  // hands back the caller's flag.
  Webmule::instance()->checkVersion(false);
  ASSERT_TRUE(loginWindow.waitFor());
  EXPECT_EQ(std::get<0>(loginWindow.last()), false);

  server_.setNeedUpdate(true, "http://127.0.0.1:1/file/download/2.0.0.zip");
  Webmule::instance()->checkVersion(true);
  ASSERT_TRUE(update.waitFor());
  const UpdateInfoDef info = std::get<0>(update.last());
  EXPECT_TRUE(info.bNeedUpdate);
  EXPECT_EQ(info.strDownloadUrl, "http://127.0.0.1:1/file/download/2.0.0.zip");
  // The file name equals the last part of the download address.
  EXPECT_EQ(info.strFileName, "2.0.0.zip");
  // Still the one from the first check: an offered update does not open the login window as well.
  EXPECT_EQ(loginWindow.count(), 1u);
}

TEST_F(WebmuleTest, FailedUserDataRequestsAnswerNothingButAreLogged) {
  server_.setFailure(Route::UserData, Failure::ServerError);
  SignalRecorder card(HttpResSender::instance(), &HttpResSender::sig_onGetUserVcard);
  SignalRecorder loginWindow(HttpResSender::instance(), &HttpResSender::sig_showLoginWindow);
  Webmule::instance()->getUserInfo(5);
  // getUserInfo has no failure signal, so the log line is the only event to wait for.
  EXPECT_TRUE(waitUntil([&] { return logLines().join('\n').contains("/live/user/info failed: HTTP status 500"); }));
  // A later request's answer shows that nothing more is on its way for the failed one.
  Webmule::instance()->checkVersion(true);
  // With no update offered, a version check shows the login window whether it succeeds or fails,
  // so this answer is sure to come.
  ASSERT_TRUE(loginWindow.waitFor());
  EXPECT_EQ(card.count(), 0u);
}

TEST_F(WebmuleTest, FailedEditsAndHeadUploadsAreReportedWithTheirUserOrGroup) {
  auto* sender = HttpResSender::instance();
  SignalRecorder simpleEditFailed(sender, &HttpResSender::sig_onEditSimpleUserInfoFail);
  SignalRecorder editFailed(sender, &HttpResSender::sig_onEditUserInfoFail);
  SignalRecorder uploadFailed(sender, &HttpResSender::sig_onUploadUserImageFail);
  SignalRecorder groupUploadFailed(sender, &HttpResSender::sig_onEditGroupHeadPicFail);
  SignalRecorder edited(sender, &HttpResSender::sig_onEditUserInfo);
  SignalRecorder uploaded(sender, &HttpResSender::sig_onUploadUserImage);
  SignalRecorder groupUploaded(sender, &HttpResSender::sig_onEditGroupHeadPic);

  // Each case fails one route. A UserData failure hits both edits and uploads, the other two
  // routes only their own kind. A groupCode of 0 means the group upload succeeds; -1 belongs to an
  // answer that arrived but could not be read.
  const struct {
    Route route;
    Failure failure;
    qint64 groupCode;  // the group head picture's failure code
  } cases[] = {{Route::ProfileEdit, Failure::ServerError, 0},
               {Route::HeadUpload, Failure::Malformed, -1},
               {Route::UserData, Failure::NotFound, 404},
               {Route::HeadUpload, Failure::ServerError, 500}};
  SHOW_USER_INFO info;
  info.userId = 5;
  // The recorders keep counting across the cases, so the waits use running totals: edits fail in
  // the first and third case and reach 2, uploads fail in the last three and reach 3.
  std::size_t editFailures = 0, uploadFailures = 0, edits = 0, uploads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.route));
    // All three routes are set every time, which also clears the failure of the case before.
    for (const Route route : {Route::ProfileEdit, Route::HeadUpload, Route::UserData})
      server_.setFailure(route, route == c.route ? c.failure : Failure::None);
    Webmule::instance()->editSimpleUserInfo(5, "nick", "sign");
    Webmule::instance()->editUserInfo(info);
    Webmule::instance()->uploadUserPhoto(5, 3, QByteArray());
    // 4294967301 is 2^32 + 5: cut to 32 bits it would become 5, the user's id, and the check on
    // the group would notice.
    Webmule::instance()->editGroupHeadPic(5, 4294967301ull, QByteArray("png bytes"));
    if (c.groupCode != 0) {
      ASSERT_TRUE(groupUploadFailed.waitFor(groupUploadFailed.count() + 1));
      EXPECT_EQ(groupUploadFailed.last(), std::make_tuple(quint64(4294967301ull), c.groupCode));
    } else {
      ASSERT_TRUE(groupUploaded.waitFor(groupUploaded.count() + 1));
    }
    if (c.route != Route::HeadUpload) {
      ++editFailures;
      ASSERT_TRUE(simpleEditFailed.waitFor(editFailures) && editFailed.waitFor(editFailures));
      EXPECT_EQ(std::get<0>(editFailed.last()), 5u);
    } else {
      ASSERT_TRUE(edited.waitFor(++edits));
    }
    if (c.route != Route::ProfileEdit) {
      ASSERT_TRUE(uploadFailed.waitFor(++uploadFailures));
      EXPECT_EQ(std::get<0>(uploadFailed.last()), 5u);
    } else {
      ASSERT_TRUE(uploaded.waitFor(++uploads));
    }
  }
  // Each group upload answered once, one way or the other.
  EXPECT_EQ(groupUploadFailed.count() + groupUploaded.count(), std::size(cases));
}

}  // namespace
