/*
 * Puts tables of addresses and names to the functions that decide which file a download or a
 * picture name may lead to. One takes the file name from an address, one joins that name to a
 * folder for web addresses, and one joins a bare name to a folder. They share one way of refusing,
 * an empty text, which a caller has to check before using the result as a path.
 */
#include "gearbin/save_name.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadSaveName, PlainNamesPassAndHostileOnesAreRefused) {
  // Names are judged after percent-decoding: %2e%2e%2fx is ../x and is refused, and %E5%9B%BE.png
  // is 图.png and passes. A leading colon is refused since Qt reads such a path as a built-in
  // resource.
  const struct {
    const char* url;
    const char* name;  // empty: refused
  } cases[] = {
      {"http://h/file/download/a.png", "a.png"},
      {"http://h/file/download/f1_voice.amr?x=1", "f1_voice.amr"},
      {"http://h/file/download/%E5%9B%BE.png", "图.png"},
      {"http://h/file/download/../x", ""},
      {"http://h/file/download/%2e%2e%2f", ""},
      {"http://h/file/download/%2e%2e%2fx", ""},
      {"http://h/file/download/a%2fb", ""},
      {"http://h/file/download/a%5cb", ""},
      {"http://h/file/download/%2e%2e", ""},
      {"http://h/file/download/", ""},
      {"http://h", ""},
      {"http://h/file/download/a%00b", ""},
      {"http://h/file/download/:x.png", ""},
      {"http://h/file/download/%3Ax.png", ""},
      {"http://h/file/download/:..x", ""},
      {"http://h/file/download/a%2f:x.png", ""},
      {"http://h/file/download/a:x.png", "a:x.png"},
  };
  // QString treats null and empty as equal, so an empty expected name matches either.
  for (const auto& c : cases)
    EXPECT_EQ(downloadSaveName(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.name)) << c.url;
}

TEST(DownloadTarget, IsTheFoldersFileOfTheSaveNameForWebAddressesOnly) {
  // The folder may come with or without its closing slash and gives the same target; an empty
  // folder gives none.
  const struct {
    const char* url;
    const char* folder;
    const char* target;  // empty: nothing is fetched
  } cases[] = {
      {"http://h/image/car/a.png", "/tmp/car/", "/tmp/car/a.png"},
      {"https://h/image/a.png", "/tmp/car", "/tmp/car/a.png"},
      {"ftp://h/image/a.png", "/tmp/car/", ""},
      {"file:///etc/passwd", "/tmp/car/", ""},
      {"http://h/image/../a.png", "/tmp/car/", ""},
      {"http://h/image/a.png", "", ""},
      {"http://h/image/:x.png", "/tmp/car/", ""},
      {"http://h/image/:..x", "/tmp/car/", ""},
      {"http://h/image/a%2F:x.png", "/tmp/car/", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(downloadTarget(QString::fromUtf8(c.url), QString::fromUtf8(c.folder)), QString::fromUtf8(c.target))
        << c.url;
}

}  // namespace

namespace {

TEST(PlainBaseName, OnlyNamesThatStayInsideTheirFolderCount) {
  // Two dots in a row are refused even inside a name, as in a..png, while single dots, blanks and
  // letters beyond ASCII pass.
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"rose.png", true},  {"玫瑰 1.gif", true}, {"a..png", false}, {"", false},          {".", false},
      {"..", false},       {"../x.png", false},  {"/x.png", false}, {"a\\b", false},      {"a/b.png", false},
      {".hidden", false},  {"x\n.png", false},   {"a.b.c", true},   {"..\\x.png", false}, {":x.png", false},
      {"a/:x.png", false}, {":..x", false},
  };
  for (const auto& c : cases) {
    const QString file = baseNameFile(QStringLiteral("/tmp/gift/"), QString::fromUtf8(c.name));
    EXPECT_EQ(file, c.plain ? QStringLiteral("/tmp/gift/") + QString::fromUtf8(c.name) : QString()) << c.name;
  }
}

}  // namespace
