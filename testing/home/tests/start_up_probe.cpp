// A library that reads the home in its start-up code, as Qt's sensors module reads the logging
// rules of the configuration folder when the web engine loads it.
#include <cstdlib>
#include <string>

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

const std::string homeAtStart = variable("HOME");
const std::string configAtStart = variable("XDG_CONFIG_HOME");

}  // namespace

// The configuration folder as the library's start-up code found it.
__attribute__((visibility("default"))) std::string startUpConfigFolder() {
  return configAtStart.empty() ? homeAtStart + "/.config" : configAtStart;
}
