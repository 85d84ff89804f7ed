#include "file_names/file_names.h"

#include <gtest/gtest.h>

namespace {

using file_names::Narrowing;

QString withUnit(const char* before, ushort unit, const char* after = "") {
  return QString::fromUtf8(before) + QChar(unit) + QString::fromUtf8(after);
}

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

// A name whose file-system form is another name: a lone surrogate is dropped at the end and
// becomes "?" inside, so these would open the parent folder, the folder itself and "a".
TEST(FileNames, ANameThatTheFileSystemWouldReadAsAnotherIsRefused) {
  for (const QString& name : {withUnit("..", 0xD800), withUnit("", 0xDBFF), withUnit("a", 0xDC00),
                              withUnit("a", 0xD800, "b"), withUnit("", 0xDC00, ".png")})
    EXPECT_FALSE(file_names::isPlainName(name)) << name.toUtf8().toHex().constData();
  EXPECT_TRUE(file_names::isPlainName(QString::fromUtf8("😀.png")));  // a whole pair
  // Long names leave room for the writers' suffixes within a file system's 255 bytes.
  EXPECT_TRUE(file_names::isPlainName(QString(200, QLatin1Char('a'))));
  EXPECT_FALSE(file_names::isPlainName(QString(201, QLatin1Char('a'))));
  EXPECT_FALSE(file_names::isPlainName(QString(67, QChar(0x4e2d))));  // 201 bytes in UTF-8
}

TEST(FileNames, EachNarrowingRefusesMore) {
  const struct {
    const char* name;
    bool plain, visible, portable;
  } cases[] = {
      {"a-1_b.png", true, true, true}, {"图.png", true, true, false},  {"a b.png", true, true, false},
      {"a:b", true, true, false},      {"-a", true, true, true},       {".hidden", true, false, false},
      {"..x", true, false, false},     {"a..png", true, false, false}, {"..", false, false, false},
      {"a/b", false, false, false},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(file_names::isPlainName(name), c.plain) << c.name;
    EXPECT_EQ(file_names::isPlainName(name, Narrowing::Visible), c.visible) << c.name;
    EXPECT_EQ(file_names::isPlainName(name, Narrowing::Portable), c.portable) << c.name;
    EXPECT_EQ(file_names::inFolder(QStringLiteral("/f"), name, Narrowing::Visible).isEmpty(), !c.visible) << c.name;
  }
}

}  // namespace
