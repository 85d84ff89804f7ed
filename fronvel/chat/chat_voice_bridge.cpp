/*
 * Takes a path from the page's script to the view and decides, by where a file really lies,
 * whether it belongs to the user's voice folders.
 */
#include "chat_voice_bridge.h"

#include "fronvel/chat/chat_web_view.h"
#include "gearbin/file_path_mgr.h"
#include "kitvel/vy_web_view.h"

#include <QDir>
#include <QFileInfo>
#include <QWebFrame>

namespace chat_page {

VoiceBridge::VoiceBridge(ChatWebView* view) : QObject(view), view_(view) {}

void VoiceBridge::addTo(QWebFrame* frame) {
  kitvel::addFrozenWindowObject(frame, QStringLiteral("QT_PlaySound"), this, {QStringLiteral("IMPlaySound")});
}

void VoiceBridge::IMPlaySound(const QString& path) { view_->IMPlaySound(path); }

bool isUserVoiceFile(const QString& path) {
  const QFileInfo file(path);
  if (path.isEmpty() || !file.isFile()) return false;
  const QString real = file.canonicalFilePath();
  FilePathMgr* paths = FilePathMgr::instance();
  for (const QString& folder : {paths->getUserChatAudioPath(), paths->getUserGroupChatAudioPath()}) {
    // A folder that does not exist resolves to an empty root, and the bare slash would then match
    // every absolute path. The added slash keeps out neighbours: /a/voice does not admit
    // /a/voice2/x.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (!root.isEmpty() && real.startsWith(root + QLatin1Char('/'))) return true;
  }
  return false;
}

}  // namespace chat_page
