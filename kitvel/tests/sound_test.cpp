// Notification sounds: which file each kind plays, beside the programs whatever the working folder.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "kitvel/vy_sound.h"

TEST(VySound, PlaysTheFileOfEachKindFromBesideThePrograms) {
  QTemporaryDir elsewhere;
  // Moves the working folder away from the programs, so a path resolved against it would not match
  // the expected one.
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  QStringList played;
  // The callback records each path it is handed, so the test compares text and needs no sound
  // device.
  VySound sound(nullptr, [&played](const QString& file) { played << file; });
  const struct {
    int kind;
    const char* file;
  } cases[] = {{0, "wave/system"},  {1, "wave/system"}, {2, "wave/message"}, {3, "wave/heavy"}, {4, "wave/message"},
               {5, "wave/message"}, {6, "wave/voice"},  {7, nullptr},        {-1, nullptr}};
  const QString programs = QCoreApplication::applicationDirPath();
  for (const auto& c : cases) {
    // Each kind starts from an empty list, so the exact comparison below also catches a file
    // played twice, or one played for kinds 7 and -1, where a null file means silence.
    played.clear();
    sound.playSound(c.kind);
    EXPECT_EQ(played, c.file ? QStringList{programs + QLatin1Char('/') + QLatin1String(c.file)} : QStringList())
        << c.kind;
  }
}
