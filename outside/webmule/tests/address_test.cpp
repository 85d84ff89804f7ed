/*
 * Checks the login and media address look-ups from the call on Webmule to the signal of
 * HttpResSender. The fixture's server is first given an address or a failure, the recorders are
 * connected next, and only then is the request made, so no answer can arrive unrecorded.
 */
#include "webmule_fixture.h"

namespace {

using devserver::Failure;
using devserver::Route;

TEST_F(WebmuleTest, AddressLookUpsAnswerWithHostAndPort) {
  server_.setLoginAddress("10.1.2.3", 9001);
  server_.setMediaAddress("10.1.2.4", 9002);
  SignalRecorder login(HttpResSender::instance(), &HttpResSender::sig_LoginNetInfo);
  SignalRecorder media(HttpResSender::instance(), &HttpResSender::sig_mediaServerInfo);
  Webmule::instance()->getLogIp();
  Webmule::instance()->getMediaSrvIp();
  ASSERT_TRUE(login.waitFor());
  ASSERT_TRUE(media.waitFor());
  EXPECT_EQ(login.last(), std::make_tuple(QString("10.1.2.3"), 9001));
  EXPECT_EQ(media.last(), std::make_tuple(QString("10.1.2.4"), 9002));
}

TEST_F(WebmuleTest, EveryFailedLookUpAnswersWithItsFailureSignalOnly) {
  for (const Failure failure : {Failure::ServerError, Failure::NotFound, Failure::Malformed}) {
    server_.setFailure(Route::LoginAddress, failure);
    server_.setFailure(Route::MediaAddress, failure);
    // New recorders in each turn start their counts at zero, so a signal of an earlier failure
    // cannot satisfy a later wait.
    SignalRecorder loginOk(HttpResSender::instance(), &HttpResSender::sig_LoginNetInfo);
    SignalRecorder loginFail(HttpResSender::instance(), &HttpResSender::sig_GetLoginNetFail);
    SignalRecorder mediaOk(HttpResSender::instance(), &HttpResSender::sig_mediaServerInfo);
    SignalRecorder mediaFail(HttpResSender::instance(), &HttpResSender::sig_getAVServerInfoFail);
    Webmule::instance()->getLogIp();
    Webmule::instance()->getMediaSrvIp();
    EXPECT_TRUE(loginFail.waitFor()) << int(failure);
    EXPECT_TRUE(mediaFail.waitFor()) << int(failure);
    // Means something only after both failure signals have arrived; checked sooner, it would pass
    // merely because nothing had been answered yet.
    EXPECT_EQ(loginOk.count() + mediaOk.count(), 0u);
  }
}

TEST_F(WebmuleTest, LookUpOfAnInvalidPortFails) {
  // 70000 is past 65535, the highest port, so an answer that was delivered well must still end in
  // the failure signal.
  server_.setLoginAddress("10.1.2.3", 70000);
  SignalRecorder loginFail(HttpResSender::instance(), &HttpResSender::sig_GetLoginNetFail);
  Webmule::instance()->getLogIp();
  EXPECT_TRUE(loginFail.waitFor());
}

TEST_F(WebmuleTest, LookUpAgainstAClosedPortFails) {
  // With the server gone there is no HTTP status to read, and the failed connection itself must
  // lead to the signal.
  server_.stop();
  SignalRecorder loginFail(HttpResSender::instance(), &HttpResSender::sig_GetLoginNetFail);
  Webmule::instance()->getLogIp();
  EXPECT_TRUE(loginFail.waitFor());
}

}  // namespace
