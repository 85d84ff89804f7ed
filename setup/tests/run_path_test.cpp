// Where the client's programs and libraries look for the libraries they load, in the build tree
// (which scripts/run starts) as in an installation: in their own folder, and never in the working
// folder, which is what an empty entry of a run path means to the loader.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "sandbox.h"

namespace vy::setup::testing {
namespace {

// What the loader reads of an ELF file: its run path (empty when it has none) and the names of
// the libraries it needs. Nothing when the file is no 64-bit ELF file with a readable dynamic section.
struct DynamicEntries {
  std::string runPath;
  std::vector<std::string> needed;
};

// Reads a T at `offset` of the file; false when the file ends before it.
template <typename T>
bool readAt(std::ifstream& file, std::uint64_t offset, T* into) {
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(file.read(reinterpret_cast<char*>(into), sizeof(T)));
}

// Only the headers, the dynamic section and its strings are read: the files run to hundreds of
// megabytes with their debugging information.
std::optional<DynamicEntries> dynamicEntries(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Elf64_Ehdr header{};
  if (!readAt(file, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return std::nullopt;
  for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr dynamic{};
    Elf64_Shdr strings{};
    if (!readAt(file, header.e_shoff + i * header.e_shentsize, &dynamic)) return std::nullopt;
    if (dynamic.sh_type != SHT_DYNAMIC) continue;
    if (!readAt(file, header.e_shoff + dynamic.sh_link * header.e_shentsize, &strings)) return std::nullopt;
    std::string table(strings.sh_size, '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(strings.sh_offset));
    if (!file.read(table.data(), static_cast<std::streamsize>(table.size()))) return std::nullopt;
    DynamicEntries entries;
    for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry{};
      if (!readAt(file, dynamic.sh_offset + at, &entry)) return std::nullopt;
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH && entry.d_tag != DT_NEEDED) continue;
      if (entry.d_un.d_val >= table.size()) return std::nullopt;
      const std::string value(table.c_str() + entry.d_un.d_val);
      if (entry.d_tag == DT_NEEDED)
        entries.needed.push_back(value);
      else
        entries.runPath = value;
    }
    return entries;
  }
  return std::nullopt;
}

std::vector<std::string> versionFiles() {
  std::vector<std::string> files;
  std::istringstream list(VY_VERSION_FILES);
  for (std::string file; std::getline(list, file, '|');) files.push_back(file);
  return files;
}

// Every program, library and module of a version folder, as built: each finds the others beside
// itself, as it does installed, and the system's libraries where the system keeps them.
TEST(RunPath, EveryFileOfTheClientLooksForLibrariesBesideItselfAlone) {
  const std::vector<std::string> files = versionFiles();
  ASSERT_GE(files.size(), 10u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::optional<DynamicEntries> entries = dynamicEntries(file);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->runPath, "$ORIGIN");
  }
}

// The client started from a folder holding a broken file under the name of every library its
// files need does not load any of them: it reaches its own start (which refuses an option
// without its value) instead of the loader failing on a planted file.
TEST(RunPath, TheClientStartedFromAFolderOfPlantedLibrariesLoadsNoneOfThem) {
  Sandbox sandbox;
  std::set<std::string> needed;
  for (const std::string& file : versionFiles())
    if (const std::optional<DynamicEntries> entries = dynamicEntries(file))
      needed.insert(entries->needed.begin(), entries->needed.end());
  ASSERT_FALSE(needed.empty());
  const std::string planted = sandbox.makeFolder("planted");
  for (const std::string& name : needed) sandbox.write("planted/" + name, "not a library");

  std::vector<std::string> environment = userEnvironment(sandbox);
  environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  const RunResult started = runProgram(VY_HOST_PROGRAM, {{"--config"}, environment, planted, ""});
  EXPECT_EQ(started.exitCode, 2) << started.err;
  EXPECT_NE(started.err.find("--config needs a value"), std::string::npos) << started.err;
}

}  // namespace
}  // namespace vy::setup::testing
