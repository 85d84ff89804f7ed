#include "test_home.h"

#include <ftw.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vytest {

namespace {

// The variables pointed at the home: each one's text before the home's path and after it.
constexpr struct {
  const char* name;
  const char* before;
  const char* after;
} kVariables[] = {
    {"HOME", "", ""},
    {"XDG_CONFIG_HOME", "", "/.config"},
    {"XDG_DATA_HOME", "", "/.local/share"},
    {"XDG_STATE_HOME", "", "/.local/state"},
    {"XDG_CACHE_HOME", "", "/.cache"},
    {"XDG_RUNTIME_DIR", "", "/run"},
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=", "/run/no-session-bus"},
};
constexpr size_t kVariableCount = sizeof(kVariables) / sizeof(kVariables[0]);
constexpr const char* kFolders[] = {"/.config", "/.local", "/.local/share", "/.local/state", "/.cache", "/run"};

// Filled before the C library has started: fixed arrays, no heap.
char madeHome[PATH_MAX];
char entries[kVariableCount][PATH_MAX + 64];  // "NAME=value"
pid_t maker = 0;

[[noreturn]] void giveUp(const char* what) {
  static const char prefix[] = "test home: cannot set up ";
  (void)!::write(2, prefix, sizeof(prefix) - 1);
  (void)!::write(2, what, std::strlen(what));
  (void)!::write(2, "\n", 1);
  ::_exit(2);
}

// Appends the texts to the text in `out` (of `size` bytes); the process ends when they do not fit.
template <size_t size>
void append(char (&out)[size], std::initializer_list<const char*> texts) {
  size_t length = std::strlen(out);
  for (const char* text : texts) {
    const size_t more = std::strlen(text);
    if (length + more + 1 > size) giveUp(out);
    std::memcpy(out + length, text, more + 1);
    length += more;
  }
}

// Run by the loader before the start-up code of every library the program loads, the C library's
// included, which then takes this array as its environment: the variables it holds are pointed at
// the home in place, the others are added once the libraries have started.
void atProgramStart(int, char**, char** environment) {
  const char* temporary = "/tmp";
  for (char** entry = environment; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "TMPDIR=/", 8) == 0) temporary = *entry + 7;
  append(madeHome, {temporary, "/vy-test-home.XXXXXX"});
  if (::mkdtemp(madeHome) == nullptr) giveUp(madeHome);
  for (const char* folder : kFolders) {
    char path[PATH_MAX] = "";
    append(path, {madeHome, folder});
    if (::mkdir(path, 0700) != 0) giveUp(path);
  }
  for (size_t i = 0; i < kVariableCount; ++i) {
    const auto& variable = kVariables[i];
    append(entries[i], {variable.name, "=", variable.before, madeHome, variable.after});
    const size_t length = std::strlen(variable.name);
    for (char** entry = environment; *entry != nullptr; ++entry)
      if (std::strncmp(*entry, variable.name, length) == 0 && (*entry)[length] == '=') *entry = entries[i];
  }
}
using StartStep = void (*)(int, char**, char**);
__attribute__((section(".preinit_array"), used)) const StartStep enterAtProgramStart = atProgramStart;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A child forked by a test (a death test, a writer killed mid-way) that exits leaves the home to
// the process that made it.
void removeHome() {
  if (::getpid() == maker) ::nftw(madeHome, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Once the libraries have started, before the program's own start-up code and main.
__attribute__((constructor(101))) void afterTheLibrariesStarted() {
  maker = ::getpid();
  for (size_t i = 0; i < kVariableCount; ++i)
    if (::setenv(kVariables[i].name, std::strchr(entries[i], '=') + 1, 1) != 0) giveUp(entries[i]);
  std::atexit(removeHome);
}

}  // namespace

const std::string& privateHome() {
  static const std::string path = madeHome;
  return path;
}

}  // namespace vytest
