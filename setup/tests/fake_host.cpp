// Stands in for the host program in the starter's tests: records how it was started in a file
// of the folder named by VY_TEST_MARKER (one file per start, named by its pid, written under a
// ".tmp" name first so a reader never sees half of it), then stays alive for a while.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* markerFolder = std::getenv("VY_TEST_MARKER");
  if (!markerFolder) return 1;
  const std::string record = std::string(markerFolder) + "/" + std::to_string(::getpid());
  {
    std::ofstream out(record + ".tmp");
    char* cwd = ::getcwd(nullptr, 0);
    out << "pid=" << ::getpid() << "\ncwd=" << (cwd ? cwd : "") << "\nargc=" << argc << '\n';
    std::free(cwd);
    for (int i = 1; i < argc; ++i) out << "arg=" << argv[i] << '\n';
  }
  std::rename((record + ".tmp").c_str(), record.c_str());
  ::sleep(5);
  return 0;
}
