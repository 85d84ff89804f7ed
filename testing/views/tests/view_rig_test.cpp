// The view-test rig on its own: the facade's agents send through the recording client, the
// sign-in keeps the user's 64 bits, what the test plays as the server reaches the agents, and the
// client's settings stay in the test's home.
#include "view_rig.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "packed_value.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cstring>

namespace {

TEST(ViewRig, SignsInBeyondThirtyTwoBitsAndPlaysTheServerToTheFacadesAgents) {
  ViewRig rig;
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  EXPECT_EQ(users->getCurrentUserId(), kViewRigUser);
  SHOW_USER_INFO me;
  users->getCurrentUserInfo(me);
  EXPECT_EQ(me.nickName, "Alice");
  const std::vector<LoginRequest_s> logins = rig.requests<LoginRequest_s>("Login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_STREQ(logins[0].login_name, "alice");

  BuddyAgent* buddies = VyClient::instance()->getBuddyAgent();
  SignalRecorder<Vy_FriendStateInfo> states(buddies, &BuddyAgent::sig_friendStateNotify);
  rig.play([](IKorvoCallBackNotify& server) {
    FriendOnlineState_s push{};
    push.user_id = (quint64(7) << 32) + 5;
    push.online_state = Busy;
    std::strcpy(push.mts_ip, "10.0.0.9");
    push.mts_port = 7100;
    server.RecvMsg_FriendStateNotify(reinterpret_cast<const char*>(&push));
  });
  rig.settle();
  ASSERT_EQ(states.count(), 1u);  // delivered by settle alone
  EXPECT_EQ(std::get<0>(states.last()).userId, (quint64(7) << 32) + 5);
  EXPECT_EQ(std::get<0>(states.last()).mtsIp, "10.0.0.9");

  // A request of the agents is read back at the fake.
  emit buddies->getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kViewRigUser, 0});
  ASSERT_TRUE(rig.waitForRequest("GetBranchList"));
  EXPECT_EQ(vytest::Value(rig.requests<GetBranchListRequest_s>("GetBranchList").at(0).user_id), kViewRigUser);
  EXPECT_GT(rig.lastCseq("GetBranchList"), rig.lastCseq("Login"));
}

// Something made before the rig (a widget, a view) read the settings: Qt keeps the folder it found
// then for the rest of the process, so the rig's settings go where the client reads them, and
// that is the test's home, never the home of whoever runs the tests.
TEST(ViewRig, TheClientsSettingsStayInTheTestsHomeWhenTheyWereReadBeforeTheRig) {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").value("hallProgram");
  ViewRig rig;
  const QSettings client(QSettings::IniFormat, QSettings::UserScope, "vy", "client");
  EXPECT_TRUE(client.fileName().startsWith(rig.home() + "/")) << client.fileName() << " outside " << rig.home();
  EXPECT_EQ(client.value("hallProgram").toString(), "/nonexistent/hall");
}

}  // namespace
