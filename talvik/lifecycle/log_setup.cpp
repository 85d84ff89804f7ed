// What the library does when it is loaded and unloaded: its glog set-up. Every line of the
// library is an INFO line, so all of them land in one file under "./log/", and on standard error.
#include <glog/logging.h>
#include <sys/stat.h>

namespace {

class LogSetup {
 public:
  LogSetup() {
    // A host that set glog up itself keeps its own set-up.
    if (google::IsGoogleLoggingInitialized()) return;
    // glog does not create the folder of its files.
    ::mkdir("log", 0755);
    google::InitGoogleLogging("Talvik");
    owned_ = true;
    FLAGS_alsologtostderr = true;
    FLAGS_colorlogtostderr = true;
    for (google::LogSeverity severity = 0; severity < google::NUM_SEVERITIES; ++severity) {
      google::SetLogDestination(severity, "");
    }
    google::SetLogDestination(google::GLOG_INFO, "./log/Talvik_");
    FLAGS_max_log_size = 5;  // MB
    FLAGS_logbufsecs = 1;
    FLAGS_stop_logging_if_full_disk = true;
  }
  ~LogSetup() {
    if (owned_) google::ShutdownGoogleLogging();
  }

 private:
  bool owned_ = false;
};

const LogSetup log_setup;

}  // namespace
