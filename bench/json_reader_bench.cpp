// The reader of the service's JSON texts (json_values::documentOf: a strict reading of the whole
// text, then Qt's reader) against QJsonDocument::fromJson alone, on answers of 1, 4 and 16 MB: a
// list of user cards whose keys are all distinct, where the strict reading finds nothing to cut
// and hands the text to Qt's reader as it is, and the same list with one key given twice in each
// card, where it cuts the earlier member first. The repeated member is a number, since Qt's reader
// leaks an earlier object or array and the baseline reads the same text. Both sides run in
// alternating rounds; p50 and p99 of each are printed.
#include <QByteArray>
#include <QJsonDocument>

#include "interleaved.h"
#include "json_values/json_document.h"

namespace {

QByteArray Answer(int megabytes, bool repeated) {
  QByteArray json = R"({"code":0,"result":[)";
  for (int i = 0; json.size() < megabytes * 1024 * 1024; ++i) {
    if (i > 0) json += ',';
    const QByteArray n = QByteArray::number(i);
    json += R"({"userID":")" + n + R"(","nickName":"用户)" + n + R"(","sign":"今天也要开心\n","level":)" +
            QByteArray::number(i % 60) + R"(,"exp":1.5e3,"vip":true,"head":null,"tags":["a","b"])";
    if (repeated) json += R"(,"level":)" + QByteArray::number(i % 7);
    json += '}';
  }
  return json + "]}";
}

}  // namespace

int main() {
  for (const int megabytes : {1, 4, 16}) {
    for (const bool repeated : {false, true}) {
      const QByteArray json = Answer(megabytes, repeated);
      vybench::Comparison how;
      how.rounds = megabytes == 16 ? 15 : megabytes == 4 ? 30 : 60;
      how.series = 3;
      bool read = true;
      const std::string name = std::to_string(megabytes) + " MB, " + (repeated ? "a repeated key" : "distinct keys") +
                               ", documentOf against QJsonDocument::fromJson";
      vybench::Compare(
          name.c_str(), how,
          [&](int operations) {
            for (int i = 0; i < operations; ++i) read = json_values::documentOf(json).isObject() && read;
          },
          [&](int operations) {
            for (int i = 0; i < operations; ++i) read = QJsonDocument::fromJson(json).isObject() && read;
          });
      if (!read) {
        std::printf("the answer was not read\n");
        return 1;
      }
    }
  }
  return 0;
}
