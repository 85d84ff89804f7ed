// The client's own settings file "vy.ini", in the user's private settings folder.
#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace glimra {

std::unique_ptr<QSettings> vyIni();

}  // namespace glimra
