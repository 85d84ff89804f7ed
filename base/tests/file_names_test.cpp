#include "file_names/file_names.h"

#include <gtest/gtest.h>

namespace {

// Whatever the name, the result is a file right inside the folder, or nothing.
TEST(FileNames, ANameJoinsItsFolderOrIsRefused) {
  const struct {
    const char* folder;
    const char* name;
    const char* file;  // empty: refused
  } cases[] = {
      {"/tmp/car/", "a.png", "/tmp/car/a.png"},
      {"/tmp/car", "a.png", "/tmp/car/a.png"},
      {"/tmp/car/", "图 1.png", "/tmp/car/图 1.png"},
      {"/tmp/car/", "a:b.png", "/tmp/car/a:b.png"},
      {"/tmp/car/", "..x", "/tmp/car/..x"},
      {"/tmp/car/", ":x.png", ""},
      {"/tmp/car/", ":..x", ""},
      {"/tmp/car/", ":/x.png", ""},
      {"/tmp/car/", "a/:x.png", ""},
      {"/tmp/car/", "", ""},
      {"/tmp/car/", ".", ""},
      {"/tmp/car/", "..", ""},
      {"/tmp/car/", "../x.png", ""},
      {"/tmp/car/", "/etc/passwd", ""},
      {"/tmp/car/", "a\\b", ""},
      {"/tmp/car/", "x\n.png", ""},
      {"", "a.png", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(file_names::inFolder(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), QString::fromUtf8(c.file))
        << c.name;
  EXPECT_TRUE(file_names::inFolder(QStringLiteral("/tmp/car/"), QString(QLatin1String("a\0b", 3))).isEmpty());
}

}  // namespace
