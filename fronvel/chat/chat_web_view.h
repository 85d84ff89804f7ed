// The transcript of a chat window (ChatTranscript), in the chat view's module: the client's own
// chat page in a web view, to which every message is added by a call of the page's script. Peer
// texts reach the page only as the markup chat_page makes of them (escaped, the client's emoticons,
// line breaks); the page loads nothing but its own resources and the pictures put in here, never
// navigates, and its one window object plays voice files of the user's voice folders. Items wait,
// in order, for the page that is loading. Each view has its own page, queue and voice player. UI
// thread.
#pragma once

#include <QList>
#include <QSize>
#include <QWebView>
#include <functional>
#include <variant>

#include "fronvel/chat/chat_transcript.h"
#include "fronvel/fronvel_export.h"
#include "gearbin/chat_content.h"

class VoicePlayer;

namespace chat_page {
class Page;
class VoiceBridge;
}  // namespace chat_page

class FRONVEL_EXPORT ChatWebView : public QWebView, public ChatTranscript {
  Q_OBJECT

 public:
  // The default voice player plays on the media engine's speaker (EngineSound), made on the first
  // voice played.
  explicit ChatWebView(QWidget* parent = nullptr);
  ~ChatWebView() override;

  QWidget* widget() override { return this; }
  ChatTranscript* loaded() override { return this; }
  void appendSelfBubbleFontEx(const ChatContentInfo& info) override;
  void appendOtherBubbleFontEx(const ChatContentInfo& info) override;
  void appendSelfBubble(const ChatPicInfo& pic) override;
  void appendOtherBubble(const ChatPicInfo& pic) override;
  void appendSelfVoice(const ChatVoiceInfo& voice, quint64 seconds) override;
  void appendOtherVoice(const ChatVoiceInfo& voice, quint64 seconds) override;
  void appendNotice(const QString& text) override;

  void loadChatPage() override;
  void onLoadFinished(QObject* context, std::function<void(bool)> finished) override;
  void pageLoaded(bool ok) override;
  bool isPageReady() const override { return pageReady_; }

  void setVoicePlayer(VoicePlayer* player) override;
  QList<QUrl> refusedRequests() const override;

 public slots:
  // Plays a voice file when it is an existing file in the user's voice folders; anything else
  // plays nothing. Its items show while it plays and, once it ended, that it was played; a voice
  // that cannot play says so in the transcript.
  void IMPlaySound(QString strFileFullPath);

 private slots:
  void contentsSizeChanged(const QSize& size);
  void SlotWebFrameAddJsObject();

 private:
  enum class Side { Self, Other };
  struct Notice {
    QString text;
  };
  struct Item {
    Side side;
    std::variant<ChatContentInfo, ChatPicInfo, ChatVoiceInfo, Notice> record;
    quint64 seconds = 0;  // of a voice
  };

  void add(Item item);
  void listenTo(VoicePlayer* player);
  void showItem(const Item& item);
  void run(const QString& script);

  chat_page::Page* page_;
  chat_page::VoiceBridge* bridge_;
  VoicePlayer* player_ = nullptr;
  bool pageReady_ = false;
  static constexpr int kMaxScriptlessLoads = 3;
  int scriptlessLoads_ = 0;
  QList<Item> pendingItems_;
};

// The web view of a transcript the module made, for tests that look into its page.
inline ChatWebView* chatWebView(ChatTranscript* transcript) { return static_cast<ChatWebView*>(transcript->loaded()); }
