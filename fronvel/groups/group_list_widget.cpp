/*
 * Keeps the group list in step with what GroupsView and its join view report, and opens the
 * dialogs that joining, inviting, leaving and creating call for. Requests go out through those
 * views and the answers return as signals, so a row usually changes only when an answer or a
 * notice arrives, not when the user clicks. The list and the empty page share one layout, and
 * showEmptyPage switches between them. Nothing is connected or loaded until init() runs. Opening a
 * chat, the settings or the search page goes through a replaceable set of functions shared by all
 * instances.
 */
#include "fronvel/groups/group_list_widget.h"

#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/groups/group_answer_dialogs.h"
#include "fronvel/groups/group_create.h"
#include "fronvel/groups/group_leave_dialogs.h"
#include "fronvel/groups/group_list_empty_widget.h"
#include "fronvel/groups/group_list_view.h"
#include "fronvel/groups/group_notices.h"
#include "fronvel/groups/group_setting_main.h"
#include "gearbin/common_fun.h"
#include "glimra/centred_box.h"
#include "glimra/prompt_widget.h"
#include "glimra/q_search_chanel.h"
#include "paneva/group_cache.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"
#include "poolrix/site_addresses.h"

#include <QVBoxLayout>

namespace {

// Verification types of a join answer.
constexpr quint16 kJoinedAtOnce = 1;
constexpr quint16 kManagerVerifies = 2;
constexpr quint16 kAdmitsNobody = 3;
// A manager's decision on the user's application.
constexpr int kAdmitted = 1;
constexpr int kRefused = 2;
// The reply code of an accepted invitation.
constexpr quint32 kInvitationAccepted = 1;
// Pages of the settings dialog.
constexpr int kInformationPage = 1;
constexpr int kModesPage = 4;

// Until the settings dialog exists, what the user asked for is logged.
GroupListWidget::Openers& installedOpeners() {
  // Being a function static, the set is made on first use and then shared by every
  // GroupListWidget; setOpeners replaces all three functions at once.
  static GroupListWidget::Openers openers{
      [](quint64 groupId) { GroupChatMainMgr::instance()->open(groupId, true); },
      [](quint64 groupId, const GetGroupCardResponse_UI& card, int page) {
        auto* settings = new GroupSettingMain(groupId);
        // The card and the page are set before the dialog is shown, so it does not appear first
        // with other content.
        settings->setGroupCard(card);
        settings->setCurrentPage(page);
        settings->show();
      },
      [](const QString& address) { QSearchChanel::instance(address)->showNormal(); }};
  return openers;
}

}  // namespace

GroupListWidget::GroupListWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GroupListWidget"));
  resize(284, 400);
  setMinimumWidth(284);
  setMaximumWidth(700);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(1, 1, 1, 1);
  list_ = new GroupListView(this);
  list_->setObjectName(QStringLiteral("listView"));
  layout->addWidget(list_);
}

GroupListWidget::~GroupListWidget() {
  // The page exists only after init(), hence the test. It is also a child of this widget, so the
  // base destructor deletes it if the queued deletion has not run by then.
  if (emptyPage_) emptyPage_->deleteLater();
}

void GroupListWidget::setOpeners(Openers openers) { installedOpeners() = std::move(openers); }

const GroupListWidget::Openers& GroupListWidget::openers() { return installedOpeners(); }

// The order counts: the page must exist before connectViews() uses it, and the connections must
// stand before getGroupList() so that its answer is not missed. The empty page shows until that
// answer comes.
void GroupListWidget::init() {
  // A second run would add another empty page and double the connections, and each answer would
  // then be handled twice.
  if (loaded_) return;
  emptyPage_ = new GroupListEmptyWidget(this);
  layout()->addWidget(emptyPage_);
  connectViews();
  showEmptyPage(true);
  GroupsView::instance()->getGroupList();
  loaded_ = true;
}

// These connections are plain ones, without a check for duplicates, so this must run once per
// widget; init() sees to that.
void GroupListWidget::connectViews() {
  connect(emptyPage_, &GroupListEmptyWidget::sig_createGroup, this, &GroupListWidget::slot_createGroup);
  connect(emptyPage_, &GroupListEmptyWidget::sig_searchGroup, this, &GroupListWidget::slot_searchGroup);

  GroupsView* groups = GroupsView::instance();
  connect(groups, &GroupsView::sig_onGetGroupList, this, &GroupListWidget::slot_onGetGroupList);
  connect(groups, &GroupsView::sig_updateGroupListUI, this, &GroupListWidget::slot_onGetGroupInfo);
  connect(groups, &GroupsView::sig_onGetGroupOption, this, &GroupListWidget::slot_onGetGroupOption);
  connect(groups, &GroupsView::sig_onQuitGroup, this, &GroupListWidget::slot_onQuitGroup);
  connect(groups, &GroupsView::sig_onCreateGroup, this, &GroupListWidget::slot_onCreateGroup);
  connect(groups, &GroupsView::sig_onDropGroup, this, &GroupListWidget::slot_onDropGroup);
  connect(groups, &GroupsView::sig_onNotifyUpdateGroupInfo, this, &GroupListWidget::slot_onNotifyUpdateGroupInfo);
  connect(groups, &GroupsView::sig_onNotifyUpdateGroupSetting, this, &GroupListWidget::slot_onNotifyUpdateGroupSetting);
  connect(groups, &GroupsView::sig_onNotifyUpdateGroupNotice, this, &GroupListWidget::slot_onNotifyUpdateGroupNotice);
  connect(groups, &GroupsView::sig_onNotifyDropGroup, this, &GroupListWidget::slot_onNotifyDropGroup);
  connect(groups, &GroupsView::sig_onNotifyKickoutGroupUser, this, &GroupListWidget::slot_onNotifyKickoutGroupUser);

  // Answers and notices about joining and inviting come from a separate view that GroupsView hands
  // out.
  GroupJoinAndInviteView* join = groups->getGroupJoinAndInviteView();
  connect(join, &GroupJoinAndInviteView::sig_onInviteJoinGroup, this, &GroupListWidget::slot_onInviteJoinGroup);
  connect(join, &GroupJoinAndInviteView::sig_onInviteJoinGroupReply, this,
          &GroupListWidget::slot_onInviteJoinGroupReply);
  connect(join, &GroupJoinAndInviteView::sig_onNotifyInviteJoinGroup, this,
          &GroupListWidget::slot_onNotifyInviteJoinGroup);
  connect(join, &GroupJoinAndInviteView::sig_onNotifyInviteJoinGroupReply, this,
          &GroupListWidget::slot_onNotifyInviteJoinGroupReply);
  connect(join, &GroupJoinAndInviteView::sig_onJoinGroup, this, &GroupListWidget::slot_onJoinGroup);
  connect(join, &GroupJoinAndInviteView::sig_onJoinGroupVerify, this, &GroupListWidget::slot_onJoinGroupVerify);
  connect(join, &GroupJoinAndInviteView::sig_onJoinGroupConfirm, this, &GroupListWidget::slot_onJoinGroupConfirm);
  connect(join, &GroupJoinAndInviteView::sig_onNotifyJoinGroup, this, &GroupListWidget::slot_onNotifyJoinGroup);
  connect(join, &GroupJoinAndInviteView::sig_onNotifyJoinGroupAudit, this,
          &GroupListWidget::slot_onNotifyJoinGroupAudit);
  connect(join, &GroupJoinAndInviteView::sig_onNotifyJoinGroupVerify, this,
          &GroupListWidget::slot_onNotifyJoinGroupVerify);

  connect(groups, &GroupsView::sig_onNotifyGroupMessage, this, &GroupListWidget::slot_onNotifyGroupMessage);
  connect(groups, &GroupsView::sig_onNotifyGroupPicture, this, &GroupListWidget::slot_onNotifyGroupPicture);
  connect(groups, &GroupsView::sig_onNotifyGroupAudio, this, &GroupListWidget::slot_onNotifyGroupAudio);

  connect(list_, &GroupListView::sig_createGroup, this, &GroupListWidget::slot_createGroup);
  connect(list_, &GroupListView::sig_searchGroup, this, &GroupListWidget::slot_searchGroup);
  connect(list_, &GroupListView::sig_openGroupChatWidget, this, &GroupListWidget::slot_openGroupChatWidget);
  connect(list_, &GroupListView::sig_dropGroup, this, &GroupListWidget::slot_dropGroup);
  connect(list_, &GroupListView::sig_quitGroup, this, &GroupListWidget::slot_quitGroup);
  connect(list_, &GroupListView::sig_showGroupInfo, this, &GroupListWidget::slot_showGroupInfo);
  connect(list_, &GroupListView::sig_showGroupMsgSet, this, &GroupListWidget::slot_showGroupMsgSet);
  // This closes the path for an emptied list: a slot removes a row, the list notices that it was
  // the last, and the empty page returns. The slots that remove rows therefore need no check of
  // their own.
  connect(list_, &GroupListView::sig_hideGroupList, this, &GroupListWidget::slot_hideGroupList);
}

// Exactly one of the two is visible once init() has run, so the visible one gets the whole layout.
// The test covers a widget without its empty page yet.
void GroupListWidget::showEmptyPage(bool show) {
  if (emptyPage_) emptyPage_->setVisible(show);
  list_->setVisible(!show);
}

// Builds the complete record for a row. The address is stored beside the picture because the list
// compares it with the address of each picture that becomes ready later, and then replaces the
// picture.
GroupListViewInfo GroupListWidget::row(quint64 groupId, const QString& name, const QString& subtitle,
                                       const QString& avatar, quint64 ownerId) {
  return GroupListViewInfo{groupId,  name,
                           subtitle, CommonFun::downloadPixmap(avatar, CommonFun::GroupHeadPicture, nullptr),
                           ownerId,  avatar};
}

void GroupListWidget::prompt(const QString& title, const QString& text) {
  auto* box = new PromptWidget(nullptr);
  box->setTitle(title);
  box->setPromptContent(text);
  box->showOver(this);
  box->activateWindow();
}

// --- The list -------------------------------------------------------------------------------

void GroupListWidget::slot_onGetGroupList(GetGroupListResponse_UI list) {
  // The page is chosen from the answer before the rows are added; an answer without groups leaves
  // the loop with nothing to do.
  showEmptyPage(list.groups.isEmpty());
  GroupsView* groups = GroupsView::instance();
  for (const GroupListItem_UI& item : qAsConst(list.groups)) {
    // The owner is not known from this answer, so 0 stands in until slot_onGetGroupInfo rewrites
    // the row. When the list comes again, addGroup leaves existing rows alone, so an owner already
    // filled in is not reset to 0.
    list_->addGroup(item.groupId, row(item.groupId, item.name, item.remark, item.avatar, 0));
    groups->getGroupInfo(item.groupId);
    groups->getGroupOptionInfo(item.groupId);
    GroupUsersView* members = groups->createGroupUsersView(item.groupId);
    // One connection per members view, however often the list comes.
    connect(members, &GroupUsersView::sig_onGetGroupCard, this, &GroupListWidget::slot_onGetGroupCard,
            Qt::UniqueConnection);
    // Asks for the listed user's own card in this group; the answer is kept by slot_onGetGroupCard
    // for the settings dialog.
    members->getGroupCard(list.userId);
  }
}

// A group the user belongs to: listed, or refreshed with its owner.
void GroupListWidget::slot_onGetGroupInfo(GetGroupInfoResponse_UI info) {
  // Updating also appends, which is how a newly joined group gets its row: the join slots only ask
  // for the information, and the answer lands here. The second line changes from the remark to the
  // introduction at this point.
  list_->updateGroup(info.groupId, row(info.groupId, info.name, info.introduction, info.avatar, info.ownerId));
  showEmptyPage(false);
}

// Replaces an earlier card of the same group, including the empty one that showSettings may have
// put there.
void GroupListWidget::slot_onGetGroupCard(GetGroupCardResponse_UI card) { ownCards_.insert(card.groupId, card); }

void GroupListWidget::slot_onCreateGroup(CreateGroupResponse_UI created) {
  // Result 0 means success here, as it does for quitting, dissolving and inviting; a failed
  // creation ends without a message from this slot.
  if (created.result != 0) return;
  // The creator owns it before the information says so.
  list_->addGroup(created.groupId, row(created.groupId, created.name, created.introduction, created.avatar,
                                       GroupsView::instance()->getCurrentUserId()));
  // The answer passes through slot_onGetGroupInfo, which rewrites the row just added with the
  // stored data of the group.
  GroupsView::instance()->getGroupInfo(created.groupId);
  showEmptyPage(false);
  prompt(QStringLiteral("创建群成功"), QStringLiteral("您创建的群号为:[%1]").arg(created.groupNumber));
}

void GroupListWidget::slot_onQuitGroup(QuitGroupResponse_UI quit) {
  // On success the row goes and no box appears. If it was the last row, the list's signal brings
  // the empty page back. A failure leaves the row and tells the user.
  if (quit.result == 0) return list_->removeGroup(quit.groupId);
  prompt(QStringLiteral("退出群失败"), QStringLiteral("您退出群[%1]发生错误，请检查网络").arg(quit.groupId));
}

void GroupListWidget::slot_onDropGroup(DropGroupResponse_UI dropped) {
  if (dropped.result == 0) return list_->removeGroup(dropped.groupId);
  prompt(QStringLiteral("解散群失败"), QStringLiteral("您解散群[%1]发生错误。").arg(dropped.groupId));
}

// Whoever changed the information, the owner stays the one the group's information named.
void GroupListWidget::slot_onNotifyUpdateGroupInfo(UpdateGroupInfoNotify_UI notify) {
  // The row is rewritten as a whole, so the owner must be supplied again. With 0 in its place, the
  // owner's right-click menu would turn into the one for other people's groups.
  const quint64 owner = CGroups::instance()->getGroupInfo(notify.groupId).getGroupOwnerId();
  list_->updateGroup(notify.groupId, row(notify.groupId, notify.name, notify.introduction, notify.avatar, owner));
}

// For a group whose row is already gone, for example after slot_onDropGroup handled the user's own
// request, removeGroup finds nothing and emits nothing.
void GroupListWidget::slot_onNotifyDropGroup(DropGroupNotify_UI notify) { list_->removeGroup(notify.groupId); }

void GroupListWidget::slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI notify) {
  list_->removeGroup(notify.groupId);
}

void GroupListWidget::slot_hideGroupList() { showEmptyPage(true); }

// --- Joining and invitations ------------------------------------------------------------------

void GroupListWidget::slot_onJoinGroup(JoinGroupResponse_UI answer) {
  GroupsView* groups = GroupsView::instance();
  // The verification type decides what the user sees: 1 reports the joining, 2 opens the
  // application form, 3 says that the group takes nobody. Other values open nothing.
  switch (answer.verifyType) {
    case kJoinedAtOnce: {
      showEmptyPage(false);
      // Each branch sets the flag before it asks for the group's information, so the flag is
      // already right when the answer comes. It is true only where the user has become a member.
      groups->setAgreeJoinGroupFlag(true);
      groups->getGroupInfo(answer.groupId);
      auto* joined = new GroupJoinSysmsg();
      joined->awaitGroup(answer.groupId);  // named by the answer just asked for
      glimra::showCentredOn(joined, this);
      break;
    }
    case kManagerVerifies: {
      groups->setAgreeJoinGroupFlag(false);
      groups->getGroupInfo(answer.groupId);
      // The user is not a member at this stage, so no row is added and the current page stays. The
      // dialog gets the group's id to apply with.
      auto* apply = new GroupJoinApply();
      apply->setGroupId(answer.groupId);
      glimra::showCentredOn(apply, this);
      break;
    }
    case kAdmitsNobody: {
      groups->setAgreeJoinGroupFlag(false);
      auto* closed = new GroupJoinPrompt();
      closed->setGroupId(answer.groupId);
      glimra::showCentredOn(closed, this);
      break;
    }
    default: break;
  }
}

void GroupListWidget::slot_onNotifyJoinGroupAudit(JoinGroupAuditNotify_UI notify) {
  // The decision on an earlier application: 1 admits, 2 refuses, and other values are ignored
  // without touching the flag.
  if (notify.result == kAdmitted) {
    GroupsView::instance()->setAgreeJoinGroupFlag(true);
    auto* joined = new GroupJoinSysmsg();
    joined->setGroupId(notify.groupId);
    glimra::showCentredOn(joined, this);
  } else if (notify.result == kRefused) {
    GroupsView::instance()->setAgreeJoinGroupFlag(false);
    auto* refused = new GroupJoinReject();
    // The manager's message goes to the dialog together with the group, so the user can be given
    // the reason.
    refused->setRejectInfo(notify.groupId, notify.message);
    glimra::showCentredOn(refused, this);
  }
}

void GroupListWidget::slot_onNotifyJoinGroupVerify(JoinGroupVerifyNotify_UI notify) {
  // Here the user is on the deciding side. Only an application that waits for a manager needs a
  // reply, so the other types open nothing.
  if (notify.verifyType != kManagerVerifies) return;
  auto* reply = new GroupJoinReply();
  reply->setVerifyInfo(notify.groupId, notify.userId, notify.verifyMsg);
  glimra::showCentredOn(reply, this);
}

void GroupListWidget::slot_onInviteJoinGroup(InviteJoinGroupResponse_UI answer) {
  auto* outcome = new GroupInviteRequest();
  // The dialog opens for success and failure alike; only the flag passed to it differs.
  outcome->setInviteResult(answer.result == 0);
  glimra::showCentredOn(outcome, this);
  outcome->activateWindow();
}

// An accepted invitation makes the user a member: the group's information lists it.
void GroupListWidget::slot_onInviteJoinGroupReply(InviteJoinGroupReplyResponse_UI answer) {
  // Both tests are needed: result says whether the reply went through, replyCode what it was. A
  // reply with result 0 and a code other than 1 was delivered but was no acceptance, so nothing is
  // asked for or shown.
  if (answer.result != 0 || answer.replyCode != kInvitationAccepted) return;
  GroupsView::instance()->setAgreeJoinGroupFlag(true);
  GroupsView::instance()->getGroupInfo(answer.groupId);
  prompt(QStringLiteral("群组邀请"), QStringLiteral("您已经加入该群"));
}

// The user is not a member yet: the group's information only names it.
void GroupListWidget::slot_onNotifyInviteJoinGroup(InviteJoinGroupNotify_UI notify) {
  GroupsView::instance()->setAgreeJoinGroupFlag(false);
  auto* invitation = new GroupInviteReply();
  // The inviting manager's id goes along with the group's id, so the dialog knows whom the reply
  // concerns.
  invitation->setInviteInfo(notify.groupId, notify.adminId);
  glimra::showCentredOn(invitation, this);
  invitation->activateWindow();
}

void GroupListWidget::slot_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify_UI notify) {
  // Shows the notice's own text unchanged, whichever way the invited person answered.
  prompt(QStringLiteral("群组邀请"), notify.reason);
}

// --- What the list and the empty page ask for -------------------------------------------------

void GroupListWidget::slot_createGroup() { (new GroupCreate())->show(); }

// The search page of the live API's site, as the site is configured (its own scheme).
void GroupListWidget::slot_searchGroup() {
  // The list's menu and the empty page both end up here, so the two ways to search open the same
  // address.
  openers().search(SiteAddresses::page(SiteAddresses::LiveApi, QStringLiteral("/Indexroom/searchgroup")).toString());
}

void GroupListWidget::slot_openGroupChatWidget(quint64 groupId) { openers().chat(groupId); }

void GroupListWidget::slot_dropGroup(quint64 groupId, QString groupName) {
  // Opening the dialog changes nothing in the list. The row goes only when slot_onDropGroup
  // reports success or a drop notice arrives, so cancelling needs no undoing.
  auto* drop = new GroupDrop();
  drop->setGroupId(groupId);
  drop->setGroupName(groupName);
  glimra::showCentredOn(drop, this);
}

void GroupListWidget::slot_quitGroup(quint64 groupId, QString groupName) {
  // As with dissolving, the row stays until an answer with result 0 reaches slot_onQuitGroup.
  auto* quit = new GroupQuit();
  quit->setGroupId(groupId);
  quit->setGroupName(groupName);
  glimra::showCentredOn(quit, this);
}

void GroupListWidget::slot_showGroupInfo(quint64 groupId) { showSettings(groupId, kInformationPage); }

void GroupListWidget::slot_showGroupMsgSet(quint64 groupId) { showSettings(groupId, kModesPage); }

// Until the card arrives, an empty one (which the real one replaces).
void GroupListWidget::showSettings(quint64 groupId, int page) {
  // For example, choosing the message settings of group 5 before its card has come calls the
  // opener with 5, an empty card and page 4. A card that arrives afterwards replaces the stored
  // entry and is used the next time the settings are opened.
  if (!ownCards_.contains(groupId)) ownCards_.insert(groupId, GetGroupCardResponse_UI());
  openers().settings(groupId, ownCards_.value(groupId), page);
}

// --- Connected, nothing to do here ------------------------------------------------------------

void GroupListWidget::slot_onGetGroupOption(GetGroupOptionResponse_UI) {}
// A row holds only name, second line, picture and owner, so changed settings or a new notice leave
// it as it is.
void GroupListWidget::slot_onNotifyUpdateGroupSetting(UpdateGroupSettingNotify_UI) {}
void GroupListWidget::slot_onNotifyUpdateGroupNotice(UpdateGroupNoticeNotify_UI) {}
void GroupListWidget::slot_onJoinGroupVerify(JoinGroupVerifyResponse_UI) {}
void GroupListWidget::slot_onJoinGroupConfirm(JoinGroupConfirmResponse_UI) {}
void GroupListWidget::slot_onNotifyJoinGroup(JoinGroupNotify_UI) {}
// Messages do not alter the list either: rows keep no unread count or last message, and their
// order does not follow the traffic.
void GroupListWidget::slot_onNotifyGroupMessage(GroupTextMessage_UI) {}
void GroupListWidget::slot_onNotifyGroupPicture(GroupPictureMessage_UI) {}
void GroupListWidget::slot_onNotifyGroupAudio(GroupAudioMessage_UI) {}
void GroupListWidget::slot_closeGroupChatWidget(quint64) {}
