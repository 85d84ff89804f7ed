// The group windows' tests: the facade's agents on the view rig, the service played by the test
// (hall_view_test.h), and the groups view, the group cache and the member views as the windows
// use them. Helpers put a group of the signed-in user in the cache with its views, answer member
// lists, and open a list's right-click menu as a person would.
#pragma once

#include "fronvel/groups/group_user_list_view.h"
#include "hall_view_test.h"
#include "packed_value.h"
#include "paneva/group_cache.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"
#include "reading_widgets.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace group_test {

using namespace hall_test;

constexpr quint64 kCarol = (quint64(7) << 32) + 3003;
constexpr quint64 kDan = (quint64(7) << 32) + 4004;
// The owner of a group whose id is lost when cut to 32 bits.
constexpr quint64 kGroup = kGroupA;

using Member = GroupMember;

struct GroupSetup {
  quint64 groupId = kGroup;
  quint64 ownerId = kViewRigUser;
  QString name = QStringLiteral("Alice's friends");
  QString remark = QStringLiteral("remark");
  QString introduction = QStringLiteral("intro");
  QString notice = QStringLiteral("notice");
  QString avatar;
  quint32 verifyType = 1;
  int msgMode = 2;
  int talkMode = 1;
};

class GroupWindowTest : public HallViewTest {
 protected:
  GroupsView* groups_ = GroupsView::instance();

  // The group listed, its information and options answered: in the cache with its views.
  void listGroup(const GroupSetup& setup = GroupSetup()) {
    SignalRecorder<GetGroupListResponse_UI> listed(groups_, &GroupsView::sig_onGetGroupList);
    groups_->getGroupList();
    GroupListItem_s item{};
    item.group_id = setup.groupId;
    put(item.group_name, setup.name);
    put(item.avatar, setup.avatar);
    put(item.remark, setup.remark);
    GroupList_s head{};
    head.user_id = rig_.userId();
    head.count = 1;
    const Trailing<GroupList_s, GroupListItem_s> block(head, {item}, offsetof(GroupList_s, groups));
    answerNext("GetGroupList", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupListResponse(block.data(), cseq);
    });
    ASSERT_TRUE(listed.waitFor());

    SignalRecorder<GetGroupInfoResponse_UI> informed(groups_, &GroupsView::sig_onGetGroupInfo);
    groups_->getGroupInfo(setup.groupId);
    GroupInfo_s info{};
    info.user_id = rig_.userId();
    info.group_id = setup.groupId;
    put(info.group_name, setup.name);
    put(info.remark, setup.remark);
    put(info.group_intro, setup.introduction);
    put(info.group_notice, setup.notice);
    put(info.avatar, setup.avatar);
    info.group_number = 500001;
    info.owner_id = setup.ownerId;
    answerNext("GetGroupInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupInfoReqsponse(bytes(info), cseq);
    });
    ASSERT_TRUE(informed.waitFor());

    SignalRecorder<GetGroupOptionResponse_UI> options(groups_, &GroupsView::sig_onGetGroupOption);
    groups_->getGroupOptionInfo(setup.groupId);
    GroupOption_s option{};
    option.user_id = rig_.userId();
    option.group_id = setup.groupId;
    option.verify_type = setup.verifyType;
    option.msg_mode = setup.msgMode;
    option.talk_mode = setup.talkMode;
    answerNext("GetGroupOption", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupOptionReqsponse(bytes(option), cseq);
    });
    ASSERT_TRUE(options.waitFor());
  }

  void answerMembers(const std::vector<Member>& members) { answerGroupMembers(members); }

  // A plain result answer to the next request of `method`.
  template <typename Answer>
  void answerResult(const std::string& method, Answer reply, int code = 0) {
    answerNext(method, [&](IKorvoCallBackNotify& server, int cseq) { (server.*reply)(bytes(result(code)), cseq); });
  }
};

// Right-clicks the member's row as a person does and reads the menu that opens; chooses the
// entry of that caption when one is given. Empty when no menu opens. The list must be shown.
inline QStringList rightClick(GroupMemberListBase* list, int row, const QString& choose = QString()) {
  const QRect rect = list->visualRect(list->model()->index(row, 0));
  const QPoint at = row >= 0 ? rect.center() : QPoint(5, list->viewport()->height() - 3);
  return reading_widgets::rightClick(list, at, choose);
}

// A mouse event at a point on the screen, sent to the widget.
inline void mouseAt(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
  QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

inline QColor pixel(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

inline int rowOf(GroupMemberListBase* list, quint64 userId) { return list->userIds().indexOf(userId); }

}  // namespace group_test
