// The remover: deletes the installation it runs from and its menu and desktop entries; the
// user's own data stays. Message boxes on a desktop, the terminal without one.
#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <iostream>

#include "launcher/paths.h"
#include "removal_places.h"

namespace {

bool onDesktop() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable); value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vy::setup;
  const std::string self = ownExecutable();
  if (self.empty()) {
    std::cerr << "Ridmore: cannot find the installation folder\n";
    return Refused;
  }
  const std::string installFolder = parentFolder(self);
  if (onDesktop()) {
    QApplication application(argc, argv);
    BoxPrompter prompter;
    return runRemoval(removalPlaces(installFolder), prompter);
  }
  QCoreApplication application(argc, argv);
  TerminalPrompter prompter;
  return runRemoval(removalPlaces(installFolder), prompter);
}
