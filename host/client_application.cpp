#include "client_application.h"

#include <QOpenGLContext>

namespace {

const char kGlIntegration[] = "QT_XCB_GL_INTEGRATION";

}  // namespace

std::unique_ptr<QApplication> makeClientApplication(int& argc, char** argv) {
  const bool chosen = qEnvironmentVariableIsSet(kGlIntegration);
  if (!chosen) qputenv(kGlIntegration, "none");
  auto app = std::make_unique<QApplication>(argc, argv);
  // The X platform picks its GL integration when first asked, and keeps it.
  QOpenGLContext::supportsThreadedOpenGL();
  if (!chosen) qunsetenv(kGlIntegration);
  return app;
}
