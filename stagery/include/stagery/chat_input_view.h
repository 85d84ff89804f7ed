// What the room window's chat input sends: flowers, a private message and a public message in
// the current room, each handed to the room agents unchanged (no check of its own), and the room
// agent's activity data of the user passed on.
//
// Threads: the window's; every request is queued to the agent thread.
#pragma once

#include "dorvant/records/room_chat_records.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT ChatInputView : public QObject {
  Q_OBJECT
 public:
  explicit ChatInputView(QObject* parent = nullptr);
  ~ChatInputView() override;

  void sendFlower(int count);
  // From the signed-in user.
  void sendShowPrivateChatMsg(quint64 toUserId, QString text);
  // Sent as the window filled it; no confirmation comes for it.
  void sendShowPublicChatMsg(SendGroupMsgRequest request);

 signals:
  void sig_updateShowActUserInfo(QVariant res);
};
