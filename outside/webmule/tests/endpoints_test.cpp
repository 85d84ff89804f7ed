/*
 * Checks how service addresses are put together: a server base, chosen by the endpoint's role,
 * followed by the path from kEndpoints. The first test covers the table with fixed bases, the
 * second how bases read from settings are tidied, and the third that a changed setting stays
 * within its role.
 */
#include "webmule/service_endpoints.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Each role has a host of its own, so an endpoint joined to the wrong base cannot give the
// expected address by chance.
ServerBases distinctBases() {
  return {"http://live.test:81/l", "http://upload.test:82/u", "http://file.test:8080", "http://img.test/i/",
          "http://lb.test:8588"};
}

TEST(ServiceEndpoints, EveryEndpointIsItsServerBaseFollowedByItsPath) {
  const ServerBases bases = distinctBases();
  ASSERT_EQ(kEndpoints.size(), 45u);
  for (std::size_t i = 0; i < kEndpoints.size(); ++i) {
    const EndpointRow& row = kEndpoints[i];
    // The table's order must follow the enum: row i describes the endpoint whose value is i. A new
    // endpoint has to take the same place in both, and the count above must grow with it.
    EXPECT_EQ(static_cast<std::size_t>(row.endpoint), i);
    EXPECT_EQ(endpointUrl(bases, row.endpoint), bases.base(row.role) + QLatin1String(row.path)) << i + 1;
  }
  // The loop takes its paths from the very table it checks, so a wrong path would pass there;
  // these written-out addresses pin some of them down.
  EXPECT_EQ(endpointUrl(bases, Endpoint::FileDownload), "http://file.test:8080/download/");
  EXPECT_EQ(endpointUrl(bases, Endpoint::MediaServer), "http://lb.test:8588/media");
  EXPECT_EQ(endpointUrl(bases, Endpoint::BalanceServer), "http://lb.test:8588");
  EXPECT_EQ(endpointUrl(bases, Endpoint::ImageServer), "http://img.test/i/");
  EXPECT_EQ(endpointUrl(bases, Endpoint::AllUpload), "http://upload.test:82/u/Upload/allupload");
  EXPECT_EQ(endpointUrl(bases, Endpoint::Province), endpointUrl(bases, Endpoint::City));
}

TEST(ServiceEndpoints, SettingsAreJoinedWithExactlyOneSlash) {
  QTemporaryDir dir;
  // A file in a temporary directory keeps the test apart from the user's real settings.
  QSettings settings(dir.filePath("servers.ini"), QSettings::IniFormat);
  settings.setValue("liveApiBaseUrl", "http://live.test/l/");
  // The values differ in their endings: two slashes here, none for the file server, blanks around
  // the balance server. All must join cleanly, so "/u//" gives "/u/Upload/allupload".
  settings.setValue("uploadApiBaseUrl", "http://upload.test/u//");
  settings.setValue("fileServerBaseUrl", "http://file.test:8080");
  settings.setValue("imageServerBaseUrl", "http://img.test/i");
  settings.setValue("balanceServerBaseUrl", " http://lb.test:8588/ ");
  const ServerBases bases = ServerBases::fromSettings(settings);
  EXPECT_EQ(endpointUrl(bases, Endpoint::UserInfo), "http://live.test/l/user/info?");
  EXPECT_EQ(endpointUrl(bases, Endpoint::AllUpload), "http://upload.test/u/Upload/allupload");
  EXPECT_EQ(endpointUrl(bases, Endpoint::FileDownload), "http://file.test:8080/download/");
  EXPECT_EQ(endpointUrl(bases, Endpoint::ImageServer), "http://img.test/i/");
  EXPECT_EQ(endpointUrl(bases, Endpoint::MediaServer), "http://lb.test:8588/media");
  settings.setValue("imageServerBaseUrl", "http://img.test/i//");
  // The image base is an address in itself and keeps one final slash, whether the setting ended in
  // none or in two.
  EXPECT_EQ(ServerBases::fromSettings(settings).imageServer, "http://img.test/i/");
}

TEST(ServiceEndpoints, ChangingOneSettingChangesOnlyItsRole) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("servers.ini"), QSettings::IniFormat);
  const ServerBases defaults = ServerBases::fromSettings(settings);
  // Nothing has been written to the settings yet, so the built-in bases must come back.
  EXPECT_EQ(defaults.fileServer, ServerBases::defaults().fileServer);

  settings.setValue("fileServerBaseUrl", "http://files.example:9000");
  const ServerBases changed = ServerBases::fromSettings(settings);
  for (const EndpointRow& row : kEndpoints) {
    const bool fileRow = row.role == ServerRole::FileServer;
    // Compares two truths: an address must differ for a file server row and must stay the same for
    // any other.
    EXPECT_EQ(endpointUrl(changed, row.endpoint) != endpointUrl(defaults, row.endpoint), fileRow) << row.path;
  }
  EXPECT_EQ(endpointUrl(changed, Endpoint::FileUpload), "http://files.example:9000/upload/");
}

}  // namespace
