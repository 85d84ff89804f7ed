// What the library does when it is loaded and unloaded: its glog set-up. Every line of the
// library is an INFO line, so all of them land in one file, under "Talvik_" in the user's private
// log folder (paths/private_folder.h; 0700, files 0600), and on standard error. Log lines carry
// login names and addresses, so they are the user's alone; a folder that cannot be made leaves
// standard error only.
#include <glog/logging.h>

#include <string>

#include "paths/private_folder.h"

namespace {

class LogSetup {
 public:
  LogSetup() {
    // A host that set glog up itself keeps its own set-up.
    if (google::IsGoogleLoggingInitialized()) return;
    google::InitGoogleLogging("Talvik");
    owned_ = true;
    FLAGS_alsologtostderr = true;
    FLAGS_colorlogtostderr = true;
    FLAGS_logfile_mode = 0600;
    for (google::LogSeverity severity = 0; severity < google::NUM_SEVERITIES; ++severity) {
      google::SetLogDestination(severity, "");
    }
    // glog does not create the folder of its files.
    const std::string folder = vy::PrivateLogFolder();
    if (vy::MakePrivateFolder(folder)) google::SetLogDestination(google::GLOG_INFO, (folder + "/Talvik_").c_str());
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
