#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vy::setup {

// Processes of the current user whose executable lies inside the installation folder (the
// starter, the host program, the hall program), the calling process excepted. Programs of the
// same name elsewhere, and other users' processes, are not this installation's clients.
std::vector<pid_t> findRunningClients(const std::string& installFolder);

// Asks each client to end (SIGTERM), waits up to `grace` for all of them, then kills the rest
// (SIGKILL). Returns one line for each client that could not be ended.
std::vector<std::string> endClients(const std::vector<pid_t>& clients, const std::string& installFolder,
                                    std::chrono::milliseconds grace);

}  // namespace vy::setup
