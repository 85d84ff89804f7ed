// The chat-group road's fixture, shared by the end-to-end tests of the group chat agent: the
// friends-and-chat road (Alice here, Bob the agent driver) with Alice's group hub written as the
// driver's lines, and a group both are members of.
#pragma once

#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "group_commands.h"
#include "im_road.h"

#include <QStringList>

namespace im_road {

class GroupRoad : public ImRoad {
 protected:
  GroupRoad() : groups_(VyClient::instance()->getGroupChatAgent()), results_(GroupChatSigSenderForUI::instance()) {
    group_commands::printResults(&aliceLines_);
  }

  // Waits until Alice's hub has given a line that starts with text (after what earlier waits
  // consumed); the lines are the agent driver's, so both users' results read alike.
  bool aliceSays(const QString& text) {
    const auto at = [&] {
      for (int i = aliceRead_; i < aliceSaid_.size(); ++i)
        if (aliceSaid_.at(i).startsWith(text)) return i;
      return -1;
    };
    if (!waitUntil([&] { return at() >= 0; }, 30000)) {
      ADD_FAILURE() << "Alice's hub did not give " << text.toStdString() << "; it gave:\n"
                    << aliceSaid_.mid(aliceRead_).join('\n').toStdString();
      return false;
    }
    aliceRead_ = at() + 1;
    return true;
  }
  // How many of Alice's lines so far start with text.
  int aliceCount(const QString& text) const {
    int count = 0;
    for (const QString& line : aliceSaid_) count += line.startsWith(text) ? 1 : 0;
    return count;
  }

  // Alice creates a group anyone may join and Bob joins it and reads his group list; the id.
  quint64 groupWithBoth() {
    SignalRecorder created(results_, &GroupChatSigSenderForUI::sig_onCreateGroup);
    CreateGroup request;
    request.userId = kAlice;
    request.groupName = QString::fromUtf8("粉丝群");
    request.verifyType = 1;  // anyone may join
    emit groups_->createGroup(request);
    EXPECT_TRUE(created.waitFor());
    if (created.count() == 0) return 0;
    const CreateGroupResponse made = std::get<0>(created.last());
    EXPECT_EQ(made.result, 0);
    EXPECT_EQ(made.message, "success");
    EXPECT_EQ(made.request.groupName, request.groupName);
    const quint64 group = made.groupId;
    SignalRecorder joined(results_, &GroupChatSigSenderForUI::sig_onNotifyJoinGroup);
    bobDoes(QString("g-join %1").arg(group));
    EXPECT_TRUE(bobSays(QString("group JoinGroup %1 1").arg(group)));  // joined at once
    bobDoes("g-list");
    EXPECT_TRUE(bobSays(QString("group GetGroupList %1:").arg(group) + QString::fromUtf8("粉丝群")));
    EXPECT_TRUE(joined.waitFor());
    if (joined.count() > 0) {
      EXPECT_EQ(std::get<0>(joined.last()).userId, kBob);
    }
    return group;
  }

  GroupChatAgent* groups_;
  GroupChatSigSenderForUI* results_;
  QStringList aliceSaid_;
  int aliceRead_ = 0;
  group_commands::ResultLines aliceLines_{[this](const QString& line) { aliceSaid_ << line; }};
};

}  // namespace im_road
