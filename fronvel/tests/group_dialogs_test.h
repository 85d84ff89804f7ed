// The group page's and the group dialogs' tests: the group windows' fixture (group_window_test.h)
// with the service answering information and manager requests, and what the user sees of the
// dialogs that are open: each dialog as "<name> <group> <texts shown, in order>", the prompts as
// "<title>|<text>".
#pragma once

#include "fronvel/groups/group_answer_dialogs.h"
#include "fronvel/groups/group_leave_dialogs.h"
#include "fronvel/groups/group_notices.h"
#include "glimra/glimra_calls.h"
#include "group_window_test.h"

namespace group_test {

// The name the service gives a group in these tests.
inline QString groupName(quint64 groupId) { return QStringLiteral("G%1").arg(groupId); }

using reading_widgets::shownTexts;

// The group dialogs shown, sorted.
inline QStringList openDialogs() {
  QStringList open;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    quint64 groupId = 0;
    if (auto* notice = qobject_cast<GroupNoticeDialog*>(top))
      groupId = notice->groupId();
    else if (auto* leave = qobject_cast<GroupLeaveDialog*>(top))
      groupId = leave->groupId();
    else
      continue;
    open << QStringLiteral("%1 %2 %3").arg(top->objectName()).arg(groupId).arg(shownTexts(top));
  }
  open.sort();
  return open;
}

// The prompts asked for since the last call, as "<title>|<text>".
inline QStringList promptsShown() {
  QStringList prompts;
  for (const QString& call : GlimraCalls::take()) {
    if (call.startsWith(QLatin1String("PromptWidget::setTitle "))) prompts << call.mid(23);
    if (call.startsWith(QLatin1String("PromptWidget::setPromptContent ")) && !prompts.isEmpty())
      prompts.last() += QLatin1Char('|') + call.mid(31);
  }
  return prompts;
}

// Closes every window and lets the closed ones go.
inline void closeWindows() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) top->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class GroupDialogTest : public GroupWindowTest {
 protected:
  // Answers every information request not answered yet: the group named as names_ says, else
  // groupName(id), owned by `owner`.
  void answerInformation(quint64 owner = kBob) {
    rig_.settle();
    const auto asked = rig_.requests<GetGroupInfoRequest_s>("GetGroupInfo");
    while (answered_["GetGroupInfo"] < asked.size()) {
      const quint64 groupId = vytest::Value(asked[answered_["GetGroupInfo"]].group_id);
      GroupInfo_s info{};
      info.user_id = rig_.userId();
      info.group_id = groupId;
      put(info.group_name, names_.count(groupId) != 0 ? names_[groupId] : groupName(groupId));
      put(info.group_intro, QStringLiteral("intro"));
      info.owner_id = owner;
      answerNext("GetGroupInfo", [&](IKorvoCallBackNotify& server, int cseq) {
        server.RecvMsg_GetGroupInfoReqsponse(bytes(info), cseq);
      });
    }
    rig_.settle();
  }

  // Answers the next manager-list request with these managers (of the group it asked about).
  void answerManagers(const std::vector<uint64_t>& managers) {
    GroupManagerList_s head{};
    head.count = static_cast<uint32_t>(managers.size());
    const Trailing<GroupManagerList_s, uint64_t> block(head, managers, offsetof(GroupManagerList_s, manager_id));
    answerNext("GetGroupManagerList", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupManagerListReqsponse(block.data(), cseq);
    });
    rig_.settle();
  }

  void TearDown() override { closeWindows(); }

  std::map<quint64, QString> names_;
};

}  // namespace group_test
