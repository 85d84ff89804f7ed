// The view behind a group's settings dialog: sends the changes of the group's information,
// notice, join setting, modes and head picture, and passes the answers for its group back
// after writing them into the group cache. The groups view makes one per group
// (GroupsView::getGroupSettingView).
//
// The cache changes only on an answer with result 0, never when a request goes, so a change
// the service refused (or that timed out, or was not sent) leaves it as it was; every answer
// for the group is emitted with its result.
//
// UI thread; the agent's answers arrive queued.
#pragma once

#include "dorvant/records/group_records.h"
#include "paneva/group_ui_records.h"
#include "paneva/paneva_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class PANEVA_EXPORT GroupSettingView : public QObject {
  Q_OBJECT
 public:
  GroupSettingView(quint64 groupId, quint64 userId, QObject* parent);
  ~GroupSettingView() override;

  // Type and sub type go as 0.
  void updateGroupInfo(QString name, QString remark, QString introduction, QString notice, QString avatar,
                       unsigned int avatarId);
  void updateGroupNotice(QString notice);
  // verifyType: 1 anyone may join, 2 a manager approves, 3 nobody may join.
  void updateGroupSetting(unsigned short verifyType, quint64 channelId);
  // 1 every member may write, 2 only managers.
  void updateGroupTalkMode(unsigned int talkMode);
  // 1 pop messages up, 2 accept and show them, 3 show only their count.
  void updateGroupMsgMode(unsigned int msgMode);
  void editGroupHeadPic(QByteArray picture);

 signals:
  void sig_onUpdateGroupInfo(UpdateGroupInfoResponse_UI response);
  void sig_onUpdateGroupNotice(UpdateGroupNoticeResponse_UI response);
  void sig_onUpdateGroupSetting(UpdateGroupSettingResponse_UI response);
  void sig_onUpdateGroupTalkMode(UpdateGroupTalkModeResponse_UI response);
  void sig_onUpdateGroupMsgMode(UpdateGroupMsgModeResponse_UI response);
  // Every group's new head picture, whatever the group: the dialog compares the id.
  void sig_onEditGroupHeadPic(quint64 groupId, QString avatar);
  // Every group's failed head-picture upload, whatever the group.
  void sig_onEditGroupHeadPicFailed(quint64 groupId, int result, QString message);

 private slots:
  void slot_onUpdateGroupInfo(UpdateGroupInfoResponse response);
  void slot_onUpdateGroupNotice(UpdateGroupNoticeResponse response);
  void slot_onUpdateGroupSetting(UpdateGroupSettingResponse response);
  void slot_onUpdateGroupTalkMode(UpdateGroupTalkModeResponse response);
  void slot_onUpdateGroupMsgMode(UpdateGroupMsgModeResponse response);
  void slot_onEditGroupHeadPic(quint64 groupId, QString avatar);

 private:
  const quint64 m_groupId;
  const quint64 m_userId;
};
