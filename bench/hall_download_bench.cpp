// The hall program's picture download (HttpDownLoad: HEAD, GET, ".tmp" file, rename) of 200 MiB
// from the HTTP stand-in, against a raw-socket GET of the same bytes into a file and against
// `curl -o`. The three run in alternating rounds so that a busy machine slows them alike; each
// round's time is one sample, and p50/p99 and the ratios of the p50s are printed.
#include "harbel/http_download.h"
#include "interleaved.h"

#include <http_stand_in.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Times three ways of fetching one generated payload from a local HTTP server and prints how they
// compare. main registers the payload, then in each round runs the three fetches one after another
// through secondsOf, which turns a run into seconds or ends the program if it fails. Each fetch
// therefore contributes exactly one sample per round. The raw-socket median is the divisor of the
// ratios that report prints.
constexpr std::size_t kBytes = 200u << 20;
constexpr int kRounds = 12;

// GET over a plain socket; the body after the headers goes into the file as it arrives.
bool rawGet(int port, const std::string& path, const std::string& file) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  // "Connection: close" makes the server end the stream after the body, and that end is what stops
  // the receive loop; no Content-Length is read.
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
  FILE* out = std::fopen(file.c_str(), "wb");
  std::vector<char> buffer(1 << 16);
  std::string head;
  bool inBody = false;
  std::size_t written = 0;
  for (ssize_t got; (got = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
    if (inBody) {
      written += std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out);
      continue;
    }
    // The headers may arrive split over several reads, so they gather in head and the whole of it
    // is searched; a blank line cut between two reads is still found.
    head.append(buffer.data(), static_cast<std::size_t>(got));
    const std::size_t end = head.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    inBody = true;
    // The read that completes the headers may already carry body bytes. With end at 150 and 65536
    // bytes in head, 65536 - 150 - 4 = 65382 go to the file.
    written += std::fwrite(head.data() + end + 4, 1, head.size() - end - 4, out);
  }
  std::fclose(out);
  ::close(fd);
  // Success is judged by size: a transfer cut short or a short write leaves written below
  // 209715200.
  return written == kBytes;
}

bool hallDownload(QNetworkAccessManager* manager, const QString& url, const QString& folder) {
  harbel::HttpDownLoad download(manager, {static_cast<qint64>(kBytes), 60000, 5});
  download.setUrl(QUrl(url));
  download.setSaveDir(folder);
  // The download runs on Qt events, so this local loop makes it a blocking call that secondsOf can
  // time.
  QEventLoop loop;
  QObject::connect(&download, &harbel::HttpDownLoad::signal_downFinished, &loop, &QEventLoop::quit);
  if (download.startDownload() != 0) return false;
  loop.exec();
  return download.result() == 0;
}

double secondsOf(const std::function<bool()>& run, const char* name) {
  const auto begun = std::chrono::steady_clock::now();
  if (!run()) {
    std::fprintf(stderr, "%s failed\n", name);
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

// The 200.0 is the payload in MiB and must change with kBytes. A p50 of 0.4 s prints 500 MiB/s,
// and against a baseline of 0.25 s a ratio of 1.60.
void report(const char* name, const std::vector<double>& samples, double baselineP50) {
  const vybench::Percentiles p = vybench::Summarise(samples);
  std::printf("%-26s p50 %.3f s (%.0f MiB/s), p99 %.3f s; ratio to raw GET p50 %.2f\n", name, p.p50, 200.0 / p.p50,
              p.p99, p.p50 / baselineP50);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A writable array, because mkdtemp replaces the X characters in place.
  char name[] = "/tmp/vy_hall_download_bench_XXXXXX";
  const std::string folder = ::mkdtemp(name);
  devserver::HttpStandIn stand;
  const int port = stand.start();
  std::string bytes(kBytes, '\0');
  // The product is taken before the shift, and the cast keeps its low 8 bits: i = 1 gives 158.
  for (std::size_t i = 0; i < kBytes; ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 24);
  stand.putImage("big.bin", bytes, 1700000000);
  bytes.clear();
  bytes.shrink_to_fit();

  const std::string url = stand.baseUrl() + "/image/big.bin";
  const std::string target = folder + "/big.bin";
  const std::string curlCommand = "curl -s -o '" + target + "' '" + url + "'";
  QNetworkAccessManager manager;
  std::vector<double> hall, raw, curl;
  for (int round = 0; round < kRounds; ++round) {
    hall.push_back(
        secondsOf([&] { return hallDownload(&manager, QString::fromStdString(url), QString::fromStdString(folder)); },
                  "HttpDownLoad"));
    // Removed between runs, outside the timed call, so the next fetch starts without the file.
    std::remove(target.c_str());
    raw.push_back(secondsOf([&] { return rawGet(port, "/image/big.bin", target); }, "raw GET"));
    std::remove(target.c_str());
    curl.push_back(secondsOf([&] { return std::system(curlCommand.c_str()) == 0; }, "curl -o"));
    std::remove(target.c_str());
  }
  const double rawP50 = vybench::Summarise(raw).p50;
  std::printf("200 MiB from the HTTP stand-in on loopback, %d interleaved rounds\n", kRounds);
  report("HttpDownLoad", hall, rawP50);
  report("raw-socket GET into a file", raw, rawP50);
  report("curl -o", curl, rawP50);
  const double hallP50 = vybench::Summarise(hall).p50;
  std::printf("HttpDownLoad / curl -o p50 ratio %.2f\n", hallP50 / vybench::Summarise(curl).p50);
  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
