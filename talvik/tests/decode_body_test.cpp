// Decoding a wire body quietly: a body that does not decode or lacks a required field (at the top or
// in a nested message) is refused as ParseFromArray refuses it, and the runtime logs nothing.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "proto/decode_body.h"
#include "protobuf_runtime_log.h"
#include "terminal_protocol.pb.h"

namespace {

// Sets enough fields for the body to decode, as CompleteBodyReplacesEarlierContent relies on; the
// password and cut-short cases are made by damaging this one message.
TerminalProtocol::LoginRequest CompleteLogin() {
  TerminalProtocol::LoginRequest login;
  login.set_login_name("alice");
  login.set_password("secret");
  login.set_online_state(1);
  login.set_terminal_type(2);
  return login;
}

// SerializePartialAsString writes what is set without checking required fields, so the gap reaches
// the decoder.
std::string LoginWithoutPassword() {
  TerminalProtocol::LoginRequest login = CompleteLogin();
  login.clear_password();
  return login.SerializePartialAsString();
}

std::string KickWithIncompleteResult() {
  TerminalProtocol::KickUserOffline kick;
  kick.mutable_result()->set_code(1);
  return kick.SerializePartialAsString();
}

// A plain function pointer keeps RefusedCase copyable for ::testing::Values, which a unique_ptr
// member would not.
template <typename Message>
std::unique_ptr<google::protobuf::MessageLite> Make() {
  return std::make_unique<Message>();
}

struct RefusedCase {
  const char* name;
  std::unique_ptr<google::protobuf::MessageLite> (*make)();
  std::string body;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RefusedCase.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class DecodeBodyRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DecodeBodyRefuses, WithoutAWordFromTheRuntime) {
  RuntimeLog log;
  const std::unique_ptr<google::protobuf::MessageLite> message = GetParam().make();
  EXPECT_FALSE(vyproto::DecodeBody(*message, GetParam().body));
  EXPECT_EQ(RuntimeLog::lines(), std::vector<std::string>{});
}

// The empty body is valid wire format and fails only on required fields. "alice" and "secret"
// alone hold 11 characters, so 9 bytes cannot carry both. In the last row each byte has its
// continuation bit set, so the first tag never ends.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DecodeBodyRefuses,
    ::testing::Values(
        RefusedCase{"Empty", Make<TerminalProtocol::LoginRequest>, std::string()},
        RefusedCase{"RequiredFieldMissing", Make<TerminalProtocol::LoginRequest>, LoginWithoutPassword()},
        RefusedCase{"NestedRequiredFieldMissing", Make<TerminalProtocol::KickUserOffline>, KickWithIncompleteResult()},
        RefusedCase{"CutShort", Make<TerminalProtocol::LoginRequest>, CompleteLogin().SerializeAsString().substr(0, 9)},
        RefusedCase{"NotProtobuf", Make<TerminalProtocol::LoginRequest>, std::string("\xFF\xFF\xFF\xFF", 4)}),
    [](const ::testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.name); });

TEST(DecodeBody, CompleteBodyReplacesEarlierContent) {
  TerminalProtocol::LoginRequest login;
  // CompleteLogin leaves this field unset, so a decode that merged instead of replacing would
  // serialize to more than body.
  login.set_mac_addr("left over");
  const std::string body = CompleteLogin().SerializeAsString();
  ASSERT_TRUE(vyproto::DecodeBody(login, body.data(), body.size()));
  EXPECT_EQ(login.SerializeAsString(), body);
}

}  // namespace
