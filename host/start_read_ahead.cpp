#include "start_read_ahead.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>

namespace {

// The login window's own icon (kitvel's VyMoveWidget), the first picture it reads.
void readTheFirstPicture() { QImage(QStringLiteral(":/Vy.png")); }

// The forms' face (kitvel/chinese_fonts.h), drawn in Latin and Chinese letters alike: each script
// has its own faces to look up.
void lookUpTheFormsFace() {
  const QFont face(QStringLiteral("微软雅黑"));
  QFontMetrics(face).horizontalAdvance(QStringLiteral("Vy 登录"));
}

}  // namespace

void StartReadAhead::readConfiguration() {
  if (reader_.joinable()) return;
  readDone_ = read_.get_future().share();
  reader_ = std::thread([this, made = made_.get_future()]() mutable {
    // FcInit loads the configuration that fontconfig's later calls, Qt's among them, share.
    FcInit();
    read_.set_value();
    if (!made.get()) return;
    readTheFirstPicture();
    lookUpTheFormsFace();
  });
}

void StartReadAhead::waitForConfiguration() {
  if (readDone_.valid()) readDone_.wait();
}

void StartReadAhead::applicationMade() {
  if (madeTold_) return;
  madeTold_ = true;
  made_.set_value(true);
}

StartReadAhead::~StartReadAhead() {
  if (!madeTold_) made_.set_value(false);
  if (reader_.joinable()) reader_.join();
}
