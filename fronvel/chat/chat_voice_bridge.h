// The chat page's one way out: a window object "QT_PlaySound" whose only function,
// IMPlaySound(path), hands the path (as a string, never spliced into script) to the transcript,
// which plays it only when it is an existing file in the user's voice folders. UI thread.
#pragma once

#include <QObject>
#include <QString>

class ChatWebView;
class QWebFrame;

namespace chat_page {

class VoiceBridge : public QObject {
  Q_OBJECT

 public:
  explicit VoiceBridge(ChatWebView* view);

  // Puts the frozen window object into the frame's fresh window (after every load).
  void addTo(QWebFrame* frame);

 public slots:
  void IMPlaySound(const QString& path);

 private:
  ChatWebView* view_;
};

// Whether a path names an existing file inside the user's one-to-one or group voice folder
// (links resolved first).
bool isUserVoiceFile(const QString& path);

}  // namespace chat_page
