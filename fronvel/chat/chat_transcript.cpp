#include "fronvel/chat/chat_transcript.h"

#include "module_loader/module_loader.h"

#include <QLabel>
#include <QObject>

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
  void setEmoticonsShown(bool) override {}
  void setVoicePlayer(VoicePlayer) override {}
  QList<QUrl> refusedRequests() const override { return {}; }

 private:
  QLabel* label_;
};

using MakeTranscript = ChatTranscript* (*)(QWidget* parent);

// Tells the loader which library this is, so that it looks for the module beside it.
const char kAnchor = 0;

}  // namespace

ChatTranscript::~ChatTranscript() = default;

ChatTranscript* ChatTranscript::make(QWidget* parent) {
  static const auto makeInModule = reinterpret_cast<MakeTranscript>(
      module_loader::resolve(QStringLiteral(VY_CHAT_WEB_MODULE), "vy_make_chat_transcript", &kAnchor));
  if (makeInModule != nullptr) return makeInModule(parent);
  return new MissingTranscript(parent);
}
