#include "fronvel/chat/chat_transcript.h"

#include "fronvel/chat/voice_player.h"

#include "module_loader/module_loader.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// In place of the transcript when the chat view's module is missing: the window works, and says
// that its messages cannot be shown.
class MissingTranscript : public ChatTranscript {
 public:
  explicit MissingTranscript(QWidget* parent)
      : label_(new QLabel(QStringLiteral("聊天记录无法显示：缺少网页组件"), parent)) {
    label_->setAlignment(Qt::AlignCenter);
    // The label owns this object, as a transcript's widget does.
    QObject::connect(label_, &QObject::destroyed, [this] { delete this; });
  }

  QWidget* widget() override { return label_; }
  ChatTranscript* loaded() override { return this; }
  void appendSelfBubbleFontEx(const ChatContentInfo&) override {}
  void appendOtherBubbleFontEx(const ChatContentInfo&) override {}
  void appendSelfBubble(const ChatPicInfo&) override {}
  void appendOtherBubble(const ChatPicInfo&) override {}
  void appendSelfVoice(const ChatVoiceInfo&, quint64) override {}
  void appendOtherVoice(const ChatVoiceInfo&, quint64) override {}
  void appendNotice(const QString&) override {}
  void loadChatPage() override {}
  void onLoadFinished(QObject*, std::function<void(bool)>) override {}
  void pageLoaded(bool) override {}
  bool isPageReady() const override { return false; }
  void setVoicePlayer(VoicePlayer* player) override { player->setParent(label_); }
  QList<QUrl> refusedRequests() const override { return {}; }

 private:
  QLabel* label_;
};

using MakeTranscript = ChatTranscript* (*)(QWidget* parent);

// Tells the loader which library this is, so that it looks for the module beside it.
const char kAnchor = 0;

ChatTranscript* makeLoaded(QWidget* parent) {
  static const auto makeInModule = reinterpret_cast<MakeTranscript>(
      module_loader::resolve(QStringLiteral(VY_CHAT_WEB_MODULE), "vy_make_chat_transcript", &kAnchor));
  if (makeInModule != nullptr) return makeInModule(parent);
  return new MissingTranscript(parent);
}

}  // namespace

// The transcript until it is needed: a frame that makes the loaded one inside it on the first
// show or question about the page, and then hands it all it was told, in order.
class DeferredTranscript : public QWidget, public ChatTranscript {
  Q_OBJECT

 public:
  explicit DeferredTranscript(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }

  QWidget* widget() override { return this; }
  ChatTranscript* loaded() override {
    if (real_ != nullptr) return real_;
    real_ = makeLoaded(this);
    QWidget* view = real_->widget();
    view->setContextMenuPolicy(contextMenuPolicy());
    layout()->addWidget(view);
    real_->onLoadFinished(this, [this](bool ok) { emit loadFinished(ok); });
    for (const auto& told : std::exchange(told_, {})) told(*real_);
    return real_;
  }

  // Items wait for the first show: a friend's message at sign-in goes into a window kept hidden
  // behind a tray notice, which would otherwise map the web engine for a window nobody sees.
  void appendSelfBubbleFontEx(const ChatContentInfo& info) override {
    tell([info](ChatTranscript& t) { t.appendSelfBubbleFontEx(info); });
  }
  void appendOtherBubbleFontEx(const ChatContentInfo& info) override {
    tell([info](ChatTranscript& t) { t.appendOtherBubbleFontEx(info); });
  }
  void appendSelfBubble(const ChatPicInfo& pic) override {
    tell([pic](ChatTranscript& t) { t.appendSelfBubble(pic); });
  }
  void appendOtherBubble(const ChatPicInfo& pic) override {
    tell([pic](ChatTranscript& t) { t.appendOtherBubble(pic); });
  }
  void appendSelfVoice(const ChatVoiceInfo& voice, quint64 seconds) override {
    tell([voice, seconds](ChatTranscript& t) { t.appendSelfVoice(voice, seconds); });
  }
  void appendOtherVoice(const ChatVoiceInfo& voice, quint64 seconds) override {
    tell([voice, seconds](ChatTranscript& t) { t.appendOtherVoice(voice, seconds); });
  }
  void appendNotice(const QString& text) override {
    tell([text](ChatTranscript& t) { t.appendNotice(text); });
  }

  void loadChatPage() override {
    tell([](ChatTranscript& t) { t.loadChatPage(); });
  }
  void onLoadFinished(QObject* context, std::function<void(bool)> finished) override {
    connect(this, &DeferredTranscript::loadFinished, context, std::move(finished));
  }
  void pageLoaded(bool ok) override {
    tell([ok](ChatTranscript& t) { t.pageLoaded(ok); });
  }
  bool isPageReady() const override { return const_cast<DeferredTranscript*>(this)->loaded()->isPageReady(); }
  void setVoicePlayer(VoicePlayer* player) override {
    player->setParent(this);
    tell([player](ChatTranscript& t) { t.setVoicePlayer(player); });
  }
  QList<QUrl> refusedRequests() const override {
    return const_cast<DeferredTranscript*>(this)->loaded()->refusedRequests();
  }

 signals:
  void loadFinished(bool ok);

 protected:
  void showEvent(QShowEvent* event) override {
    loaded();
    QWidget::showEvent(event);
  }

 private:
  void tell(std::function<void(ChatTranscript&)> what) {
    if (real_ != nullptr)
      what(*real_);
    else
      told_.push_back(std::move(what));
  }

  ChatTranscript* real_ = nullptr;
  std::vector<std::function<void(ChatTranscript&)>> told_;
};

ChatTranscript::~ChatTranscript() = default;

ChatTranscript* ChatTranscript::make(QWidget* parent) { return new DeferredTranscript(parent); }

#include "chat_transcript.moc"
