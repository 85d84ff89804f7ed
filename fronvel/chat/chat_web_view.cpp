/*
 * Shows chat items by calling the page's script functions, at once when the page is ready and
 * otherwise from a queue. A load clears the ready flag; its outcome must be handed to pageLoaded,
 * which checks the page and then empties the queue in order. The page asks for a voice through the
 * bridge, which ends in IMPlaySound, and the player's signals go back to the page as script calls.
 */
#include "fronvel/chat/chat_web_view.h"

#include "chat_page_guard.h"
#include "chat_page_markup.h"
#include "chat_voice_bridge.h"
#include "fronvel/chat/engine_sound.h"

#include <QPalette>
#include <QScrollBar>
#include <QWebFrame>

ChatWebView::ChatWebView(QWidget* parent)
    : QWebView(parent), page_(new chat_page::Page(this)), bridge_(new chat_page::VoiceBridge(this)) {
  chat_content::registerTypes();
  setPage(page_);
  QWebFrame* frame = page_->mainFrame();
  // A new load clears the script window together with the objects put into it, so the bridge is
  // added at every clearing and not once here.
  connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, &ChatWebView::SlotWebFrameAddJsObject);
  // The chat window's background shows through the page.
  QPalette transparent = palette();
  transparent.setBrush(QPalette::Base, QBrush(Qt::transparent, Qt::SolidPattern));
  setPalette(transparent);
  page_->setPalette(transparent);
  // Left set, the attribute would tell Qt that the view paints all its pixels, and what lies
  // behind it would not be drawn.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAcceptDrops(false);
  frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
  connect(frame, &QWebFrame::contentsSizeChanged, this, &ChatWebView::contentsSizeChanged);
}

ChatWebView::~ChatWebView() = default;

void ChatWebView::appendSelfBubbleFontEx(const ChatContentInfo& info) { add({Side::Self, info}); }

void ChatWebView::appendOtherBubbleFontEx(const ChatContentInfo& info) { add({Side::Other, info}); }

void ChatWebView::appendSelfBubble(const ChatPicInfo& pic) { add({Side::Self, pic}); }

void ChatWebView::appendOtherBubble(const ChatPicInfo& pic) { add({Side::Other, pic}); }

void ChatWebView::appendSelfVoice(const ChatVoiceInfo& voice, quint64 seconds) { add({Side::Self, voice, seconds}); }

void ChatWebView::appendOtherVoice(const ChatVoiceInfo& voice, quint64 seconds) { add({Side::Other, voice, seconds}); }

void ChatWebView::appendNotice(const QString& text) { add({Side::Other, Notice{text}}); }

void ChatWebView::loadChatPage() {
  // Cleared before the load begins, so that items added from here on join the queue. Items already
  // waiting stay in it and go to the new page.
  pageReady_ = false;
  load(chat_page::pageUrl());
}

void ChatWebView::onLoadFinished(QObject* context, std::function<void(bool)> finished) {
  connect(this, &QWebView::loadFinished, context, std::move(finished));
}

void ChatWebView::pageLoaded(bool ok) {
  // A load that succeeded at some other address does not count. When the flag stays false the
  // queue is left untouched for a later load.
  pageReady_ = ok && page_->mainFrame()->url() == chat_page::pageUrl();
  if (!pageReady_) return;
  // A page that began to load while another chat page loaded can end without the page's script
  // (seen when a message's window opens beside another one loading): every item would be lost,
  // so the page loads again, a few times at most.
  if (page_->mainFrame()->evaluateJavaScript(QStringLiteral("typeof appendChatTitle")).toString() !=
      QLatin1String("function")) {
    pageReady_ = false;
    // The counter passes the test at 0, 1 and 2, so three reloads are made over the life of the
    // view. Each reload reports its outcome through pageLoaded again, with the items still queued.
    if (scriptlessLoads_++ < kMaxScriptlessLoads) load(chat_page::pageUrl());
    return;
  }
  // An item shown may not add more, but take the queue first all the same.
  const QList<Item> waiting = std::exchange(pendingItems_, {});
  for (const Item& item : waiting) showItem(item);
}

void ChatWebView::setVoicePlayer(VoicePlayer* player) {
  // Setting the current player again must do nothing: the lines below would delete it and then use
  // it.
  if (player == player_) return;
  delete player_;
  listenTo(player);
}

// Makes the view the player's owner and ties its signals to the page. Numbers travel as decimal
// text because scriptCall takes strings: 2000 milliseconds arrive as '2000'.
void ChatWebView::listenTo(VoicePlayer* player) {
  player_ = player;
  player->setParent(this);
  connect(player, &VoicePlayer::sig_playing, this, [this](const QString& path, qint64 milliseconds) {
    run(chat_page::scriptCall("voicePlaying", {path, QString::number(milliseconds)}));
  });
  connect(player, &VoicePlayer::sig_ended, this,
          [this](const QString& path) { run(chat_page::scriptCall("voiceEnded", {path})); });
  // The script call goes straight to the current page, while the notice goes through add and so
  // waits if a page is loading.
  connect(player, &VoicePlayer::sig_failed, this, [this](const QString& path) {
    run(chat_page::scriptCall("voiceFailed", {path}));
    appendNotice(QStringLiteral("这条语音无法播放"));
  });
}

QList<QUrl> ChatWebView::refusedRequests() const { return page_->network()->refused(); }

void ChatWebView::IMPlaySound(QString strFileFullPath) {
  if (!chat_page::isUserVoiceFile(strFileFullPath)) return;
  // The default player is made only after a path was accepted and only if none was set before.
  if (player_ == nullptr) listenTo(new EngineSound(this));
  player_->play(strFileFullPath);
}

// Keeps the newest item in sight: whenever the contents change their height, the view moves to the
// new end.
void ChatWebView::contentsSizeChanged(const QSize&) {
  QWebFrame* frame = page_->mainFrame();
  frame->setScrollBarValue(Qt::Vertical, frame->scrollBarMaximum(Qt::Vertical));
}

void ChatWebView::SlotWebFrameAddJsObject() { bridge_->addTo(page_->mainFrame()); }

void ChatWebView::add(Item item) {
  // Every item waits for the page being loaded: one added while a new page replaces the old
  // would otherwise land in the old page and be lost with it.
  if (!pageReady_) {
    pendingItems_.append(std::move(item));
    return;
  }
  showItem(item);
}

// The title is a script call of its own and must come before the body, for text, pictures and
// voices alike. A notice has no title.
void ChatWebView::showItem(const Item& item) {
  const bool self = item.side == Side::Self;
  const char* titleCall = self ? "appendChatTitle" : "appendOtherChatTitle";
  if (const auto* text = std::get_if<ChatContentInfo>(&item.record)) {
    const ChatContentInfo& info = *text;
    run(chat_page::scriptCall(titleCall, {chat_page::titleMarkup(info.title)}));
    run(chat_page::scriptCall(self ? "appendSelfBubbleFontEx" : "appendOtherBubbleFontEx",
                              QStringList{chat_page::textMarkup(info.content)} + chat_page::fontValues(info)));
  } else if (const auto* picture = std::get_if<ChatPicInfo>(&item.record)) {
    const ChatPicInfo& pic = *picture;
    run(chat_page::scriptCall(titleCall, {chat_page::titleMarkup(pic.title)}));
    const QUrl file = QUrl::fromLocalFile(pic.picturePath);
    // Allowed before the markup runs, since the page asks for the picture as soon as the element
    // is in it.
    page_->network()->allowFile(file);
    run(chat_page::scriptCall(self ? "appendSelfBubble" : "appendOtherBubble",
                              {chat_page::pictureMarkup(file, chat_page::pictureDisplaySize(pic.picturePath))}));
  } else if (const auto* notice = std::get_if<Notice>(&item.record)) {
    // Title markup only escapes, so emoticon tokens in a notice stay as typed.
    run(chat_page::scriptCall("appendNotice", {chat_page::titleMarkup(notice->text)}));
  } else if (const auto* sound = std::get_if<ChatVoiceInfo>(&item.record)) {
    const ChatVoiceInfo& voice = *sound;
    run(chat_page::scriptCall(titleCall, {chat_page::titleMarkup(voice.title)}));
    run(chat_page::scriptCall(self ? "appendSelfVoice" : "appendOtherVoice",
                              {QString::number(item.seconds), voice.voicePath}));
  }
}

void ChatWebView::run(const QString& script) { page_->mainFrame()->evaluateJavaScript(script); }

// The module's door: the chat windows make their transcripts through it (ChatTranscript::make).
extern "C" __attribute__((visibility("default"))) ChatTranscript* vy_make_chat_transcript(QWidget* parent) {
  return new ChatWebView(parent);
}
