// The room chat's input: Kitvel's rich input with the emoticon and font popup (the chat windows'
// ChatComposer), the flower button, the "私聊" switch naming the whisper partner, and "发送"
// (Return sends too). What is sent is the input's text with emoticons as their names, behind the
// font and sender header:
// - to the room in the show form (RoomChatAgent::sendShowPublicMessage), whose answer brings the
//   user's own line into the public pane; an empty text, or a channel whose write limit keeps the
//   user quiet, sends nothing and says so in the pane (through the hub);
// - privately to PrivateChatDisplayView's partner through ChatInputView, whose confirmation
//   brings the line into the private pane; without a partner the pane's prompt asks for one.
// The input is emptied once a line went. UI thread; made after the agents.
#pragma once

#include <QWidget>

class AudiencesView;
class ChatComposer;
class ChatInputView;
class QCheckBox;
class QLabel;
class RichTextEditEx;

class RoomChatInput : public QWidget {
  Q_OBJECT
 public:
  // The audience list gives the channel's write limit.
  RoomChatInput(AudiencesView* audience, QWidget* parent = nullptr);

  RichTextEditEx* editor() const { return editor_; }
  ChatComposer* composer() const { return composer_; }
  bool isPrivate() const;
  void setPrivate(bool whisper);

 public slots:
  void send();

 private:
  void sendPublic(const QString& text);
  void sendPrivate(const QString& text);
  void showPartner(quint64 userId);
  // Whether the channel's write limit keeps the user from typing; says so in the pane.
  bool keptQuiet();

  AudiencesView* const audience_;
  ChatInputView* const input_;
  RichTextEditEx* editor_;
  ChatComposer* composer_;
  QCheckBox* private_;
  QLabel* partner_;
};
