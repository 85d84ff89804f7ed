// Every wire schema compiled into the library is checked against a hand-written table
// (tests/schema/<file>.table): messages, nested messages, fields with number, label,
// type and explicit default, enumerations and their values, all in declaration order.
// A renamed field, a changed number or label, or a reordering shows up as a line diff.
// Every string field of every generated message carries bytes: what is not UTF-8 goes out and
// comes back unchanged and unreported.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "protobuf_runtime_log.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::Reflection;

// These are the words the tables use for a label, so they must match the table text exactly. The
// "?" is reached only for a value outside the three.
const char* labelName(const FieldDescriptor& f) {
  switch (f.label()) {
    case FieldDescriptor::LABEL_REQUIRED: return "required";
    case FieldDescriptor::LABEL_OPTIONAL: return "optional";
    case FieldDescriptor::LABEL_REPEATED: return "repeated";
  }
  return "?";
}

// For messages and enumerations type_name() would say just "message" or "enum", and a field
// switched to another type would go unnoticed. Their full name is used instead, package included;
// scalars give the schema keyword, such as "string".
std::string typeName(const FieldDescriptor& f) {
  if (f.message_type()) return f.message_type()->full_name();
  if (f.enum_type()) return f.enum_type()->full_name();
  return f.type_name();
}

// Only a default written in the schema is shown, so an explicit default of 0 and no default at all
// give different lines. The text starts with a space because it is appended directly to the field
// line.
std::string defaultText(const FieldDescriptor& f) {
  if (!f.has_default_value()) return {};
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return " default=" + std::to_string(f.default_value_int32());
    case FieldDescriptor::CPPTYPE_INT64: return " default=" + std::to_string(f.default_value_int64());
    case FieldDescriptor::CPPTYPE_UINT32: return " default=" + std::to_string(f.default_value_uint32());
    case FieldDescriptor::CPPTYPE_UINT64: return " default=" + std::to_string(f.default_value_uint64());
    case FieldDescriptor::CPPTYPE_BOOL: return std::string(" default=") + (f.default_value_bool() ? "true" : "false");
    case FieldDescriptor::CPPTYPE_ENUM: return " default=" + f.default_value_enum()->name();
    case FieldDescriptor::CPPTYPE_STRING: return " default=\"" + f.default_value_string() + "\"";
    // Float and double defaults end here; the line then records that a default exists, not its
    // value.
    default: return " default=?";
  }
}

// Name relative to the package, so nested messages read "Parent.Child".
std::string localName(const std::string& fullName, const std::string& package) {
  // The extra 1 skips the dot: with the ten letters of "roomserver", "roomserver.user_info" is cut
  // at 11 and leaves "user_info". The full name must begin with the package.
  return package.empty() ? fullName : fullName.substr(package.size() + 1);
}

// Values are listed in declaration order with their numbers, for example "value queue_mic_mode 3".
// The order matters because the first value is the default of an unset field.
void dumpEnum(const EnumDescriptor& e, const std::string& package, std::vector<std::string>& out) {
  out.push_back("enum " + localName(e.full_name(), package));
  for (int i = 0; i < e.value_count(); ++i)
    out.push_back("value " + e.value(i)->name() + " " + std::to_string(e.value(i)->number()));
}

// The order is fixed: header, fields, then nested messages with all their content, then the
// enumerations of this message. A table has to follow it, because the comparison goes line by
// line.
void dumpMessage(const Descriptor& m, const std::string& package, std::vector<std::string>& out) {
  out.push_back("message " + localName(m.full_name(), package));
  for (int i = 0; i < m.field_count(); ++i) {
    const FieldDescriptor& f = *m.field(i);
    out.push_back("field " + std::to_string(f.number()) + " " + f.name() + " " + labelName(f) + " " + typeName(f) +
                  defaultText(f));
  }
  for (int i = 0; i < m.nested_type_count(); ++i) dumpMessage(*m.nested_type(i), package, out);
  for (int i = 0; i < m.enum_type_count(); ++i) dumpEnum(*m.enum_type(i), package, out);
}

// The header and the imports come first. Top-level enumerations follow all the messages, wherever
// the schema places them, since the descriptor keeps the two kinds in separate lists.
std::vector<std::string> dumpFile(const FileDescriptor& file) {
  std::vector<std::string> out{"file " + file.name() + " " + file.package()};
  for (int i = 0; i < file.dependency_count(); ++i) out.push_back("import " + file.dependency(i)->name());
  for (int i = 0; i < file.message_type_count(); ++i) dumpMessage(*file.message_type(i), file.package(), out);
  for (int i = 0; i < file.enum_type_count(); ++i) dumpEnum(*file.enum_type(i), file.package(), out);
  return out;
}

// Blank lines, comments and indentation in a table are for the reader only.
std::vector<std::string> readTable(const std::string& path) {
  // A file that cannot be opened yields no lines, and GeneratedPoolMatchesTable treats the empty
  // result as a missing table.
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find_first_not_of(" \t");
    // Only a "#" that is the first visible character makes a comment; later in a line it is part
    // of the text.
    if (start == std::string::npos || line[start] == '#') continue;
    // The length runs from the first visible character to the last. In "  enum x " these are at 2
    // and 7, so 7 + 1 - 2 = 6 characters remain: "enum x".
    lines.push_back(line.substr(start, line.find_last_not_of(" \t\r") + 1 - start));
  }
  return lines;
}

// The totals the table states in its "# totals:" comment, e.g.
// "# totals: 182 top-level messages, 0 nested, 12 enums, 875 fields (190 required, 648 optional, 37 repeated)".
struct Totals {
  // The same type holds what a table states and what is counted from the descriptors. Nested
  // messages are counted at every depth, and the enumerations include those declared inside
  // messages.
  int messages = 0, nested = 0, enums = 0;
  int fields = -1, required = 0, optional = 0, repeated = 0;  // fields -1: not stated
};

// The first matching line wins. Without one, or without the file, the result is false and the
// totals stay as they were.
bool readTotals(const std::string& path, Totals& totals) {
  // The field counts form an optional group, so a shorter comment that ends after the enums also
  // matches. In the example above the labels add up to the fields: 190 + 648 + 37 = 875.
  static const std::regex line(R"(#\s*totals:\s*(\d+) top-level messages, (\d+) nested, (\d+) enums)"
                               R"((?:, (\d+) fields \((\d+) required, (\d+) optional, (\d+) repeated\))?)");
  std::ifstream in(path);
  std::smatch m;
  for (std::string text; std::getline(in, text);) {
    if (!std::regex_search(text, m, line)) continue;
    totals.messages = std::stoi(m[1]);
    totals.nested = std::stoi(m[2]);
    totals.enums = std::stoi(m[3]);
    // A group that took no part in the match is an empty string, and std::stoi would throw on it.
    // Skipping it leaves fields at -1.
    if (m[4].matched) {
      totals.fields = std::stoi(m[4]);
      totals.required = std::stoi(m[5]);
      totals.optional = std::stoi(m[6]);
      totals.repeated = std::stoi(m[7]);
    }
    return true;
  }
  return false;
}

// Adds to the running totals and resets nothing. The caller supplies the top-level messages and
// enumerations and must start fields at 0; a nested message is counted by its parent, so a
// top-level one never counts as nested.
void countMessage(const Descriptor& m, Totals& counted) {
  for (int i = 0; i < m.field_count(); ++i) {
    ++counted.fields;
    switch (m.field(i)->label()) {
      case FieldDescriptor::LABEL_REQUIRED: ++counted.required; break;
      case FieldDescriptor::LABEL_OPTIONAL: ++counted.optional; break;
      case FieldDescriptor::LABEL_REPEATED: ++counted.repeated; break;
    }
  }
  counted.enums += m.enum_type_count();
  for (int i = 0; i < m.nested_type_count(); ++i) {
    ++counted.nested;
    countMessage(*m.nested_type(i), counted);
  }
}

// Lists a message before those nested in it. The pointers refer to descriptors owned by the pool,
// so the list owns nothing.
void collectMessages(const Descriptor& m, std::vector<const Descriptor*>& out) {
  out.push_back(&m);
  for (int i = 0; i < m.nested_type_count(); ++i) collectMessages(*m.nested_type(i), out);
}

// Sets every string field of the message (one element of a repeated one) to the bytes; returns
// how many it set.
int fillStrings(Message& message, const std::string& bytes) {
  const Descriptor& type = *message.GetDescriptor();
  const Reflection& reflection = *message.GetReflection();
  int set = 0;
  for (int i = 0; i < type.field_count(); ++i) {
    const FieldDescriptor* field = type.field(i);
    // The schema type is tested, not the C++ type, because bytes fields share the C++ string type
    // and are not the subject here.
    if (field->type() != FieldDescriptor::TYPE_STRING) continue;
    if (field->is_repeated()) {
      // On a fresh message this makes exactly one element, the one expectStrings reads at index 0.
      reflection.AddString(&message, field, bytes);
    } else {
      reflection.SetString(&message, field, bytes);
    }
    ++set;
  }
  return set;
}

// Expects a message that went through fillStrings: an empty repeated field would have no element 0
// to read. A mismatch is reported by full field name and the remaining fields are still checked.
void expectStrings(const Message& message, const std::string& bytes) {
  const Descriptor& type = *message.GetDescriptor();
  const Reflection& reflection = *message.GetReflection();
  for (int i = 0; i < type.field_count(); ++i) {
    const FieldDescriptor* field = type.field(i);
    if (field->type() != FieldDescriptor::TYPE_STRING) continue;
    const std::string value =
        field->is_repeated() ? reflection.GetRepeatedString(message, field, 0) : reflection.GetString(message, field);
    EXPECT_EQ(value, bytes) << field->full_name();
  }
}

// The parameter is the file name under which a schema is registered in the generated pool. Each
// test below runs once for every name in the list at the end.
class SchemaTable : public ::testing::TestWithParam<const char*> {};

TEST_P(SchemaTable, StringsCarryBytesUncheckedAndUnreported) {
  const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(GetParam());
  ASSERT_NE(file, nullptr);
  std::vector<const Descriptor*> messages;
  for (int i = 0; i < file->message_type_count(); ++i) collectMessages(*file->message_type(i), messages);

  // Not UTF-8, another code page's text and a zero byte.
  const std::string bytes("\xFF\xFE\xC4\xE3\x00\x80", 6);
  // Stands before the loop so that it covers every message written and read there; the check after
  // the loop expects no lines at all.
  RuntimeLog log;
  for (const Descriptor* type : messages) {
    const Message* prototype = MessageFactory::generated_factory()->GetPrototype(type);
    ASSERT_NE(prototype, nullptr) << type->full_name();
    std::unique_ptr<Message> sent(prototype->New());
    // A message without string fields of its own has nothing to show. Strings in nested types are
    // not missed, since collectMessages lists those types separately.
    if (fillStrings(*sent, bytes) == 0) continue;
    std::unique_ptr<Message> received(prototype->New());
    // Only strings are set, so required numbers are missing. The partial calls accept that,
    // whereas the ordinary parse would fail and report the missing fields.
    ASSERT_TRUE(received->ParsePartialFromString(sent->SerializePartialAsString())) << type->full_name();
    expectStrings(*received, bytes);
  }
  EXPECT_EQ(RuntimeLog::lines(), std::vector<std::string>{});
}

TEST_P(SchemaTable, GeneratedPoolMatchesTable) {
  const std::string fileName = GetParam();
  const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(fileName);
  ASSERT_NE(file, nullptr) << fileName << " is not registered in the generated pool";
  EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
  // The dump has no lines for services or extensions, so adding one at file level would not show
  // in the table comparison. These two checks catch it.
  EXPECT_EQ(file->service_count(), 0);
  EXPECT_EQ(file->extension_count(), 0);

  // The directory macro has to be a string literal, because it is joined with "/" at compile time.
  // For redpack.proto the table is redpack.proto.table.
  const std::vector<std::string> expected = readTable(std::string(VY_SCHEMA_TABLE_DIR "/") + fileName + ".table");
  ASSERT_FALSE(expected.empty()) << "no table for " << fileName;
  const std::vector<std::string> actual = dumpFile(*file);
  // The loop stops at the first difference, since one inserted line shifts all that follow. The
  // line number it prints counts only the lines kept by readTable, without blanks and comments.
  for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "first difference at table line " << i + 1;
  // The loop compares only the common length, so lines left over at the end of either side are
  // caught here.
  EXPECT_EQ(actual.size(), expected.size()) << "the schema and its table differ in length";
}

// Counts straight from the descriptors instead of from the dump, so the summary a reader sees at
// the top of a table cannot drift from the schema.
TEST_P(SchemaTable, StatedTotalsHold) {
  const std::string fileName = GetParam();
  const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(fileName);
  ASSERT_NE(file, nullptr);
  Totals stated;
  ASSERT_TRUE(readTotals(std::string(VY_SCHEMA_TABLE_DIR "/") + fileName + ".table", stated))
      << "no totals comment in the table of " << fileName;

  Totals counted;
  // The default of -1 means "not stated" and would make the count one too low, 874 instead of 875.
  counted.fields = 0;
  counted.messages = file->message_type_count();
  counted.enums = file->enum_type_count();
  for (int i = 0; i < file->message_type_count(); ++i) countMessage(*file->message_type(i), counted);

  EXPECT_EQ(counted.messages, stated.messages);
  EXPECT_EQ(counted.nested, stated.nested);
  EXPECT_EQ(counted.enums, stated.enums);
  // A table that gives no field counts is held only to its messages and enumerations.
  if (stated.fields >= 0) {
    EXPECT_EQ(counted.fields, stated.fields);
    EXPECT_EQ(counted.required, stated.required);
    EXPECT_EQ(counted.optional, stated.optional);
    EXPECT_EQ(counted.repeated, stated.repeated);
  }
}

// A new schema needs its name here, its generated code in the test binary, and a table with a
// totals comment; otherwise these tests fail or pass it over.
INSTANTIATE_TEST_SUITE_P(WireSchemas, SchemaTable,
                         ::testing::Values("GroupId.def.proto", "MessageTransferServer.proto",
                                           "user_management_service.proto", "terminal_protocol.proto",
                                           "roomserver.proto", "redpack.proto"),
                         [](const auto& param) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "GroupId.def.proto" becomes "GroupId_def_proto". The
                           // results must stay distinct. The cast is needed because isalnum is
                           // undefined for negative char values.
                           std::string name = param.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
