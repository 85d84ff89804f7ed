// Camera pictures into packed B, G, R rows: conversion, row order and the link-mic crop.
#include <gtest/gtest.h>

#include <vector>

#include "camera_picture.h"

using kestrap::cameraToBgr;

namespace {
// The frame borrows the vector's memory, so the vector must outlive it. linesize[0] carries the
// byte count of the whole buffer, not of one row, which is what the size checks below depend on.
KR_Frame camera(std::vector<uint8_t>& bytes, int format, int width, int height) {
  KR_Frame f{};
  f.data[0] = bytes.data();
  f.linesize[0] = int(bytes.size());
  f.format = format;
  f.width = width;
  f.height = height;
  f.pts = 77;
  return f;
}
}  // namespace

TEST(CameraPicture, Yuy2KnownPixels) {
  // In the last case blue and red go negative and clamp to 0, while green gets 1.164 * (0 - 16) +
  // (0.392 + 0.813) * 128, about 135.
  struct Case {
    uint8_t y, u, v;
    uint8_t b, g, r;
  } cases[] = {
      {16, 128, 128, 0, 0, 0},         // black
      {235, 128, 128, 255, 255, 255},  // white
      {81, 90, 240, 0, 0, 255},        // red
      {145, 54, 34, 0, 255, 0},        // green
      {41, 240, 110, 255, 0, 0},       // blue
      {0, 0, 0, 0, 135, 0},            // below range clamps
  };
  for (const Case& c : cases) {
    // Four bytes hold two pixels that share one U and V, so both must come out in the same colour.
    std::vector<uint8_t> bytes = {c.y, c.u, c.y, c.v};
    KR_Frame f = camera(bytes, KR_RAW_YUY2, 2, 1);
    auto out = cameraToBgr(f, false);
    ASSERT_TRUE(out);
    for (int px = 0; px < 2; ++px) {
      EXPECT_NEAR(out->pixels[px * 3 + 0], c.b, 1) << int(c.y);
      EXPECT_NEAR(out->pixels[px * 3 + 1], c.g, 1) << int(c.y);
      EXPECT_NEAR(out->pixels[px * 3 + 2], c.r, 1) << int(c.y);
    }
    EXPECT_EQ(out->pts, 77);
  }
}

TEST(CameraPicture, RowsBottomUpWhenTheHeightIsNegative) {
  std::vector<uint8_t> bytes(2 * 3 * 3);
  // A row is 2 pixels * 3 bytes = 6 bytes, so bytes 0-5 hold 0, 6-11 hold 1 and 12-17 hold 2.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i / 6);  // row number in every byte
  KR_Frame down = camera(bytes, KR_RAW_RGB24, 2, 3);
  KR_Frame up = camera(bytes, KR_RAW_RGB24, 2, -3);
  auto a = cameraToBgr(down, false), b = cameraToBgr(up, false);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->height, 3);
  EXPECT_EQ(b->height, 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(a->pixels[row * 6], row);
    EXPECT_EQ(b->pixels[row * 6], 2 - row);
  }
}

TEST(CameraPicture, LinkMicKeepsTheCentralHalf) {
  // The middle half of 480 columns starts at 480 / 4 = 120 and ends at 359. Halving the column
  // number keeps it within a byte: 479 / 2 = 239.
  const int w = 480, h = 2;
  std::vector<uint8_t> bytes(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bytes[(y * w + x) * 3] = uint8_t(x / 2);  // column / 2 in blue
  KR_Frame f = camera(bytes, KR_RAW_RGB24, w, h);
  auto out = cameraToBgr(f, true);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->width, 240);
  EXPECT_EQ(out->linesize, 720);
  EXPECT_EQ(out->pixels[0], 120 / 2);        // column 120 first
  EXPECT_EQ(out->pixels[239 * 3], 359 / 2);  // column 359 last
  EXPECT_EQ(out->pixels[720], 120 / 2);      // second row
}

TEST(CameraPicture, WrongSizesAndTypesAreDropped) {
  // These 24 bytes fit 4x2 RGB24 exactly; 4x3 would need 36, and YUY2 at 4x2 only 16.
  std::vector<uint8_t> bytes(4 * 2 * 3);
  EXPECT_FALSE(cameraToBgr(camera(bytes, KR_RAW_RGB24, 4, 3), false));  // too few bytes
  EXPECT_FALSE(cameraToBgr(camera(bytes, KR_RAW_YUY2, 4, 2), false));   // too many
  EXPECT_FALSE(cameraToBgr(camera(bytes, 5, 4, 2), false));             // unknown raw type
  EXPECT_FALSE(cameraToBgr(camera(bytes, KR_RAW_RGB24, 0, 0), false));
  EXPECT_TRUE(cameraToBgr(camera(bytes, KR_RAW_RGB24, 4, 2), false));
}
