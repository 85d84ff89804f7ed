// A show's requests against the stand-in: the share answer arrives as the service wrote it,
// every request to start a show is answered exactly once with whether the service took it, and
// the popular anchors arrive in order without the one whose picture would leave the image host.
#include "webmule_fixture.h"

#include "gearbin/net_transfer.h"

namespace {

using devserver::Failure;
using devserver::Route;

TEST_F(WebmuleTest, TheShareAnswerArrivesAsTheServiceWroteItRefusalIncluded) {
  SignalRecorder shares(HttpResSender::instance(), &HttpResSender::sig_getShareLive);
  Webmule::instance()->getShareLive(80001, 10001);
  ASSERT_TRUE(shares.waitFor());
  const QString base = QString::fromStdString(server_.baseUrl());
  // The whole text is compared, so the body must be handed on unchanged; parsing it and writing it
  // again could alter the order of its members. A single arg() fills both places marked %1.
  EXPECT_EQ(std::get<0>(shares.last()),
            QStringLiteral(R"({"resultcode":200,"result":{"video":"%1/live/play/80001.flv",)"
                           R"("screenPic":"%1/image/share_80001.png"}})")
                .arg(base));
  const auto asked = server_.queries("/live/index/shareurl");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].find("anchorid")->second, "10001");

  server_.setShareRefused(true);
  Webmule::instance()->getShareLive(80001, 10001);
  // A refusal is passed on like any other answer and not turned into silence; reading the code is
  // left to the receiver. The count of two shows that this is a second signal and not the first
  // one again.
  ASSERT_TRUE(shares.waitFor(2));
  EXPECT_EQ(std::get<0>(shares.last()), QStringLiteral(R"({"resultcode":403,"result":null})"));

  // A failed transfer is logged; nothing is said for it.
  server_.setFailure(Route::Show, Failure::ServerError);
  Webmule::instance()->getShareLive(80001, 10001);
  // Two shares were answered above, so the third is the failing one. The failure may be lifted
  // only after this, or the request could still succeed.
  ASSERT_TRUE(waitUntil([&] { return server_.answered("/live/index/shareurl") == 3; }));
  // The absence of a signal cannot be waited for, so a later request marks the point at which a
  // wrong share signal would have been counted.
  SignalRecorder marker(HttpResSender::instance(), &HttpResSender::sig_onGetPopularAnchor);
  server_.setFailure(Route::Show, Failure::None);
  Webmule::instance()->getPopularAnchor();  // answered after the failed share
  ASSERT_TRUE(marker.waitFor());
  EXPECT_EQ(shares.count(), 2u);
}

TEST_F(WebmuleTest, EveryStartOfAShowIsAnsweredOnceWithWhetherItWasTaken) {
  // The "no answer" case ends only when the transfer times out, so the limit is set short to keep
  // the test quick.
  NetTransfer::instance()->setTransferTimeout(500);
  struct Case {
    const char* name;
    bool refused;
    Failure failure;
    bool taken;
  };
  const Case cases[] = {{"taken", false, Failure::None, true},
                        {"refused", true, Failure::None, false},
                        {"500", false, Failure::ServerError, false},
                        {"not JSON", false, Failure::Malformed, false},
                        {"no answer", false, Failure::Hang, false}};
  SignalRecorder answers(HttpResSender::instance(), &HttpResSender::sig_startlive);
  std::size_t expected = 0;
  for (const Case& c : cases) {
    server_.setStartLiveRefused(c.refused);
    server_.setFailure(Route::Show, c.failure);
    Webmule::instance()->requestStartLive(80001, 2);
    // The recorder lives through all the cases, so case n waits for the nth answer in total. A
    // missing answer stops the test with the name of its case.
    ASSERT_TRUE(answers.waitFor(++expected)) << c.name;
    EXPECT_EQ(std::get<0>(answers.last()), c.taken) << c.name;
    // Lets go of a request the server is still holding, so it does not linger into the next case.
    server_.releaseHung();
  }
  // No second answer for any of them.
  server_.setFailure(Route::Show, Failure::None);
  server_.setStartLiveRefused(false);
  // One more start, a successful one, follows the five cases. Had any of them been answered twice,
  // the total would be above six.
  Webmule::instance()->requestStartLive(80001, 1);
  ASSERT_TRUE(answers.waitFor(expected + 1));
  EXPECT_TRUE(std::get<0>(answers.last()));
  EXPECT_EQ(answers.count(), expected + 1);
  // The cases sent type 2 and the last start sent 1, so the newest request must show the type of
  // its own call.
  EXPECT_EQ(server_.queries("/live/MobileAnchor/startLive").back().find("type")->second, "1");
}

TEST_F(WebmuleTest, PopularAnchorsArriveInOrderWithoutAPictureLeavingTheImageHost) {
  SignalRecorder anchors(HttpResSender::instance(), &HttpResSender::sig_onGetPopularAnchor);
  Webmule::instance()->getPopularAnchor();
  // No recorder listens for this one; that the request reached the service is checked further
  // down.
  Webmule::instance()->getPopularUser();
  ASSERT_TRUE(anchors.waitFor());
  const QList<PopularAnchor> list = std::get<0>(anchors.last());
  const QString images = QString::fromStdString(server_.baseUrl()) + "/image/";
  // The server also offers an anchor whose picture climbs out of the image folder with "../". It
  // is dropped whole, and the other two keep their order, their bare picture names completed to
  // full addresses.
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].anchorId, 10001u);
  EXPECT_EQ(list[0].pictureUrl, images + "popular_10001.png");
  EXPECT_EQ(list[1].anchorId, 10003u);
  EXPECT_EQ(list[1].pictureUrl, images + "popular_10003.png");
  // The refused picture is named in the log, so an anchor missing from the list can be explained.
  EXPECT_TRUE(waitUntil([&] { return logLines().join('\n').contains("../popular_outside.png"); }));
  EXPECT_TRUE(waitUntil([&] { return server_.queries("/live/PopulaUser/PoPuLaUser").size() == 1; }));

  server_.setFailure(Route::Show, Failure::Malformed);
  Webmule::instance()->getPopularAnchor();
  // Waiting for the log line makes sure the malformed answer has been handled before the count
  // shows that it raised no second signal.
  ASSERT_TRUE(waitUntil([&] { return logLines().join('\n').contains("the popular anchors"); }));
  EXPECT_EQ(anchors.count(), 1u);
}

}  // namespace
