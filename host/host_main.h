// The body of vy-host's main, shared with the test program that drives it: reads the command
// line, chooses the folders, makes the application and the host, and runs. `beforeRun` lets
// a test program add its own parts once the host has started.
#pragma once

#include <functional>

class Host;

int runHost(int argc, char** argv, const std::function<void(Host&)>& beforeRun = nullptr);
