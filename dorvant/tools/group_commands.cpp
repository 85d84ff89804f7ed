/*
 * Turns typed group commands into requests on the group agent and turns the UI hub's signals back
 * into text lines. The two halves share no state: run parses a command and emits a signal on the
 * agent, while printResults connects the hub's signals to a ResultLines object that passes each
 * finished line to its callback. Replies therefore do not come back through run; printResults has
 * to be called beforehand for its lines to appear.
 */
#include "group_commands.h"

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/vy_client.h"
#include "gearbin/chat_content.h"

#include <QFile>

#include <utility>

namespace group_commands {

namespace {

// Returns what follows the first given number of words, counting the command itself as word 0.
// Empty sections are not counted, so extra spaces between the leading words do no harm, while
// spaces inside the remainder are kept. For "g-create 1 My  club" and 2 the result is "My  club";
// with too few words it is empty.
QString rest(const QString& text, int words) {
  return text.section(QLatin1Char(' '), words, -1, QString::SectionSkipEmpty);
}

// Serves records that carry request.groupId, result and message; any other shape needs printLine.
// Record is deduced from the signal pointer, so callers don't name the type.
template <typename Record>
void printResult(ResultLines* context, void (GroupChatSigSenderForUI::*signal)(Record), const char* name) {
  // Passing context as the receiver ties the connection to its lifetime, so the captured pointer
  // is not used after the object is destroyed. Only the pointer in name is captured, so it must
  // outlive the connection; the callers pass string literals.
  QObject::connect(GroupChatSigSenderForUI::instance(), signal, context, [context, name](const Record& r) {
    // The message is filled in last because each chained arg call searches the whole string again,
    // and a "%1" inside earlier text would be taken for a placeholder. DropGroup for group 700
    // with result 0 and message "ok" gives "group DropGroup 700 0 ok".
    context->write(QStringLiteral("group %1 %2 %3 %4")
                       .arg(QLatin1String(name))
                       .arg(r.request.groupId)
                       .arg(r.result)
                       .arg(r.message));
  });
}

// The general form of printResult: fields is a callable that turns the record into everything
// after the signal name. It is copied into the connection, so it must not capture references to
// locals.
template <typename Record, typename Fields>
void printLine(ResultLines* context, void (GroupChatSigSenderForUI::*signal)(Record), const char* name, Fields fields) {
  QObject::connect(GroupChatSigSenderForUI::instance(), signal, context, [context, name, fields](const Record& r) {
    // The two-string arg replaces both placeholders in one pass, so percent signs in the text
    // returned by fields are left as they are.
    context->write(QStringLiteral("group %1 %2").arg(QLatin1String(name), fields(r)));
  });
}

// Joins the ids with commas and no spaces, so a list stays one word of the line: 12 and 15 become
// "12,15". An empty list gives an empty string.
QString ids(const QList<quint64>& list) {
  QStringList texts;
  for (const quint64 id : list) texts << QString::number(id);
  return texts.join(QLatin1Char(','));
}

}  // namespace

// The callback is taken by value and moved into a const member, so it can't be replaced later.
ResultLines::ResultLines(std::function<void(const QString&)> write, QObject* parent)
    : QObject(parent), write_(std::move(write)) {}

// Calls the callback without testing it; an empty std::function would throw std::bad_function_call
// here, so construct the object with a real target.
void ResultLines::write(const QString& line) const { write_(line); }

// Each call adds a fresh set of connections, so calling it twice with the same context writes
// every line twice.
void printResults(ResultLines* context) {
  using UI = GroupChatSigSenderForUI;
  printResult(context, &UI::sig_onJoinGroupVerify, "JoinGroupVerify");
  printResult(context, &UI::sig_onJoinGroupConfirm, "JoinGroupConfirm");
  printResult(context, &UI::sig_onKickoutGroupMember, "KickoutGroupMember");
  printResult(context, &UI::sig_onSetGroupManager, "SetGroupManager");
  printResult(context, &UI::sig_onDropGroup, "DropGroup");
  printResult(context, &UI::sig_onUpdateGroupInfo, "UpdateGroupInfo");
  printResult(context, &UI::sig_onUpdateGroupSetting, "UpdateGroupSetting");
  printResult(context, &UI::sig_onUpdateGroupNotice, "UpdateGroupNotice");
  printResult(context, &UI::sig_onUpdateGroupCard, "UpdateGroupCard");
  printResult(context, &UI::sig_onUpdateGroupMsgMode, "UpdateGroupMsgMode");
  printResult(context, &UI::sig_onUpdateGroupTalkMode, "UpdateGroupTalkMode");
  printResult(context, &UI::sig_onInviteJoinGroup, "InviteJoinGroup");
  printResult(context, &UI::sig_onInviteJoinGroupReply, "InviteJoinGroupReply");
  printResult(context, &UI::sig_onSendGroupTextMessage, "SendGroupTextMessage");
  // From here on the records need their own layout. The file path and message go into one arg
  // call, so a percent sign in the path can't swallow the message.
  printLine(
      context, &UI::sig_onSendGroupPictureMessage, "SendGroupPictureMessage", [](const GroupPictureMessageResponse& r) {
        return QStringLiteral("%1 %2 %3 %4").arg(r.request.groupId).arg(r.result).arg(r.request.localFile, r.message);
      });
  printLine(context, &UI::sig_onSendGroupVoiceMessage, "SendGroupVoiceMessage", [](const GroupVoiceMessageResponse& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.request.groupId).arg(r.result).arg(r.request.wavFile, r.message);
  });
  // Success and failure of the picture change arrive as two separate signals with plain arguments
  // instead of a record, so neither helper fits and both are connected by hand.
  QObject::connect(GroupChatSigSenderForUI::instance(), &UI::sig_onEditGroupHeadPic, context,
                   [context](quint64 groupId, const QString& avatar) {
                     context->write(QStringLiteral("group EditGroupHeadPic %1 %2").arg(groupId).arg(avatar));
                   });
  QObject::connect(
      GroupChatSigSenderForUI::instance(), &UI::sig_onEditGroupHeadPicFailed, context,
      [context](quint64 groupId, int result, const QString& message) {
        context->write(QStringLiteral("group EditGroupHeadPicFailed %1 %2 %3").arg(groupId).arg(result).arg(message));
      });
  // The group id is read from the response itself, not from its request as in printResult.
  printLine(context, &UI::sig_onCreateGroup, "CreateGroup", [](const CreateGroupResponse& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.groupId).arg(r.result).arg(r.request.groupName, r.message);
  });
  // Groups are written as id:name and joined with commas, for example "5:chess,9:go". With no
  // groups the line is still written, with nothing after the signal name.
  printLine(context, &UI::sig_onGetGroupList, "GetGroupList", [](const GroupListResponse& r) {
    QStringList groups;
    for (const GroupItem& g : r.groups) groups << QStringLiteral("%1:%2").arg(g.groupId).arg(g.groupName);
    return groups.join(QLatin1Char(','));
  });
  // Prints the verify type where other replies have a result code, so the second number must not
  // be read as success or failure.
  printLine(context, &UI::sig_onJoinGroup, "JoinGroup",
            [](const JoinGroupResponse& r) { return QStringLiteral("%1 %2").arg(r.groupId).arg(r.verifyType); });
  printLine(context, &UI::sig_onQuitGroup, "QuitGroup", [](const QuitGroupResponse& r) {
    return QStringLiteral("%1 %2 %3").arg(r.groupId).arg(r.result).arg(r.message);
  });
  printLine(context, &UI::sig_onGetGroupManagerList, "GetGroupManagerList", [](const GetGroupManagersResponse& r) {
    return QStringLiteral("%1 %2").arg(r.request.groupId).arg(ids(r.managerIds));
  });
  // Each member becomes id/role, so user 12 with role 1 and user 15 with role 2 in group 700 give
  // "700 12/1,15/2".
  printLine(context, &UI::sig_onGetGroupUserBaseInfo, "GetGroupUserBaseInfo", [](const GetGroupUsersInfoResponse& r) {
    QStringList members;
    for (const GroupMemberItem& m : r.members) members << QStringLiteral("%1/%2").arg(m.userId).arg(m.role);
    return QStringLiteral("%1 %2").arg(r.groupId).arg(members.join(QLatin1Char(',')));
  });
  printLine(context, &UI::sig_onGetGroupOption, "GetGroupOption", [](const GetGroupOptionResponse& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.groupId).arg(r.result).arg(r.verifyType).arg(r.talkMode);
  });
  // The numeric ids are substituted first and the three free texts together in one call, so a
  // group name containing "%4" can't shift the notice or the avatar.
  printLine(context, &UI::sig_onGetGroupInfo, "GetGroupInfo", [](const GetGroupInfoResponse& r) {
    return QStringLiteral("%1 %2 %3 %4 avatar=%5")
        .arg(r.groupId)
        .arg(r.ownerId)
        .arg(r.groupName, r.groupNotice, r.avatar);
  });
  printLine(context, &UI::sig_onGetGroupCard, "GetGroupCard", [](const GetGroupCardResponse& r) {
    return QStringLiteral("%1 %2 %3").arg(r.groupId).arg(r.userId).arg(r.nickname);
  });
  // The bar marks where the font header ends and the text begins; both are substituted together,
  // for the same reason as in GetGroupInfo.
  printLine(context, &UI::sig_onNotifyRecvGroupTextMessage, "NotifyRecvGroupTextMessage",
            [](const GroupTextMessageNotify& r) {
              return QStringLiteral("%1 %2 %3|%4").arg(r.groupId).arg(r.senderId).arg(r.fontHeader, r.text);
            });
  printLine(context, &UI::sig_onNotifyRecvGroupPictureMessage, "NotifyRecvGroupPictureMessage",
            [](const GroupPictureMessageNotify& r) {
              return QStringLiteral("%1 %2 %3 path=%4 name=%5")
                  .arg(r.groupId)
                  .arg(r.senderId)
                  .arg(r.spare)
                  .arg(r.localPath, r.fileName);
            });
  printLine(context, &UI::sig_onNotifyRecvGroupVoiceMessage, "NotifyRecvGroupVoiceMessage",
            [](const GroupVoiceMessageNotify& r) {
              return QStringLiteral("%1 %2 %3 %4 path=%5 name=%6")
                  .arg(r.groupId)
                  .arg(r.senderId)
                  .arg(r.duration)
                  .arg(r.spare)
                  .arg(r.localPath, r.fileName);
            });
  printLine(context, &UI::sig_onNotifyUpdateGroupInfo, "NotifyUpdateGroupInfo", [](const UpdateGroupInfoNotify& r) {
    return QStringLiteral("%1 %2 %3|%4|%5").arg(r.groupId).arg(r.userId).arg(r.groupName, r.groupNotice, r.avatar);
  });
  printLine(context, &UI::sig_onNotifyUpdateGroupSetting, "NotifyUpdateGroupSetting",
            [](const UpdateGroupSettingNotify& r) {
              return QStringLiteral("%1 %2 %3").arg(r.groupId).arg(r.userId).arg(r.verifyType);
            });
  printLine(context, &UI::sig_onNotifyUpdateGroupNotice, "NotifyUpdateGroupNotice",
            [](const UpdateGroupNoticeNotify& r) {
              return QStringLiteral("%1 %2 %3").arg(r.groupId).arg(r.userId).arg(r.notice);
            });
  printLine(context, &UI::sig_onNotifyUpdateGroupCard, "NotifyUpdateGroupCard", [](const UpdateGroupCardNotify& r) {
    return QStringLiteral("%1 %2 %3").arg(r.groupId).arg(r.userId).arg(r.nickname);
  });
  printLine(context, &UI::sig_onNotifyJoinGroup, "NotifyJoinGroup",
            [](const JoinGroupNotify& r) { return QStringLiteral("%1 %2").arg(r.groupId).arg(r.userId); });
  printLine(context, &UI::sig_onNotifyQuitGroup, "NotifyQuitGroup",
            [](const QuitGroupNotify& r) { return QStringLiteral("%1 %2").arg(r.groupId).arg(r.userId); });
  printLine(context, &UI::sig_onNotifyDropGroup, "NotifyDropGroup",
            [](const DropGroupNotify& r) { return QStringLiteral("%1 %2").arg(r.groupId).arg(r.adminId); });
  printLine(context, &UI::sig_onNotifyJoinGroupAudit, "NotifyJoinGroupAudit", [](const JoinGroupAuditNotify& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.groupId).arg(r.userId).arg(r.result).arg(r.message);
  });
  printLine(context, &UI::sig_onNotifyJoinGroupVerify, "NotifyJoinGroupVerify", [](const JoinGroupVerifyNotify& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.groupId).arg(r.userId).arg(r.managerId).arg(r.verifyMsg);
  });
  printLine(context, &UI::sig_onNotifyKickoutGroupMember, "NotifyKickoutGroupMember",
            [](const KickoutGroupUserNotify& r) {
              return QStringLiteral("%1 %2 %3").arg(r.groupId).arg(r.userId).arg(r.adminId);
            });
  printLine(context, &UI::sig_onNotifySetGroupManager, "NotifySetGroupManager", [](const SetGroupManagerNotify& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.groupId).arg(r.userId).arg(r.adminId).arg(r.controlValue);
  });
  printLine(context, &UI::sig_onNotifyInviteJoinGroup, "NotifyInviteJoinGroup",
            [](const InviteJoinGroupNotify& r) { return QStringLiteral("%1 %2").arg(r.groupId).arg(r.adminId); });
  printLine(context, &UI::sig_onNotifyInviteJoinGroupReply, "NotifyInviteJoinGroupReply",
            [](const InviteJoinGroupReplyNotify& r) {
              return QStringLiteral("%1 %2 %3 %4").arg(r.groupId).arg(r.userId).arg(r.replyCode).arg(r.reason);
            });
}

// The words must be the same line as text, split on spaces with empty parts dropped; otherwise the
// indexes used here and the counts given to rest drift apart. A true result means only that the
// command was recognised and its signal emitted, not that the request succeeded.
bool run(const QStringList& words, const QString& text, quint64 me) {
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  const QString command = words.value(0);
  // Both ids are parsed before the command is known. QStringList::value gives an empty string for
  // a missing word and toULongLong gives 0 for unreadable text, so a command with a bad or absent
  // id is still sent, with 0 in its place.
  const quint64 group = words.value(1).toULongLong();
  const quint64 second = words.value(2).toULongLong();
  const GroupBase base{me, group};
  if (command == QLatin1String("g-list")) {
    emit agent->getGroupList(GroupBase{me, 0});
  } else if (command == QLatin1String("g-info")) {
    emit agent->getGroupInfo(base);
  } else if (command == QLatin1String("g-option")) {
    emit agent->getGroupOptionInfo(base);
  } else if (command == QLatin1String("g-members")) {
    emit agent->getGroupUsersInfo(base);
  } else if (command == QLatin1String("g-managers")) {
    emit agent->getGroupManagers(base);
  } else if (command == QLatin1String("g-create")) {
    CreateGroup request;
    request.userId = me;
    // Word 1 is the verify type here, not a group id. The cast keeps the low 16 bits, so 65537
    // would be sent as 1.
    request.verifyType = static_cast<quint16>(words.value(1).toUInt());
    request.groupName = rest(text, 2);
    emit agent->createGroup(request);
  } else if (command == QLatin1String("g-join")) {
    emit agent->joinGroup(base);
  } else if (command == QLatin1String("g-quit")) {
    emit agent->quitGroup(base);
  } else if (command == QLatin1String("g-drop")) {
    emit agent->dropGroup(base);
  } else if (command == QLatin1String("g-verify")) {
    // In "g-verify 700 42 let me in", group is 700, second is 42 and rest skips three words to
    // leave "let me in".
    emit agent->joinGroupVerify(JoinGroupVerify{me, group, second, 2, rest(text, 3)});  // to one manager
  } else if (command == QLatin1String("g-confirm")) {
    // The field order differs from the neighbouring requests: code and reason come first, then the
    // three ids with the group last. As second and group have the same type, swapping them would
    // still compile.
    emit agent->joinGroupConfirm(JoinGroupConfirm{words.value(3).toInt(), rest(text, 4), me, second, group});
  } else if (command == QLatin1String("g-rename")) {
    UpdateGroupInfo change;
    change.userId = me;
    change.groupId = group;
    change.groupName = rest(text, 2);
    emit agent->updateGroupInfo(change);
  } else if (command == QLatin1String("g-notice")) {
    emit agent->updateGroupNotice(UpdateGroupNotice{me, group, rest(text, 2)});
  } else if (command == QLatin1String("g-kick")) {
    emit agent->kickoutGroupUser(KickoutGroupUser{me, group, second});
  } else if (command == QLatin1String("g-manager")) {
    // The value is read from word 3 with toInt, so a missing or non-numeric word is sent as 0.
    emit agent->setGroupManager(SetGroupManager{me, group, second, words.value(3).toInt()});
  } else if (command == QLatin1String("g-invite")) {
    QList<quint64> users;
    // Everything after the group id is taken as a user id. Unreadable words become 0 instead of
    // being skipped, and with no users given an empty list is sent.
    for (const QString& word : words.mid(2)) users << word.toULongLong();
    emit agent->inviteJoinGroupRequest(InviteJoinGroupRequest{me, group, users});
  } else if (command == QLatin1String("g-invite-reply")) {
    emit agent->inviteJoinGroupReply(InviteJoinGroupReply{me, group, second, words.value(3).toInt(), rest(text, 4)});
  } else if (command == QLatin1String("g-card")) {
    emit agent->getGroupCard(GetGroupCard{group, second});
  } else if (command == QLatin1String("g-talk")) {
    // Word 2 is parsed again as a signed int instead of reusing second, which would turn a
    // negative mode into 0.
    emit agent->updateGroupTalkMode(UpdateGroupTalkMode{me, group, words.value(2).toInt()});
  } else if (command == QLatin1String("g-subscribe")) {
    QList<quint64> groups;
    // The list starts at word 1, so the first group is included here although it has already been
    // parsed into group.
    for (const QString& word : words.mid(1)) groups << word.toULongLong();
    emit agent->registerInterestedGroups(RegisterInterestedGroups{me, 0, groups});
  } else if (command == QLatin1String("g-text")) {
    // Sent as given, font header and all; the text after the header is what is kept.
    const QString content = rest(text, 2);
    // Carries the message twice: the text without its header, and the content exactly as typed.
    emit agent->sendGroupTextMessage(GroupTextMessage{me, group, chat_content::splitHeader(content).text, content});
  } else if (command == QLatin1String("g-picture")) {
    emit agent->sendGroupPictureMessage(GroupPictureMessage{me, group, rest(text, 2), QString(), QString()});
  } else if (command == QLatin1String("g-voice")) {
    // Voice goes out through the agent's WAV encoding signal, not a send signal like text and
    // pictures. The duration is the number given in the command and is not measured from the file.
    emit agent->sig_encodWAVFile(GroupVoiceMessage{me, group, second, rest(text, 3), QString(), QString()});
  } else if (command == QLatin1String("g-head")) {
    QFile picture(rest(text, 2));
    // The picture's bytes are passed, not its path. If the file can't be opened, an empty array is
    // passed on and the command still counts as recognised.
    emit agent->editGroupHeadPic(base, picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray());
  } else {
    // Reached only when no command name matched, before anything has been emitted, so the caller
    // can try the line elsewhere.
    return false;
  }
  return true;
}

}  // namespace group_commands
