// The client's application object. The client draws nothing with OpenGL, yet Qt's X platform loads
// the display's GL driver with the first window, to choose its visual: on Mesa's software driver
// that maps LLVM too (over a hundred shared megabytes) and was the costliest part of the start to
// the login window. While the application is made, the platform is told to use no GL integration;
// a user who chose one (QT_XCB_GL_INTEGRATION) keeps it, and the programs the client starts later
// choose for themselves. UI thread.
#pragma once

#include <QApplication>

#include <memory>

class StartReadAhead;

// `argc` must outlive the application, as QApplication's own. `ahead`, when given, starts reading
// the font configuration while the application is made (after it, when Qt is to change the
// environment meanwhile), and that reading is done before the environment changes again.
std::unique_ptr<QApplication> makeClientApplication(int& argc, char** argv, StartReadAhead* ahead = nullptr);
