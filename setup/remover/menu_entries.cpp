/*
 * Finds the desktop entries that start a program of this installation and unlinks them. Each
 * candidate file is read, the program is taken from its Exec value, and the resolved program path
 * must lie inside the installation folder. An entry that cannot be read or names no absolute
 * program is left alone. Entries that match but cannot be unlinked are added to the caller's list,
 * and the work goes on.
 */
#include "menu_entries.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher/paths.h"

namespace vy::setup {
namespace {

namespace fs = std::filesystem;

const char* const kProductName = "Rozu";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Escapes of the value type "string": \s \n \t \r \\.
std::string unescapeValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it is. Before an
    // unknown character the backslash is dropped and the character stays.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return out;
}

// The first argument of a command line: quoted with "..." (backslash escapes the next
// character) or running up to the first blank.
std::string firstArgument(const std::string& commandLine) {
  const std::string line = trimmed(commandLine);
  // Without a blank, find_first_of returns npos and substr yields the whole line. Backslashes in
  // an unquoted argument are not treated as escapes.
  if (line.empty() || line.front() != '"') return line.substr(0, line.find_first_of(" \t"));
  std::string argument;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '"') return argument;
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    argument += line[i];
  }
  return {};  // unterminated quote: no program
}

// A file that cannot be opened gives an empty string, which then yields no program.
std::string fileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

bool startsInside(const std::string& entryFile, const std::string& installFolder) {
  const std::string program = desktopEntryProgram(fileContents(entryFile));
  // A bare command name would depend on the search path, so it cannot be tied to this
  // installation.
  if (program.empty() || program.front() != '/') return false;
  std::error_code error;
  // weakly_canonical accepts a path whose last parts do not exist, so an entry still matches when
  // its program is already gone.
  const fs::path resolved = fs::weakly_canonical(program, error);
  return !error && isInside(resolved.string(), installFolder);
}

void removeEntryOf(const std::string& entryFile, const std::string& installFolder, std::vector<std::string>& remains) {
  if (!startsInside(entryFile, installFolder)) return;
  // An entry that has vanished in the meantime counts as removed.
  if (::unlink(entryFile.c_str()) != 0 && errno != ENOENT)
    remains.push_back(entryFile + " (" + std::strerror(errno) + ")");
}

}  // namespace

// Two layers of escaping are undone in order, first the value's and then the quoting's.
// Exec="/opt/a\sb/run" %U becomes "/opt/a b/run" %U, and the first argument is /opt/a b/run.
std::string desktopEntryProgram(const std::string& contents) {
  std::istringstream lines(contents);
  std::string line;
  bool inMainGroup = false;
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (!line.empty() && line.front() == '[') {
      // Other groups, such as desktop actions, can have an Exec key of their own; only the main
      // group's first one counts.
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (inMainGroup && equals != std::string::npos && trimmed(line.substr(0, equals)) == "Exec")
      return firstArgument(unescapeValue(trimmed(line.substr(equals + 1))));
  }
  return {};
}

void removeMenuEntries(const std::string& installFolder, const std::string& applicationsFolder,
                       const std::string& desktopFolder, std::vector<std::string>& remains) {
  const std::string entryName = std::string(kProductName) + ".desktop";
  removeEntryOf(applicationsFolder + "/" + entryName, installFolder, remains);
  removeEntryOf(desktopFolder + "/" + entryName, installFolder, remains);

  const std::string submenu = applicationsFolder + "/" + kProductName;
  std::error_code error;
  // symlink_status looks at the submenu itself, so a link to some other folder is not entered.
  if (!fs::is_directory(fs::symlink_status(submenu, error))) return;
  // The names are collected first so that no file is unlinked while the folder is still being
  // listed.
  std::vector<std::string> entries;
  for (fs::directory_iterator it(submenu, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    if (it->path().extension() == ".desktop") entries.push_back(it->path().string());
  }
  for (const std::string& entry : entries) removeEntryOf(entry, installFolder, remains);
  ::rmdir(submenu.c_str());  // stays while another installation's entries are in it
}

}  // namespace vy::setup
