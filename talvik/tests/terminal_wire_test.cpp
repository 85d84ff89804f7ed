// Golden bytes of the terminal access bodies. The server and the client agree on bytes,
// not on classes: fields go out in number order whatever the order they were set in,
// a present field is written even at its default, required fields are checked at every
// depth on receipt, repeated ids go out unpacked but are read in either form, and what
// the schema does not declare is kept and written back untouched.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "proto/decode_body.h"
#include "terminal_protocol.pb.h"
#include "wire_bytes.h"

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using wiretest::fromHex;
using wiretest::toHex;
using wiretest::wireHex;

// A fresh message of the terminal access schema, by its name within the package.
std::unique_ptr<Message> newMessage(const std::string& name) {
  // An unknown name gives nullptr here instead of a crash in the factory below, so a misspelt
  // table row fails its own assertion. The lookup covers the types compiled into this binary.
  const auto* type =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("TerminalProtocol." + name);
  if (type == nullptr) return nullptr;
  return std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

// One field assignment of a case table: "field" or "sub.field", the value as text.
// Assigning a repeated field appends to it.
struct Assignment {
  std::string path;
  std::string value;
};

// Sets one field through reflection, so a single table can hold rows for many message types. It
// must return void, because ASSERT and FAIL leave by a plain return; that ends this call alone,
// and the caller carries on with the failure recorded.
void assign(Message& message, const std::string& path, const std::string& value) {
  const auto dot = path.find('.');
  const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(path.substr(0, dot));
  ASSERT_NE(field, nullptr) << message.GetTypeName() << " has no field " << path;
  const auto* reflection = message.GetReflection();
  if (dot != std::string::npos) {
    // MutableMessage creates the sub-message on first use and returns the same one later, so
    // "result.msg" and "result.code" fill a single result in whichever order they come.
    assign(*reflection->MutableMessage(&message, field), path.substr(dot + 1), value);
    return;
  }
  const bool repeated = field->is_repeated();
  // Reflection setters demand the exact C++ type of the field and abort the process on a mismatch,
  // so the type decides which call is made.
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_UINT64:
      // A repeated field must go through Add and a singular one through Set. This is the one type
      // for which both are handled; the cases below refuse a repeated field.
      if (repeated)
        reflection->AddUInt64(&message, field, std::stoull(value));
      else
        reflection->SetUInt64(&message, field, std::stoull(value));
      return;
    case FieldDescriptor::CPPTYPE_UINT32:
      ASSERT_FALSE(repeated);
      reflection->SetUInt32(&message, field, static_cast<uint32_t>(std::stoul(value)));
      return;
    case FieldDescriptor::CPPTYPE_INT32:
      ASSERT_FALSE(repeated);
      // Negative text is accepted: "-1" reaches the wire sign-extended to 64 bits, which at seven
      // bits a byte makes ten bytes.
      reflection->SetInt32(&message, field, std::stoi(value));
      return;
    case FieldDescriptor::CPPTYPE_BOOL:
      ASSERT_FALSE(repeated);
      // Setting false still marks the field present, so {"has_camera", "false"} is written as 30
      // 00.
      reflection->SetBool(&message, field, value == "true");
      return;
    case FieldDescriptor::CPPTYPE_STRING:
      ASSERT_FALSE(repeated);
      reflection->SetString(&message, field, value);
      return;
    default: FAIL() << "no case table assigns " << field->full_name();
  }
}

// Applies the assignments in the order given, which lets a table prove that the order of setting
// does not reach the bytes. Returns nullptr for an unknown message name; a bad assignment is
// recorded as a failure and the rest still run.
std::unique_ptr<Message> build(const std::string& name, const std::vector<Assignment>& assignments) {
  auto message = newMessage(name);
  if (message == nullptr) return nullptr;
  for (const auto& a : assignments) assign(*message, a.path, a.value);
  return message;
}

bool present(const Message& message, const std::string& fieldName) {
  const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(fieldName);
  const auto* reflection = message.GetReflection();
  // HasField may not be called on a repeated field, nor FieldSize on a singular one. A repeated
  // field counts as present once it has an element.
  return field->is_repeated() ? reflection->FieldSize(message, field) > 0 : reflection->HasField(message, field);
}

std::vector<uint64_t> ids(const Message& message, const std::string& fieldName) {
  const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(fieldName);
  std::vector<uint64_t> out;
  for (int i = 0; i < message.GetReflection()->FieldSize(message, field); ++i)
    out.push_back(message.GetReflection()->GetRepeatedUInt64(message, field, i));
  return out;
}

TEST(TerminalWire, LoginRequestAndAnswerRoundTrip) {
  // What the terminal access connection sends: fields 1 to 4 and 7, online state and
  // login kind written although they are 0.
  TerminalProtocol::LoginRequest request;
  // The setters run from the highest field number down, while the expected bytes run from field 1
  // up. A tag is the field number times 8 plus the wire type: login_name is 1*8+2 = 0A, and
  // login_type, a varint, is 7*8+0 = 38.
  request.set_login_type(0);
  request.set_terminal_type(6);
  request.set_online_state(0);
  request.set_password("5eb65d433a752f20d1da4eb86c784c8a");
  request.set_login_name("alice");
  const std::string requestHex =
      "0A 05 61 6C 69 63 65 "
      "12 20 35 65 62 65 32 32 39 34 65 63 64 30 65 30 66 30 38 65 61 62 37 36 39 30 64 32 61 36 65 65 36 39 "
      "18 00 20 06 38 00";
  EXPECT_EQ(wireHex(request), requestHex);
  TerminalProtocol::LoginRequest sent;
  ASSERT_TRUE(sent.ParseFromString(fromHex(requestHex)));
  EXPECT_EQ(sent.login_name(), "alice");
  EXPECT_EQ(sent.terminal_type(), 6u);
  // A 0 that arrived still counts as set, which comparing values could not tell from a field that
  // was left out.
  EXPECT_TRUE(sent.has_online_state());
  EXPECT_TRUE(sent.has_login_type());
  EXPECT_FALSE(sent.has_mac_addr());
  EXPECT_FALSE(sent.has_has_camera());

  TerminalProtocol::LoginResponse answer;
  answer.set_mts_port(8001);
  answer.set_mts_ip("10.0.0.1");
  answer.set_token("t0k");
  answer.set_nick_name("A");
  answer.set_vy_number(88);
  answer.set_user_id(10001);
  answer.mutable_result()->set_msg("ok");
  answer.mutable_result()->set_code(0);
  // Varints carry seven bits a byte, lowest first, with the top bit set on all but the last. The
  // user id 10001 is 78*128 + 17, so it goes out as 91 4E; the port 8001 is 62*128 + 65, so C1 3E.
  // The leading 0A 06 announces the six bytes of the nested result.
  const std::string answerHex =
      "0A 06 08 00 12 02 6F 6B 10 91 4E 18 58 22 01 41 3A 03 74 30 6B "
      "42 08 31 30 2E 30 2E 30 2E 31 48 C1 3E";
  EXPECT_EQ(wireHex(answer), answerHex);
  TerminalProtocol::LoginResponse received;
  ASSERT_TRUE(received.ParseFromString(fromHex(answerHex)));
  EXPECT_EQ(received.result().code(), 0u);
  EXPECT_EQ(received.result().msg(), "ok");
  EXPECT_EQ(received.user_id(), 10001u);
  EXPECT_EQ(received.vy_number(), 88u);
  EXPECT_EQ(received.nick_name(), "A");
  EXPECT_EQ(received.token(), "t0k");
  EXPECT_EQ(received.mts_ip(), "10.0.0.1");
  EXPECT_EQ(received.mts_port(), 8001u);
  EXPECT_FALSE(received.has_avatar_id());

  // The result alone completes a login; the rest reads as zero or empty.
  ASSERT_TRUE(received.ParseFromString(fromHex("0A 04 08 00 12 00")));
  // ParseFromString clears the message before reading, so the user id 10001 and the token of the
  // previous body are gone although the same object is used.
  EXPECT_FALSE(received.has_user_id());
  EXPECT_EQ(received.user_id(), 0u);
  EXPECT_EQ(received.token(), "");
  EXPECT_EQ(received.mts_ip(), "");
  EXPECT_EQ(received.mts_port(), 0u);
}

struct WrittenCase {
  const char* message;
  // Listed out of number order in the rows below, so a writer that followed the order of setting
  // would give other bytes.
  std::vector<Assignment> setInThisOrder;
  const char* hex;
};

TEST(TerminalWire, FieldsGoOutInNumberOrderAndPresentDefaultsAreWritten) {
  // In the AddFriendVerifyRequest row 4294967295 fills 32 bits and takes five varint bytes, FF FF
  // FF FF 0F, the last holding the remaining four bits. A two-byte tag works the same way:
  // friend_id as field 17 gives 17*8 = 136 = 1*128 + 8, so 88 01.
  const WrittenCase cases[] = {
      {"LoginRequest",
       {{"login_type", "1"},
        {"has_camera", "0"},
        {"mac_addr", "12.123"},
        {"terminal_type", "6"},
        {"online_state", "2"},
        {"password", "p"},
        {"login_name", "a"}},
       "0A 01 61 12 01 70 18 02 20 06 2A 06 31 32 2E 31 32 33 30 00 38 01"},
      {"ChangeOnlineStateRequest",
       {{"online_state", "0"}, {"terminal_type", "0"}, {"user_id", "7"}},
       "08 07 10 00 18 00"},
      {"UserOnlineStateInfo", {{"has_camera", "false"}, {"user_id", "1"}}, "08 01 30 00"},
      {"AddFriendVerifyRequest",
       {{"verify_msg", "hi"}, {"question_type", "4294967295"}, {"type", "1"}, {"friend_id", "2"}, {"user_id", "1"}},
       "08 01 10 02 18 01 20 FF FF FF FF 0F 2A 02 68 69"},
      {"AddFriendConfirmRequest",
       {{"friend_id", "3"}, {"user_id", "2"}, {"result.msg", "ok"}, {"result.code", "1"}},
       "0A 06 08 01 12 02 6F 6B 10 02 18 03"},
      {"ExitGroupResponse",
       {{"result.msg", ""}, {"result.code", "0"}, {"group_id", "2"}, {"user_id", "1"}},
       "08 01 10 02 1A 04 08 00 12 00"},
      {"CreateGroupRequest",
       {{"sub_type", "0"},
        {"avatar_id", "0"},
        {"group_intro", "i"},
        {"verify_type", "1"},
        {"group_icon", ""},
        {"group_type", "0"},
        {"group_name", "g"},
        {"user_id", "1"}},
       "08 01 12 01 67 18 00 22 00 28 01 32 01 69 40 00 48 00"},
      {"UpdateGroupInfoRequest",
       {{"sub_type", "0"},
        {"avatar_id", "0"},
        {"avatar", ""},
        {"group_notice", ""},
        {"group_intro", ""},
        {"type", "0"},
        {"remark", ""},
        {"group_name", ""},
        {"group_id", "0"},
        {"user_id", "0"}},
       "08 00 10 00 1A 00 22 00 28 00 32 00 3A 00 42 00 48 00 50 00"},
      {"GetGroupInfoResponse",
       {{"owner_id", "6"},
        {"avatar_id", "5"},
        {"group_number", "4"},
        {"sub_type", "3"},
        {"group_id", "2"},
        {"user_id", "1"}},
       "08 01 10 02 48 03 50 04 58 05 60 06"},
      {"UpdateGroupUserCardRequest",
       {{"group_user_id", "1"},
        {"remark", ""},
        {"email", ""},
        {"tel", ""},
        {"nickname", ""},
        {"group_id", "2"},
        {"user_id", "1"}},
       "08 01 10 02 1A 00 22 00 2A 00 32 00 38 01"},
      // Fields 16 and 17 take two-byte tags.
      {"GetUserInfoResponse", {{"friend_id", "2"}, {"real_name", "x"}, {"user_id", "1"}}, "08 01 82 01 01 78 88 01 02"},
      {"UpdateAvatarRequest", {{"avatar", "a"}, {"avatar_id", "7"}, {"user_id", "1"}}, "08 01 10 07 1A 01 61"},
      {"UpdateBranchNameRequest",
       {{"branch_sort", "0"}, {"branch_name", "b"}, {"branch_id", "2"}, {"user_id", "1"}},
       "08 01 10 02 1A 01 62 20 00"},
      // The card request has no field 2: the group goes out under the tag of field 3.
      {"GetGroupUserCardRequest", {{"group_id", "2"}, {"user_id", "1"}}, "08 01 18 02"},
      // A signed mode takes ten bytes, an unsigned one at most five.
      {"GetGroupOptionResponse",
       {{"msg_mode", "-1"}, {"result.msg", ""}, {"result.code", "0"}},
       "0A 04 08 00 12 00 30 FF FF FF FF FF FF FF FF FF 01"},
      {"SetGroupMsgModeRequest",
       {{"msg_mode", "4294967295"}, {"group_id", "2"}, {"user_id", "1"}},
       "08 01 10 02 18 FF FF FF FF 0F"},
      // Requests go out without the required-field check: what was not set is missing.
      {"JoinGroupVerifyRequest", {{"group_manager_id", "9"}, {"user_id", "1"}}, "08 01 28 09"},
  };
  for (const auto& c : cases) {
    auto message = build(c.message, c.setInThisOrder);
    // Ends the whole test on an unknown name, since the lines below dereference the pointer.
    ASSERT_NE(message, nullptr) << c.message;
    EXPECT_EQ(wireHex(*message), c.hex) << c.message;
    // The library computes this size apart from the writing and relies on it for nested lengths,
    // so the two have to agree.
    EXPECT_EQ(message->ByteSizeLong(), fromHex(c.hex).size()) << c.message;
  }
}

struct ParseCase {
  const char* message;
  const char* hex;
  bool parses;
};

// Asserting in a function of its own means that an unknown name ends this one row, and the loops
// that call it go on to the next. Just the verdict is compared, not the decoded content.
void expectParses(const ParseCase& c) {
  auto message = newMessage(c.message);
  ASSERT_NE(message, nullptr) << c.message;
  EXPECT_EQ(vyproto::DecodeBody(*message, fromHex(c.hex)), c.parses) << c.message << " <" << c.hex << ">";
}

TEST(TerminalWire, RequiredFieldsAreCheckedAtEveryDepth) {
  // A nested example: in 08 01 1A 06 08 02 22 02 12 00, field 3 holds six bytes, field 4 inside
  // them holds two, and those carry field 2 but not the required field 1. That gap two levels down
  // fails the outer message, while the same body with 08 03 in its place passes. In the merging
  // row, code 5 comes from the first piece and the empty msg from the second.
  const ParseCase cases[] = {
      {"LoginResponse", "", false},
      {"LoginResponse", "0A 02 08 00", false},  // result without msg
      {"LoginResponse", "0A 02 12 00", false},  // result without code
      {"LoginResponse", "0A 04 08 00 12 00", true},
      {"LoginResponse", "0A 02 08 05 0A 02 12 00", true},  // a repeated sub-message merges
      {"LogoutResponse", "0A 02 12 00 10 01", false},
      {"KickUserOffline", "12 01 61 18 50", false},
      {"GetGroupOptionResponse", "10 01 18 02 20 01", false},
      {"GetGroupManagerListResponse", "18 05", false},
      {"GetGroupManagerListResponse", "18 05 22 04 08 00 12 00", true},
      {"GetFriendVerifyInfoResponse", "08 01", false},
      {"ExitGroupResponse", "08 01 10 02", false},
      {"AddFriendNotify", "0A 04 08 01 12 00 10 01 18 02", false},  // no type
      // The one optional result: absent is fine, present but incomplete is not.
      {"DeleteGroupResponse", "", true},
      {"DeleteGroupResponse", "1A 02 12 00", false},
      // One incomplete element fails the whole list.
      {"GetBranchListResponse", "08 01 1A 02 08 02", true},
      {"GetBranchListResponse", "08 01 1A 06 08 02 22 02 08 03", true},
      {"GetBranchListResponse", "08 01 1A 06 08 02 22 02 12 00", false},
      {"GetFriendBasicInfoResponse", "", true},
      {"GetFriendBasicInfoResponse", "12 02 12 00", false},
      {"GetUserOnlineStateResponse", "", true},
      {"GetUserOnlineStateResponse", "0A 02 10 01", false},
      {"FriendsOnlineStateNotify", "08 01 10 02 18 05 22 06 08 07 10 06 18 00", true},
      {"FriendsOnlineStateNotify", "08 01 10 02 18 05 22 04 08 07 18 00", false},
      {"GetGroupListResponse", "08 01 12 02 12 00", false},
      {"GetGroupUserInfoResponse", "12 02 08 05", true},
      {"GetGroupUserInfoResponse", "08 01 12 02 10 00", false},
      {"SearchGroupUserListResponse", "12 02 08 05", false},
      {"GetGroupUserListResponse", "", true},
      {"JoinGroupVerifyRequest", "08 01 10 02 18 02 28 09", false},
      {"JoinGroupVerifyRequest", "08 01 10 02 22 00", true},
      {"InviteJoinGroupReply", "08 01 10 02 18 03 20 00", true},
      {"InviteJoinGroupReply", "08 01 10 02 18 03", false},
      {"GetUserInfoRequest", "08 01", false},
      {"SetGroupTalkModeRequest", "08 01 10 02", false},
      {"UpdateGroupRemarkRequest", "08 01 10 02 18 03", true},
      {"UpdateGroupRemarkRequest", "08 01 10 02 22 00", false},
      {"KickoutGroupUserRequest", "08 01", true},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(TerminalWire, MalformedBodiesFailToParse) {
  // The row starting with 09 is well formed on the wire: field 1 as eight fixed bytes. The parser
  // sets it aside as unknown, and the body fails because the required id is then missing. In the
  // length row 0A 05 promises five bytes and four follow; in the last row the varint has eleven
  // bytes where ten are the limit.
  const ParseCase cases[] = {
      {"KeepaliveRequest", "08", false},                                   // cut inside a value
      {"KeepaliveRequest", "08 01 10", false},                             // cut after a tag
      {"KeepaliveRequest", "08 01 00", false},                             // zero tag before the end
      {"KeepaliveRequest", "09 01 00 00 00 00 00 00 00", false},           // required id with another wire type
      {"LoginResponse", "0A 05 08 00 12 00", false},                       // length beyond the body
      {"KeepaliveRequest", "08 FF FF FF FF FF FF FF FF FF FF 01", false},  // varint too long
  };
  for (const auto& c : cases) expectParses(c);
}

struct RepeatedCase {
  const char* message;
  // Set before the ids. Required fields of the message belong here, or parsing the written form
  // would be refused.
  std::vector<Assignment> others;
  const char* field;
  std::vector<uint64_t> ids;
  const char* written;
  std::vector<const char*> alsoAccepted;
};

TEST(TerminalWire, RepeatedIdsAreWrittenUnpackedAndAcceptedPacked) {
  // 300 is 2*128 + 44, so it is AC 02 in both forms. Unpacked, each id has its own tag 08; packed,
  // one tag 0A and a byte length, 3 for 01 AC 02, cover them all. An empty packed block, 0A 00,
  // adds no id and leaves no trace when the message is written again.
  const RepeatedCase cases[] = {
      {"GetUserOnlineStateRequest", {}, "user_id", {1, 300}, "08 01 08 AC 02", {"0A 03 01 AC 02"}},
      {"GetUserOnlineStateRequest", {}, "user_id", {}, "", {"0A 00"}},
      {"GetUserOnlineStateRequest",
       {},
       "user_id",
       {1, 2, 3, 4},
       "08 01 08 02 08 03 08 04",
       {"0A 04 01 02 03 04", "08 01 0A 02 02 03 08 04"}},  // mixed forms append in arrival order
      {"GetFriendListResponse", {{"user_id", "9"}}, "friend_id", {1, 2}, "08 09 18 01 18 02", {"08 09 1A 02 01 02"}},
      {"GetFriendBasicInfoRequest", {{"user_id", "9"}}, "friend_id", {5}, "08 09 10 05", {"08 09 12 01 05"}},
      {"GetGroupUserInfoRequest", {{"group_id", "9"}}, "user_id", {}, "08 09", {"08 09 12 00"}},
      {"InviteJoinGroupRequest",
       {{"group_id", "2"}, {"admin_id", "1"}},
       "user_id",
       {3, 4},
       "08 01 10 02 18 03 18 04",
       {"08 01 10 02 1A 02 03 04"}},
      {"GetGroupManagerListResponse",
       {{"result.code", "0"}, {"result.msg", ""}},
       "group_user_id",
       {7, 8},
       "18 07 18 08 22 04 08 00 12 00",
       {"1A 02 07 08 22 04 08 00 12 00"}},
  };
  for (const auto& c : cases) {
    auto message = build(c.message, c.others);
    ASSERT_NE(message, nullptr) << c.message;
    // The ids go through text because assign takes text, and each call appends one. With no ids
    // the field stays absent and not even its tag is written.
    for (uint64_t id : c.ids) assign(*message, c.field, std::to_string(id));
    EXPECT_EQ(wireHex(*message), c.written) << c.message;

    std::vector<const char*> forms = c.alsoAccepted;
    forms.push_back(c.written);
    for (const char* hex : forms) {
      auto received = newMessage(c.message);
      ASSERT_TRUE(received->ParseFromString(fromHex(hex))) << c.message << " <" << hex << ">";
      EXPECT_EQ(ids(*received, c.field), c.ids) << c.message << " <" << hex << ">";
      // Whatever form came in, the ids go out unpacked, so a message passed on can differ in bytes
      // from the one received while meaning the same.
      EXPECT_EQ(wireHex(*received), c.written) << c.message << " <" << hex << ">";
    }
  }
}

struct UnknownCase {
  const char* message;
  const char* received;
  // Declared fields come first, in number order, and unknown ones after them, so this differs from
  // the received bytes when an unknown field stood before a declared one.
  const char* writtenBack;
  const char* leftUnset;  // the declared field that arrived with another wire type
};

TEST(TerminalWire, UndeclaredAndMistypedFieldsAreKeptAsUnknown) {
  // In the first row the undeclared field 5, 28 09, moves behind field 6. In the first
  // LoginResponse row field 2 arrives as a string although user_id is a varint, so it is kept but
  // not read. The last row has the bytes that KeepaliveRequest refuses; here user_id is repeated,
  // so nothing required is missing and the body passes.
  const UnknownCase cases[] = {
      {"UserOnlineStateInfo", "08 01 28 09 30 01", "08 01 30 01 28 09", nullptr},
      {"FriendBasicInfo", "08 01 1A 01 61 20 03 28 02", "08 01 28 02 1A 01 61 20 03", nullptr},
      {"DeleteGroupResponse", "08 05 12 00 1A 04 08 00 12 00", "1A 04 08 00 12 00 08 05 12 00", nullptr},
      {"GetGroupUserCardRequest", "08 01 10 07 18 02", "08 01 18 02 10 07", nullptr},
      {"LoginResponse", "0A 04 08 00 12 00 12 01 41", "0A 04 08 00 12 00 12 01 41", "user_id"},
      {"KickUserOffline", "0A 04 08 01 12 00 10 05 18 50", "0A 04 08 01 12 00 18 50 10 05", "ip"},
      {"GetGroupOptionResponse", "0A 04 08 00 12 00 35 01 00 00 00", "0A 04 08 00 12 00 35 01 00 00 00", "msg_mode"},
      {"GetUserOnlineStateRequest", "09 01 00 00 00 00 00 00 00", "09 01 00 00 00 00 00 00 00", "user_id"},
  };
  for (const auto& c : cases) {
    auto message = newMessage(c.message);
    ASSERT_NE(message, nullptr) << c.message;
    ASSERT_TRUE(message->ParseFromString(fromHex(c.received))) << c.message;
    // Proves that the row does exercise unknown fields: if the schema came to declare the field as
    // sent, the count would drop to 0.
    EXPECT_GT(message->GetReflection()->GetUnknownFields(*message).field_count(), 0) << c.message;
    if (c.leftUnset != nullptr) {
      EXPECT_FALSE(present(*message, c.leftUnset)) << c.message << "." << c.leftUnset;
    }
    EXPECT_EQ(wireHex(*message), c.writtenBack) << c.message;
  }
}

TEST(TerminalWire, StringsPassAsRawBytes) {
  const char* const texts[] = {
      "",
      "FF FE 00 80",                                                     // not UTF-8, with a NUL inside
      "C4 E3 BA C3",                                                     // another code page
      "E5 BE 88 E9 AB 98 E5 85 B4 E5 8A A0 E5 85 A5 E8 AF A5 E7 BE A4",  // UTF-8
  };
  for (const char* hex : texts) {
    // A std::string carries its length, so the NUL inside FF FE 00 80 cuts the text neither on the
    // way in nor in the comparison at the end.
    const std::string bytes = fromHex(hex);
    TerminalProtocol::Result result;
    result.set_code(0);
    result.set_msg(bytes);
    // One raw byte equals the varint length as long as a text stays under 128 bytes. The longest
    // here has 21, giving 08 00 12 15 before the text.
    std::string expected = "08 00 12 " + toHex(std::string(1, static_cast<char>(bytes.size())));
    if (!bytes.empty()) expected += " " + toHex(bytes);
    EXPECT_EQ(wireHex(result), expected);
    TerminalProtocol::Result back;
    ASSERT_TRUE(back.ParseFromString(fromHex(expected))) << hex;
    EXPECT_EQ(back.msg(), bytes) << hex;
  }
}

}  // namespace
