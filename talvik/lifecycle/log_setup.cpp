// What the library does when it is loaded and unloaded: its glog set-up. Every line of the
// library is an INFO line; all of them go to standard error and, through a sink of ours, into
// "Talvik.log" in the user's private log folder (paths/private_folder.h; 0700, files 0600), moved
// to "Talvik.log.1" at 5 MB (paths/capped_log.h). glog's own files are not used: it begins a new
// file every few megabytes and at every start, and never removes one. Log lines carry login names
// and addresses, so they are the user's alone.
#include <glog/logging.h>

#include <string>

#include "paths/capped_log.h"
#include "paths/private_folder.h"

namespace {

// glog calls a sink from every thread that logs, several at once.
class CappedFileSink : public google::LogSink {
 public:
  explicit CappedFileSink(std::string path) : file_(std::move(path), vy::kSignallingLog.cap_bytes) {}

  using google::LogSink::send;
  void send(google::LogSeverity severity, const char* /*full_filename*/, const char* base_filename, int line,
            const google::LogMessageTime& time, const char* message, size_t message_len) override {
    std::string entry = ToString(severity, base_filename, line, time, message, message_len);
    entry += '\n';
    file_.Append(entry.data(), entry.size());
  }

 private:
  vy::CappedLog file_;
};

class LogSetup {
 public:
  LogSetup() : folder_(vy::PrivateLogFolder()), file_(folder_ + "/" + vy::kSignallingLog.name) {
    // A host that set glog up itself keeps its own set-up.
    if (google::IsGoogleLoggingInitialized()) return;
    vy::MakePrivateFolder(folder_);
    google::InitGoogleLogging("Talvik");
    owned_ = true;
    FLAGS_alsologtostderr = true;
    FLAGS_colorlogtostderr = true;
    for (google::LogSeverity severity = 0; severity < google::NUM_SEVERITIES; ++severity) {
      google::SetLogDestination(severity, "");
    }
    google::AddLogSink(&file_);
  }
  ~LogSetup() {
    if (!owned_) return;
    google::RemoveLogSink(&file_);
    google::ShutdownGoogleLogging();
  }

 private:
  const std::string folder_;
  CappedFileSink file_;
  bool owned_ = false;
};

const LogSetup log_setup;

}  // namespace
