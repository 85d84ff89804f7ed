// Media log lines per second, against a raw fopen/fwrite/fclose loop writing lines of the same
// size into a file of its own; both in a temporary folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "avgate/media_log.h"
#include "interleaved.h"

int main() {
  char name[] = "/tmp/vy_media_log_bench_XXXXXX";
  const std::string folder = ::mkdtemp(name);
  avgate::MediaLog log(folder);
  const std::string raw_path = folder + "/raw.txt";
  const std::string message = "[pjmedia_audio_start] audio stream start ok\n";
  const std::string raw_line = "2026/01/01 12:00:00.000 " + message;

  vybench::CompareInterleaved(
      "media log lines", 40, 2000,
      [&](int lines) {
        for (int i = 0; i < lines; ++i) log.Print(avgate::kLogError, "%s", message.c_str());
      },
      [&](int lines) {
        for (int i = 0; i < lines; ++i) {
          FILE* file = std::fopen(raw_path.c_str(), "a");
          std::fwrite(raw_line.data(), 1, raw_line.size(), file);
          std::fclose(file);
        }
      });
  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
