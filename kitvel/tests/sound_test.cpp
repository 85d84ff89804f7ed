// Notification sounds: which file each kind plays.
#include <gtest/gtest.h>
#include <QStringList>

#include "kitvel/vy_sound.h"

TEST(VySound, PlaysTheFileOfEachKind) {
  QStringList played;
  VySound sound(nullptr, [&played](const QString& file) { played << file; });
  const struct {
    int kind;
    const char* file;
  } cases[] = {{0, "./wave/system"}, {1, "./wave/system"},  {2, "./wave/message"},
               {3, "./wave/heavy"},  {4, "./wave/message"}, {5, "./wave/message"},
               {6, "./wave/voice"},  {7, nullptr},          {-1, nullptr}};
  for (const auto& c : cases) {
    played.clear();
    sound.playSound(c.kind);
    EXPECT_EQ(played, c.file ? QStringList{QString::fromLatin1(c.file)} : QStringList()) << c.kind;
  }
}
