// vy-host: the client program. Usage: vy-host [--config <ini>] [--data-dir <folder>]
//   The INI names the service ("service/http": the HTTP API's base address) and the web sites
//   ("sites/live", "sites/security", "sites/help", ...; see README.md); without it the local stand-in's
//   addresses are used. --data-dir keeps every file of the client under that folder.
#include "host_main.h"

int main(int argc, char** argv) { return runHost(argc, argv); }
