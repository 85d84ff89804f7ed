// A folder of a test's own under /tmp, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/vy-base-test-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~Scratch() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
