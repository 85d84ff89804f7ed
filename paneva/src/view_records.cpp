/*
 * Makes the view records known to Qt's meta-type system in one place. A queued signal copies its
 * arguments into an event, and Qt needs a registered type for that: with an unregistered one it
 * prints a warning and the slot is not called. The call therefore belongs before the first such
 * signal crosses threads.
 */
#include "view_records.h"

#include "dorvant/records/activity_records.h"
#include "dorvant/records/chat_history_records.h"
#include "dorvant/records/group_records.h"
#include "gearbin/chat_content.h"
#include "paneva/group_ui_records.h"
#include "paneva/groups_view.h"

#include <QMetaType>

#include <mutex>

void registerViewRecords() {
  static std::once_flag once;
  // Threads that call at the same moment wait here until the running registration is finished.
  // When the function returns, all the types below are usable, whichever thread registered them.
  std::call_once(once, [] {
    // In each of these lines the string repeats the type's exact spelling, because Qt looks a type
    // up by the name in the signal's signature. A new record that travels in a queued signal needs
    // its own line here.
    qRegisterMetaType<GroupListItem_UI>("GroupListItem_UI");
    qRegisterMetaType<GetGroupListResponse_UI>("GetGroupListResponse_UI");
    qRegisterMetaType<GetGroupInfoResponse_UI>("GetGroupInfoResponse_UI");
    qRegisterMetaType<GetGroupOptionResponse_UI>("GetGroupOptionResponse_UI");
    qRegisterMetaType<QuitGroupResponse_UI>("QuitGroupResponse_UI");
    qRegisterMetaType<CreateGroupResponse_UI>("CreateGroupResponse_UI");
    qRegisterMetaType<DropGroupResponse_UI>("DropGroupResponse_UI");
    qRegisterMetaType<GetGroupManagersResponse_UI>("GetGroupManagersResponse_UI");
    qRegisterMetaType<UpdateGroupInfoNotify_UI>("UpdateGroupInfoNotify_UI");
    qRegisterMetaType<UpdateGroupSettingNotify_UI>("UpdateGroupSettingNotify_UI");
    qRegisterMetaType<UpdateGroupNoticeNotify_UI>("UpdateGroupNoticeNotify_UI");
    qRegisterMetaType<DropGroupNotify_UI>("DropGroupNotify_UI");
    qRegisterMetaType<KickoutGroupUserNotify_UI>("KickoutGroupUserNotify_UI");
    qRegisterMetaType<GroupUserItem_UI>("GroupUserItem_UI");
    qRegisterMetaType<GetGroupUsersInfoResponse_UI>("GetGroupUsersInfoResponse_UI");
    qRegisterMetaType<GetGroupCardResponse_UI>("GetGroupCardResponse_UI");
    qRegisterMetaType<UpdateGroupCardNotify_UI>("UpdateGroupCardNotify_UI");
    qRegisterMetaType<UpdateGroupCardResponse_UI>("UpdateGroupCardResponse_UI");
    qRegisterMetaType<SetGroupManagerResponse_UI>("SetGroupManagerResponse_UI");
    qRegisterMetaType<KickoutGroupUserResponse_UI>("KickoutGroupUserResponse_UI");
    qRegisterMetaType<QuitGroupNotify_UI>("QuitGroupNotify_UI");
    qRegisterMetaType<SetGroupManagerNotify_UI>("SetGroupManagerNotify_UI");
    qRegisterMetaType<UpdateGroupInfoResponse_UI>("UpdateGroupInfoResponse_UI");
    qRegisterMetaType<UpdateGroupNoticeResponse_UI>("UpdateGroupNoticeResponse_UI");
    qRegisterMetaType<UpdateGroupSettingResponse_UI>("UpdateGroupSettingResponse_UI");
    qRegisterMetaType<UpdateGroupTalkModeResponse_UI>("UpdateGroupTalkModeResponse_UI");
    qRegisterMetaType<UpdateGroupMsgModeResponse_UI>("UpdateGroupMsgModeResponse_UI");
    qRegisterMetaType<JoinGroupResponse_UI>("JoinGroupResponse_UI");
    qRegisterMetaType<JoinGroupVerifyResponse_UI>("JoinGroupVerifyResponse_UI");
    qRegisterMetaType<JoinGroupConfirmResponse_UI>("JoinGroupConfirmResponse_UI");
    qRegisterMetaType<InviteJoinGroupResponse_UI>("InviteJoinGroupResponse_UI");
    qRegisterMetaType<InviteJoinGroupReplyResponse_UI>("InviteJoinGroupReplyResponse_UI");
    qRegisterMetaType<InviteJoinGroupNotify_UI>("InviteJoinGroupNotify_UI");
    qRegisterMetaType<InviteJoinGroupReplyNotify_UI>("InviteJoinGroupReplyNotify_UI");
    qRegisterMetaType<JoinGroupNotify_UI>("JoinGroupNotify_UI");
    qRegisterMetaType<JoinGroupAuditNotify_UI>("JoinGroupAuditNotify_UI");
    qRegisterMetaType<JoinGroupVerifyNotify_UI>("JoinGroupVerifyNotify_UI");
    qRegisterMetaType<GroupTextMessage_UI>("GroupTextMessage_UI");
    qRegisterMetaType<GroupPictureMessage_UI>("GroupPictureMessage_UI");
    qRegisterMetaType<GroupAudioMessage_UI>("GroupAudioMessage_UI");
    qRegisterMetaType<CreateGrpChatAndSetView>("CreateGrpChatAndSetView");
    // LoginView's constructor registers this type too. Registering the same type again under the
    // same name is harmless and gives the same id, so neither place depends on the other having
    // run.
    qRegisterMetaType<RecvGroupMessage_UI>("RecvGroupMessage_UI");
    qRegisterMetaType<VIPREMINDINFO>("VIPREMINDINFO");
    chat_content::registerTypes();
    // A list is a type of its own to Qt, so registering the row type alone would not be enough.
    // The two list types are those carried by the page signals of HistoryPages.
    qRegisterMetaType<QList<MessageInfo>>("QList<MessageInfo>");
    qRegisterMetaType<QList<GroupMessageInfo>>("QList<GroupMessageInfo>");
  });
}
