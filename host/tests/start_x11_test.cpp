// The client's start on the X display (the test runs under Xvfb): the login window comes without
// what it does not use: the display's GL driver, which the client never draws with unless the
// user chose a GL integration himself; the cryptography library, which only an update's digest
// needs; the MIME database, which Qt reads to tell the format of a picture named without a suffix.
#include "host_client.h"

#include <QTemporaryDir>

namespace {

// What the client, signed in as nobody, answers at its login window when asked whether each file
// is mapped.
QStringList mappedAtTheLoginWindow(const QStringList& files, const QProcessEnvironment& extra = {}) {
  QTemporaryDir home;
  QProcessEnvironment env = extra;
  env.insert("QT_QPA_PLATFORM", "xcb");
  Client client(home.path(), home.path() + "/no-service.ini", false, env, SecretStore::None);
  if (client.waitLine("login window drawn", kStartMs).isEmpty()) return client.lines();
  QStringList answers;
  for (const QString& file : files) {
    client.send("mapped " + file);
    answers << client.waitNext("mapped ", kStartMs);
  }
  return answers;
}

TEST(ClientStartOnX, TheLoginWindowComesWithoutWhatItDoesNotUse) {
  EXPECT_EQ(mappedAtTheLoginWindow({"libGLX_mesa", "libcrypto", "mime.cache"}),
            (QStringList{"mapped libGLX_mesa 0", "mapped libcrypto 0", "mapped mime.cache 0"}));
  QProcessEnvironment chosen;
  chosen.insert("QT_XCB_GL_INTEGRATION", "xcb_glx");
  EXPECT_EQ(mappedAtTheLoginWindow({"libGLX_mesa"}, chosen), QStringList{"mapped libGLX_mesa 1"})
      << "the user's choice stands";
}

// The fonts are read ahead on a thread of their own, while the application is made or, when Qt is
// to take a startup notification's id out of the environment meanwhile, once it is made: either way
// the window is drawn in the forms' Chinese face.
TEST(ClientStartOnX, TheLoginWindowIsDrawnInTheFormsFaceWithOrWithoutAStartupId) {
  EXPECT_EQ(mappedAtTheLoginWindow({"wqy-microhei"}), QStringList{"mapped wqy-microhei 1"});
  QProcessEnvironment notified;
  notified.insert("DESKTOP_STARTUP_ID", "vy-test_TIME0");
  EXPECT_EQ(mappedAtTheLoginWindow({"wqy-microhei"}, notified), QStringList{"mapped wqy-microhei 1"});
}

}  // namespace
