// The transcript of a chat window: the client's own chat page in a web view, to which every
// message is added by a call of the page's script. Peer texts reach the page only as the markup
// chat_page makes of them (escaped, the client's emoticons, line breaks); the page loads nothing
// but its own resources and the pictures put in here, never navigates, and its one window object
// plays voice files of the user's voice folders. Items wait, in order, for the page that is
// loading. Each view has its own page, queue and voice player. UI thread.
#pragma once

#include <QList>
#include <QSize>
#include <QWebView>
#include <functional>
#include <variant>

#include "fronvel/fronvel_export.h"
#include "gearbin/chat_content.h"

class EngineSound;

namespace chat_page {
class Page;
class VoiceBridge;
}  // namespace chat_page

class FRONVEL_EXPORT ChatWebView : public QWebView {
  Q_OBJECT

 public:
  // Plays one voice file and says what went wrong, empty once it plays; the default plays it on
  // the media engine's speaker (EngineSound).
  using VoicePlayer = std::function<QString(const QString& path)>;

  explicit ChatWebView(QWidget* parent = nullptr);
  ~ChatWebView() override;

  // Own items float right under a blue title, other people's left under a green one.
  void appendSelfBubbleFontEx(const ChatContentInfo& info);
  void appendOtherBubbleFontEx(const ChatContentInfo& info);
  void appendSelfBubble(const ChatPicInfo& pic);
  void appendOtherBubble(const ChatPicInfo& pic);
  void appendSelfVoice(const ChatVoiceInfo& voice, quint64 seconds);
  void appendOtherVoice(const ChatVoiceInfo& voice, quint64 seconds);
  // A line of the client's own across the transcript ("发送失败"), shown as text.
  void appendNotice(const QString& text);

  // Loads the chat page afresh: the transcript starts empty, and items added from now on wait
  // for the new page.
  void loadChatPage();
  // The owner relays loadFinished here: a page that loaded shows every waiting item in order; a
  // failed load keeps them for the next one.
  void pageLoaded(bool ok);
  bool isPageReady() const { return pageReady_; }

  // Replaces the player (tests, other platforms).
  void setVoicePlayer(VoicePlayer player);

  // Addresses the page asked for and was refused, oldest first.
  QList<QUrl> refusedRequests() const;

 public slots:
  // Plays a voice file when it is an existing file in the user's voice folders; anything else
  // plays nothing. A voice that cannot play says so in the transcript.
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
  void showItem(const Item& item);
  void run(const QString& script);

  chat_page::Page* page_;
  chat_page::VoiceBridge* bridge_;
  EngineSound* sound_ = nullptr;  // made on the first voice played
  VoicePlayer player_;
  bool pageReady_ = false;
  static constexpr int kMaxScriptlessLoads = 3;
  int scriptlessLoads_ = 0;
  QList<Item> pendingItems_;
};
