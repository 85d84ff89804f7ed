// The peer's own frame reader: strict, so that a client framing fault shows up as an error.
#include <gtest/gtest.h>

#include "peer/wire_frame.h"

namespace devserver {
namespace {

// Feeding single bytes puts a cut at each possible place, and Next is asked after each one, so a
// frame must appear only once it is whole. The second has no body and must be complete with its
// header alone.
TEST(WireFrameReaderTest, CutsFramesFedInAnyPieces) {
  WireFrame a{1, 0x4101, 4, 0, 7, "hello"};
  WireFrame b{9, 0x4299, 4, 0, 8, ""};
  const std::string stream = EncodeWireFrame(a) + EncodeWireFrame(b);
  WireFrameReader reader;
  std::vector<WireFrame> got;
  for (char c : stream) {
    reader.Feed(&c, 1);
    while (auto f = reader.Next()) got.push_back(*f);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].cmd, 0x4101);
  EXPECT_EQ(got[0].body, "hello");
  EXPECT_EQ(got[0].cseq, 7u);
  EXPECT_EQ(got[1].mode, 9);
  EXPECT_FALSE(reader.broken());
}

TEST(WireFrameReaderTest, RefusesEveryBrokenHeaderRule) {
  const std::string good = EncodeWireFrame(WireFrame{1, 0x4101, 4, 0, 1, "x"});
  // Each row pairs the offset of one header byte with the error expected when it is spoilt.
  const std::pair<size_t, const char*> breaks[] = {{0, "bad magic"},
                                                   {2, "bad version"},
                                                   {3, "reserved bytes not zero"},
                                                   {8, "bad mode 0"},
                                                   {9, "reserved bytes not zero"},
                                                   {20, "reserved bytes not zero"}};
  for (const auto& [offset, error] : breaks) {
    std::string bad = good;
    // The mode byte is set to 0, the value its message names; the others get 'z'.
    bad[offset] = offset == 8 ? 0 : 'z';
    // A new reader and a new copy for each row, so exactly one byte is wrong.
    WireFrameReader reader;
    reader.Feed(bad.data(), bad.size());
    EXPECT_FALSE(reader.Next()) << offset;
    EXPECT_EQ(reader.error(), error) << offset;
  }
}

}  // namespace
}  // namespace devserver
