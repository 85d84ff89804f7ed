// Every test process's own home, entered before the start-up code of any library runs (Qt's
// sensors module, under the web engine, reads the logging rules of the configuration folder while
// it is loaded, before main) and so before Qt reads any path: Qt keeps the settings folder it
// finds at the first QSettings of a process, and what a test wrote through it would otherwise land
// in the home of whoever ran the tests (a setting the next start of the client reads, a log, Qt's
// file dialog state). The home is made 0700 in the temporary folder, with its XDG folders; HOME,
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR point at it
// and the D-Bus session at an address where no bus listens, so that no test reaches the user's
// secret store or desktop (the variables the environment lacked only once the libraries have
// started, before main); the programs a test starts inherit them. It goes at the process's exit.
// Every test program (vy_test) and screenshot program holds it. Free of Qt, so that the
// ThreadSanitizer tests have it too.
#pragma once

#include <string>

namespace vytest {

// The process's home.
const std::string& privateHome();

}  // namespace vytest
