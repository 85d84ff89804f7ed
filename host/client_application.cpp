#include "client_application.h"

#include "start_read_ahead.h"

#include <QOpenGLContext>

namespace {

const char kGlIntegration[] = "QT_XCB_GL_INTEGRATION";
// Qt's X platform takes a startup notification's id out of the environment as it connects.
const char kStartupId[] = "DESKTOP_STARTUP_ID";

}  // namespace

std::unique_ptr<QApplication> makeClientApplication(int& argc, char** argv, StartReadAhead* ahead) {
  const bool chosen = qEnvironmentVariableIsSet(kGlIntegration);
  if (!chosen) qputenv(kGlIntegration, "none");
  // The fonts are read while the application is made, where the environment holds still.
  const bool steady = !qEnvironmentVariableIsSet(kStartupId);
  if (ahead != nullptr && steady) ahead->readConfiguration();
  auto app = std::make_unique<QApplication>(argc, argv);
  // The X platform picks its GL integration when first asked, and keeps it.
  QOpenGLContext::supportsThreadedOpenGL();
  if (!chosen) {
    if (ahead != nullptr) ahead->waitForConfiguration();
    qunsetenv(kGlIntegration);
  }
  if (ahead != nullptr) ahead->readConfiguration();
  return app;
}
