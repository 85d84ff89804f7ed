// The library object's set-up slots: Init starts the transport once and keeps the first callback
// object, a null one starts nothing and requests wait; the address slots hand the terminal
// access agent its address; a login before the transport is set up is refused; Release stops the worker threads, but
// never from a callback.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "korvo/IKorvoCommon.h"
#include "korvo/im_records.h"
#include "peer/loopback_peer.h"
#include "recording_notify.h"
#include "transport/agent_group.h"
#include "transport/agent_mgr.h"
#include "transport_harness.h"

namespace {

using vywire::AgentMgr;

int SignIn(IKorvoCommon& korvo) {
  LoginRequest_s record{};
  std::snprintf(record.login_name, sizeof record.login_name, "alice");
  std::snprintf(record.password, sizeof record.password, "0cc175b9c0f1b6a831c399e269772661");
  return korvo.Login(&record);
}

TEST(LibraryObject, ALoginBeforeInitIsRefusedAndNothingIsQueued) {
  IKorvoCommon* korvo = CreateIKorvoCommon();
  EXPECT_EQ(SignIn(*korvo), 0);
  korvo->Init(nullptr);  // starts nothing and sets no kind: still refused
  EXPECT_EQ(SignIn(*korvo), 0);
  for (int queue = 0; queue < vywire::AgentGroup::kQueueCount; ++queue) {
    EXPECT_EQ(AgentMgr::instance()->main_group()->queued(static_cast<vywire::AgentGroup::Queue>(queue)), 0u);
  }
  korvo->Release();
}

TEST(LibraryObject, InitWithoutACallbackObjectStartsNothingAndRequestsWait) {
  IKorvoCommon* korvo = CreateIKorvoCommon();
  EXPECT_EQ(CreateIKorvoCommon(), korvo);
  korvo->Init(nullptr);
  EXPECT_FALSE(AgentMgr::instance()->is_started());
  GetFriendListRequest_s record{};
  EXPECT_NE(korvo->GetFriendList(&record), 0);
  EXPECT_EQ(AgentMgr::instance()->main_group()->queued(vywire::AgentGroup::kQueueOther), 1u);
  korvo->Reserved();
  korvo->Release();  // no worker threads to stop; the object is gone
  EXPECT_FALSE(AgentMgr::instance()->is_started());
}

TEST(LibraryObject, AddressSlotsHandTheTerminalAccessAgentItsAddress) {
  vytest::LogCapture log;
  RecordingNotify notify;
  IKorvoCommon* korvo = CreateIKorvoCommon();
  korvo->Init(&notify);
  EXPECT_EQ(korvo->SetAddress("tas.example", 8000), 1);
  EXPECT_TRUE(log.WaitFor("TAS SetAddress tas.example_8000"));
  EXPECT_EQ(korvo->SetAddressList("a.example_1;b.example_2;"), 1);
  EXPECT_TRUE(log.WaitFor("TAS set address:b.example_2"));
  EXPECT_EQ(korvo->SetAddress(nullptr, 8000), 1);
  EXPECT_EQ(korvo->SetAddressList(nullptr), 1);
  EXPECT_EQ(log.Count("without a"), 2u);
  korvo->Release();
  EXPECT_FALSE(AgentMgr::instance()->is_started());
}

TEST(LibraryObject, ASecondInitKeepsTheFirstCallbackObject) {
  vytest::LogCapture log;
  devserver::LoopbackPeer server;
  RecordingNotify first;
  RecordingNotify second;
  IKorvoCommon* korvo = CreateIKorvoCommon();
  korvo->Init(&first);
  korvo->Init(&second);
  EXPECT_EQ(log.Count("vywire::Init AgentMgr::instance()->is_started()!"), 1u);

  korvo->SetAddressList(server.address().c_str());
  SignIn(*korvo);
  ASSERT_TRUE(first.WaitFor("OnConnectHandler"));
  vytest::TransportRig::Settle();
  EXPECT_EQ(second.Count("OnConnectHandler"), 0u);
  korvo->Release();
}

TEST(LibraryObject, ReleaseFromACallbackIsRefused) {
  vytest::LogCapture log;
  devserver::LoopbackPeer server;
  RecordingNotify notify;
  IKorvoCommon* korvo = CreateIKorvoCommon();
  notify.set_during_call([korvo](const std::string& slot) {
    if (slot == "OnConnectHandler") korvo->Release();
  });
  korvo->Init(&notify);
  korvo->SetAddressList(server.address().c_str());
  SignIn(*korvo);
  ASSERT_TRUE(notify.WaitFor("OnConnectHandler"));
  EXPECT_EQ(log.Count("CKorvoCommonImpl::Release refused on a worker thread"), 1u);
  EXPECT_TRUE(AgentMgr::instance()->is_started());

  notify.set_during_call(nullptr);
  korvo->Release();
  EXPECT_FALSE(AgentMgr::instance()->is_started());
}

}  // namespace
