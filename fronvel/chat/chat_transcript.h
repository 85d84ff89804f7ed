// What a chat window sees of its transcript. The transcript is a web view (ChatWebView), and the
// web engine under it maps some eighty shared objects: it lives in a module of its own
// (fronvel_chat_web), so that the client starts and signs in without it. A transcript is made
// in the module only once it is needed: when its window is shown, or its page is asked after.
// Until then it keeps what it is told in order, the items added too (the main panel's hidden
// stand-in window, made at sign-in, never needs it; a window kept hidden for a friend's message
// behind a tray notice needs it once the user opens it). UI thread.
#pragma once

#include <QList>
#include <QUrl>
#include <functional>

#include "fronvel/fronvel_export.h"
#include "gearbin/chat_content.h"

class QObject;
class QWidget;
class VoicePlayer;

class FRONVEL_EXPORT ChatTranscript {
 public:
  // A transcript in `parent`, made in the chat view's module once it is needed; when the module
  // cannot be loaded, a notice that the transcript cannot be shown.
  static ChatTranscript* make(QWidget* parent);

  virtual ~ChatTranscript();

  // The transcript's widget, for layouts, names and policies; it owns the transcript. Its
  // connections made through onLoadFinished end with disconnect(widget(), nullptr, context,
  // nullptr).
  virtual QWidget* widget() = 0;
  // The transcript that shows the page, made now if it was not yet (tests look into its page).
  virtual ChatTranscript* loaded() = 0;

  // Own items float right under a blue title, other people's left under a green one.
  virtual void appendSelfBubbleFontEx(const ChatContentInfo& info) = 0;
  virtual void appendOtherBubbleFontEx(const ChatContentInfo& info) = 0;
  virtual void appendSelfBubble(const ChatPicInfo& pic) = 0;
  virtual void appendOtherBubble(const ChatPicInfo& pic) = 0;
  virtual void appendSelfVoice(const ChatVoiceInfo& voice, quint64 seconds) = 0;
  virtual void appendOtherVoice(const ChatVoiceInfo& voice, quint64 seconds) = 0;
  // A line of the client's own across the transcript ("发送失败"), shown as text.
  virtual void appendNotice(const QString& text) = 0;

  // Loads the chat page afresh: the transcript starts empty, and items added from now on wait
  // for the new page.
  virtual void loadChatPage() = 0;
  // Calls `finished` (in `context`, until it is destroyed) with the outcome of each load.
  virtual void onLoadFinished(QObject* context, std::function<void(bool)> finished) = 0;
  // The owner relays each load's outcome here: a page that loaded shows every waiting item in
  // order; a failed load keeps them for the next one.
  virtual void pageLoaded(bool ok) = 0;
  virtual bool isPageReady() const = 0;

  // Replaces the voice player (tests, other platforms); the transcript owns it from now on.
  virtual void setVoicePlayer(VoicePlayer* player) = 0;
  // Addresses the page asked for and was refused, oldest first.
  virtual QList<QUrl> refusedRequests() const = 0;
};
