// The view of one chat group: sends text, pictures and voice to it, reads its stored messages,
// and turns the group's answers and received messages into display records. The groups view
// makes one per group (GroupsView::getGroupChatView). Received messages reach the views of their
// group alone, by its id; every view hears every answer to a send and keeps those of its own
// group (all 64 bits of the id).
//
// Answers to the own sends leave through this view's signals with their result; only a send
// the server took (result 0) is stored in the history. Received messages leave through the
// groups view's signals, so one listener hears every group; received texts are stored.
//
// UI thread; the agent's answers arrive queued.
#pragma once

#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/group_records.h"
#include "paneva/group_ui_records.h"
#include "paneva/paneva_export.h"

#include <QList>
#include <QObject>
#include <QString>

class PANEVA_EXPORT GroupChatView : public QObject {
  Q_OBJECT
 public:
  GroupChatView(quint64 groupId, quint64 userId, QObject* parent);
  ~GroupChatView() override;

  quint64 groupId() const { return m_groupId; }

  // plainText: the input's text; content: the text with its font header, as sent.
  void sendGroupMessage(QString plainText, QString content);
  void sendGroupPicture(QString filePath, QString second);
  // A recorded WAV file and its length.
  void encodSendGroupAudio(QString wavPath, quint64 seconds, QString extra);
  // Answered by sig_onGetDBMessageCount.
  void getDBMessageCount();
  // Pages count from 1, oldest first; answered by sig_onGetDBMessages.
  void getDBMessages(int page, int count);
  // The member's nickname in this group; for the signed-in user, her own when the group's
  // members are not known yet; empty for anyone else not known.
  QString getUserNickName(quint64 userId);

 signals:
  void sig_onSendGroupMessage(GroupTextMessage_UI message);
  void sig_onSendGroupPicture(GroupPictureMessage_UI message);
  void sig_onSendGroupAudio(GroupAudioMessage_UI message);
  // Every count the agent answers, whatever its group.
  void sig_onGetDBMessageCount(int count, quint64 groupId);
  // A page asked by this view: this group's rows, or empty.
  void sig_onGetDBMessages(QList<GroupMessageInfo> page);

 public slots:
  void slot_onSendGroupMessage(GroupTextMessageResponse response);
  void slot_onSendGroupPicture(GroupPictureMessageResponse response);
  void slot_onSendGroupAudio(GroupVoiceMessageResponse response);
  void slot_onNotifyGroupMessage(GroupTextMessageNotify notify);
  void slot_onNotifyGroupPicture(GroupPictureMessageNotify notify);
  void slot_onNotifyGroupAudio(GroupVoiceMessageNotify notify);
  void slot_onGetDBMessages(quint64 groupId, QList<GroupMessageInfo> page);

 private:
  void store(quint64 senderId, int kind, const QString& content);

  const quint64 m_groupId;
  const quint64 m_userId;
};
