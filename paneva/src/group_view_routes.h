// Where a group's received messages go: the agent's UI hub says each text, picture and voice
// once, and this hands it to the chat views of its group alone, found by the group's id. Every
// view hearing every message and checking its group cost each message a queued call per open
// group. A view enters itself when made and leaves when destroyed.
//
// One per process (instance()), made on the thread of the first view, where every view must live.
#pragma once

#include "dorvant/records/group_records.h"

#include <QMultiHash>
#include <QObject>

class GroupChatView;

class GroupViewRoutes : public QObject {
  Q_OBJECT
 public:
  static GroupViewRoutes* instance();

  void enter(GroupChatView* view);
  void leave(GroupChatView* view);
  // How many views the group's messages reach.
  int viewsOf(quint64 groupId) const { return static_cast<int>(views_.count(groupId)); }

 private slots:
  void slot_onNotifyGroupText(GroupTextMessageNotify notify);
  void slot_onNotifyGroupPicture(GroupPictureMessageNotify notify);
  void slot_onNotifyGroupVoice(GroupVoiceMessageNotify notify);

 private:
  GroupViewRoutes();

  QMultiHash<quint64, GroupChatView*> views_;
};
