// The body of vy-host's main, shared with the test program that drives it: reads the command
// line, chooses the folders, makes the application and the host, runs, and starts the client
// again in its process when a restart was asked for (telling the user in a window, and ending
// with kRestartFailed, when it could not be). `onEachApplication` lets a test program add its own
// parts once an application object is made (the client's, and the one that tells of a failed
// restart).
#pragma once

#include <functional>

constexpr int kRestartFailed = 3;

int runHost(int argc, char** argv, const std::function<void()>& onEachApplication = nullptr);
