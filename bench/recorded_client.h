// The client's agents as the benchmarks of views drive them: the user's folders in a temporary
// home, and the facade's agents on a recording signalling client (nothing goes to a network).
#pragma once

#include <QString>

#include "dorvant/vy_client.h"
#include "dorvant_test_seam.h"
#include "gearbin/file_path_mgr.h"
#include "recording_korvo.h"

namespace vybench {

// Before the application object: the folders Qt and the client read come from the environment.
inline void UsePrivateFolders(const QString& home) {
  qputenv("XDG_DATA_HOME", home.toUtf8());
  qputenv("XDG_RUNTIME_DIR", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", home.toUtf8());
}

// After the application object: the agents started, a user beyond 2^32 with his files in `home`.
inline void StartAgentsOnARecordingClient(const QString& home) {
  static RecordingKorvo korvo;
  holdSignallingClientForTests(korvo);
  VyClient::instance()->initConnect();
  FilePathMgr::instance()->initFileSys((quint64(1) << 32) + 1, home + "/root");
}

}  // namespace vybench
