// The HTTP stand-in's hosts sharing one file store, as the program runs them.
#include <gtest/gtest.h>
#include <httplib.h>

#include "http_stand_in.h"

namespace {

TEST(HttpStandInTest, AHeadPictureUploadedToTheApiIsServedByTheFileHost) {
  devserver::HttpStandIn api;
  devserver::HttpStandIn files;
  // The upload goes to one host and the downloads to the other, so the test can pass only if both
  // use the same store.
  files.shareFilesWith(api);
  const int apiPort = api.start();
  const int filePort = files.start();
  ASSERT_GT(apiPort, 0);
  ASSERT_GT(filePort, 0);

  httplib::Client apiClient("127.0.0.1", apiPort);
  const httplib::MultipartFormDataItems form = {{"file", "picture bytes", "me.png", "image/png"}};
  const auto uploaded = apiClient.Post("/live/user/uploadHPhoto?userid=7", form);
  ASSERT_TRUE(uploaded);
  ASSERT_EQ(uploaded->status, 200);
  const std::string marker = "\"picName\":\"";
  const auto at = uploaded->body.find(marker);
  ASSERT_NE(at, std::string::npos) << uploaded->body;
  // The server chooses the stored name, so it is cut from the answer: from just behind the marker
  // up to the next quote.
  const std::string name =
      uploaded->body.substr(at + marker.size(), uploaded->body.find('"', at + marker.size()) - at - marker.size());

  httplib::Client fileClient("127.0.0.1", filePort);
  // Both download paths must give back the uploaded bytes under that one name.
  for (const std::string& path : {"/image/" + name, "/file/download/" + name}) {
    const auto served = fileClient.Get(path.c_str());
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->status, 200) << path;
    EXPECT_EQ(served->body, "picture bytes") << path;
  }
  // The store itself is asked too, through the host that did not take the upload.
  EXPECT_EQ(files.file(name), std::optional<std::string>("picture bytes"));
}

}  // namespace
