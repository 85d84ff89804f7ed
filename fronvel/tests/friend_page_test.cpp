// The friend page over the facade's agents (the view rig): the load's three answers, state
// notices, the friend-request tips and tray notices with the requests they lead to, the tree's
// edits as requests, and a refused change brought back with one prompt.
#include "fronvel/pages/main_friend_widget.h"

#include "centred_on.h"
#include "fronvel/pages/input_info_widget.h"
#include "glimra/friend_tips.h"
#include "glimra/system_tray_manager.h"
#include "hall_view_test.h"
#include "packed_value.h"
#include "page_test_support.h"
#include "paneva/friend_list_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

namespace {

using namespace hall_test;
using namespace page_test;

// The id needs more than 32 bits, so a path that cut it to 32 would leave 3003 and fail the
// comparisons with kCarol below.
constexpr quint64 kCarol = (quint64(7) << 32) + 3003;

Vy_FriendBaseInfoData person(quint64 id, const QString& nick, int state = 0) {
  Vy_FriendBaseInfoData info;
  info.userId = id;
  info.nickName = nick;
  info.onlineState = state;
  return info;
}

// A branch list as the friend agent hands it on: the order, and the branches by id.
Vy_GetBranchListResponse branchList(const QList<quint64>& order, const QList<BranchDetailInfo>& branches) {
  // The order and the branches are filled separately, so a branch can be in the map without its id
  // being in the order. The load test uses this for its unlisted branch.
  Vy_GetBranchListResponse list;
  list.branchIds = order;
  for (const BranchDetailInfo& branch : branches) list.branches.insert(branch.branchId, branch);
  return list;
}

// Hidden windows are left out, so one that has been closed but not yet deleted does not count.
template <typename Window>
QList<Window*> windows() {
  QList<Window*> found;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(top); window != nullptr && window->isVisible()) found << window;
  return found;
}

// The name must be that of a button inside the window: the pointer from findChild is used
// unchecked, and a wrong name would crash the test rather than fail it.
void click(QWidget* window, const char* button) { window->findChild<QPushButton*>(QLatin1String(button))->click(); }

// Tests drive the page from two ends: signals emitted on view() stand for what the agents report,
// and rig_ holds the requests that the page's own actions send out. The page is shown at a fixed
// place so that the position of the windows it opens can be checked.
class FriendPageTest : public HallViewTest {
 protected:
  FriendPageTest() {
    page_.setGeometry(250, 100, 300, 400);  // a tip is centred on it whole
    page_.show();
    GlimraCalls::take();
    // The opener lives outside the fixture and holds `this`, so the destructor has to clear it
    // before chats_ goes.
    pages::setFriendChatOpener([this](quint64 id) { chats_ << id; });
  }
  ~FriendPageTest() override { pages::setFriendChatOpener(nullptr); }

  MainFriendTree& tree() { return *page_.tree(); }
  FriendListView* view() { return page_.view(); }
  QModelIndex row(const QString& text) { return pages::rowShowing(page_.tree(), text); }
  // Whether `count` requests of `method` have gone, running this thread's events meanwhile (the
  // answers that lead to them reach the page here).
  bool asked(const std::string& method, size_t count) {
    return waitUntil([&] { return rig_.count(method) >= count; });
  }
  // The last request of `method` once it has gone, read as `Record`.
  template <typename Record>
  Record lastRequest(const std::string& method, size_t count = 1) {
    // A function that returns a value cannot use ASSERT, hence the EXPECT. When nothing came, the
    // caller gets an empty Record and goes on to its own checks, instead of back() being called on
    // an empty vector.
    EXPECT_TRUE(rig_.waitForRequest(method, count));
    const std::vector<Record> all = rig_.requests<Record>(method);
    return all.empty() ? Record{} : all.back();
  }

  // The page's load answered: 我的好友 with Bob and Carol, 同学 empty.
  void loaded() {
    // init() must come first, since it sends the requests that answerLoad replies to. Both friends
    // come up with state 0, so the tests start from 我的好友(2/2). A failed ASSERT leaves this helper
    // alone; the calling test runs on.
    page_.init();
    answerLoad({{1, "我的好友", {{kBob, ""}, {kCarol, ""}}}, {2, "同学", {}}}, {{kBob, "Bob"}, {kCarol, "Carol"}});
    ASSERT_TRUE(waitUntil([&] { return page_.isLoaded(); }));
  }

  MainFriendWidget page_;
  QList<quint64> chats_;
};

// The same list is sent three times, so the differences between the stages come from the signal
// and not from the data: the first makes the branch rows, the second adds the friends, the third
// counts, sorts and marks the page loaded.
TEST_F(FriendPageTest, TheLoadsThreeAnswersFillTheTreeInTurn) {
  // Bob, with state 5, is put before Carol, with state 0, so that the sort has something to
  // change: he stays first after the second answer and goes behind her after the third, when the
  // count becomes 1 of 2.
  BranchDetailInfo mine{1, QStringLiteral("我的好友"), {person(kBob, "Bob", 5), person(kCarol, "Carol", 0)}};
  BranchDetailInfo unlisted{3, QStringLiteral("不在序列"), {person(42, "Ghost", 0)}};
  const Vy_GetBranchListResponse list = branchList({1}, {mine, unlisted});
  emit view()->sig_getBranchListResponse(list);
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(0/2)"})) << "names and totals alone";
  emit view()->sig_getFriendBaseInfoListResponse(list);
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(0/2)", "  Bob 5", "  Carol 0"})) << "no recount, no sort";
  EXPECT_FALSE(page_.isLoaded());
  emit view()->sig_getBranchListAndDetailInfo(list);
  EXPECT_TRUE(page_.isLoaded());
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(1/2)", "  Carol 0", "  Bob 5"}));
  EXPECT_FALSE(row("Ghost").isValid()) << "his branch is not in the order";
}

// friendRows lists the friends of a folded branch too, so the sort can be seen without opening it.
// State 3 still counts as online but sorts behind 0, so Bob drops below Carol at 2/2; state 5 then
// takes him out of the count, giving 1/2.
TEST_F(FriendPageTest, AStateNoticeRecountsAndSortsAFoldedBranch) {
  loaded();
  tree().collapseCrow(1);
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(2/2)", "  Bob 0", "  Carol 0", "同学(0/0)"}));
  emit view()->sig_friendStateNotify(Vy_FriendStateInfo{kBob, 0, 3, QString(), 0});
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(2/2)", "  Carol 0", "  Bob 3", "同学(0/0)"}));
  emit view()->sig_friendStateNotify(Vy_FriendStateInfo{kBob, 0, 5, QString(), 0});
  EXPECT_EQ(friendRows(tree()).first(), "我的好友(1/2)");
  EXPECT_FALSE(tree().isExpanded(tree().itemModel()->item(0)->index()));
  emit view()->sig_friendStateNotify(Vy_FriendStateInfo{99, 0, 0, QString(), 0});  // no such friend
  emit view()->sig_deleteFrientNotify(kCarol);
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(0/1)", "  Bob 5", "同学(0/0)"}));
}

TEST_F(FriendPageTest, TipsAndTrayNoticesLeadToTheirWindowsAndRequests) {
  // The markup in the nickname checks that names are shown as typed; the id is above 32 bits and
  // comes back in the expected calls and in the requests.
  const Vy_FriendBaseInfoData dave = person((quint64(9) << 32) + 4, "<b>Dave</b>");
  const QString daveId = QString::number(dave.userId);
  struct Case {
    const char* what;
    std::function<void()> happen;
    QStringList calls;  // of the outside UI library, in order
  };
  // The order of the cases matters, because the windows stay open from one to the next: "wrong"
  // shows its result in the window that "question" opened, and so expects no setFriendInfo call.
  const Case cases[] = {
      {"accepted", [&] { emit view()->sig_allowTip(dave); }, {"SystemTrayManager::addAddFriendNotifyData " + daveId}},
      {"refused",
       [&] { emit view()->sig_rejectTip(dave); },
       {"SystemTrayManager::addRejectFriendNotifyData " + daveId}},
      {"asks",
       [&] { emit view()->sig_replyVeryIdentityTip(dave, "<i>me</i>"); },
       {"SystemTrayManager::addReplyVeryIdentityData " + daveId + " <i>me</i>"}},
      {"identity", [&] { emit view()->sig_veryIdentityTip(dave); }, {"VeryFriendIdTipWidget::setFriendInfo " + daveId}},
      {"waiting", [&] { emit view()->sig_waitVerify(dave); }, {"VerifyWaitWidget::setFriendInfo " + daveId}},
      {"confirmed",
       [&] { emit view()->sig_confirmAllowTip(dave); },
       {"AllowFriendTipWidget::setFriendInfo " + daveId, "AllowFriendTipWidget::setTipText 已经成为了你的好友。"}},
      {"answered right",
       [&] { emit view()->sig_answerRightAllowTip(dave); },
       {"AllowFriendTipWidget::setFriendInfo " + daveId,
        "AllowFriendTipWidget::setTipText 回答问题正确，你们已经成为了好友。"}},
      {"question",
       [&] { emit view()->sig_answerQuestionTip(dave, 7); },
       {"AnswerFriendQuestionTipWidget::setFriendInfo " + daveId + " 7",
        "AnswerFriendQuestionTipWidget::hideAnswerResult"}},
      {"wrong", [&] { emit view()->sig_answerWrong(dave); }, {"AnswerFriendQuestionTipWidget::showAnswerResult"}},
      {"tray: accepted",
       [&] { emit SystemTrayManager::instance()->sig_addFriendNotify(dave); },
       {"AllowFriendTipWidget::setFriendInfo " + daveId}},
      {"tray: refused",
       [&] { emit SystemTrayManager::instance()->sig_rejectFriendNotify(dave); },
       {"RejectFriendTipWidget::setFriendInfo " + daveId}},
      {"tray: asks",
       [&] { emit SystemTrayManager::instance()->sig_openReplyVeryIndentityWindow(dave, "<i>me</i>"); },
       {"VeryfyReplyTipWidget::setFriendInfo " + daveId + " <i>me</i>"}},
  };
  for (const Case& c : cases) {
    c.happen();
    // glimraCalls() empties the record as it reads, so a case is compared with its own calls
    // alone, and an extra call fails it too.
    EXPECT_EQ(glimraCalls(), c.calls) << c.what;
    EXPECT_EQ(boxesOffCentre(&page_), QStringList()) << c.what;
  }
  // The three come from "confirmed", "answered right" and "tray: accepted"; this window is not
  // reused, unlike the question window below.
  EXPECT_EQ(windows<AllowFriendTipWidget>().size(), 3) << "a window for each acceptance";
  ASSERT_EQ(windows<AnswerFriendQuestionTipWidget>().size(), 1);
  EXPECT_TRUE(windows<AnswerFriendQuestionTipWidget>()[0]
                  ->findChild<QLabel*>("resultLabel")
                  ->isVisibleTo(windows<AnswerFriendQuestionTipWidget>()[0]));
  EXPECT_EQ(windows<VeryfyReplyTipWidget>()[0]->findChild<QLabel*>("nameLabel")->textFormat(), Qt::PlainText);

  // Each window's answer becomes its request, with the arguments the agent expects.
  auto* identity = windows<VeryFriendIdTipWidget>()[0];
  identity->findChild<QLineEdit*>("verifyEdit")->setText("it is me");
  click(identity, "sendButton");
  auto verification = lastRequest<FriendVerificationRequest_s>("AddFriendVerify");
  EXPECT_EQ(vytest::Value(verification.friend_id), dave.userId);
  EXPECT_EQ(vytest::Value(verification.type), 1u);
  EXPECT_EQ(vytest::Value(verification.question_type), 4294967295u);
  EXPECT_STREQ(verification.verify_msg, "it is me");

  auto* question = windows<AnswerFriendQuestionTipWidget>()[0];
  question->findChild<QLineEdit*>("answerEdit")->setText("green");
  click(question, "okButton");
  // Waiting for two requests matters: the identity window already sent one AddFriendVerify, and a
  // wait for one would return that at once.
  verification = lastRequest<FriendVerificationRequest_s>("AddFriendVerify", 2);
  EXPECT_EQ(vytest::Value(verification.type), 4u);
  EXPECT_EQ(vytest::Value(verification.question_type), 7u);
  EXPECT_STREQ(verification.verify_msg, "green");
  emit view()->sig_answerQuestionTip(dave, 8);  // a second question: the same window
  // Comparing the pointers shows that question 8 went into the window already open, not into a new
  // one of the same kind.
  EXPECT_EQ(windows<AnswerFriendQuestionTipWidget>(), QList<AnswerFriendQuestionTipWidget*>({question}));
  emit view()->sig_answerRight(dave);
  // deleteLater takes effect when its event is delivered, and no event loop runs here to do that,
  // so the pending deletions are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(windows<AnswerFriendQuestionTipWidget>().isEmpty());

  click(windows<VeryfyReplyTipWidget>()[0], "agreeButton");
  auto confirm = lastRequest<AddFriendConfirmRequest_s>("AddFriendConfirm");
  EXPECT_EQ(vytest::Value(confirm.friend_id), dave.userId);
  EXPECT_EQ(vytest::Value(confirm.result_code), 1u);
  emit SystemTrayManager::instance()->sig_openReplyVeryIndentityWindow(dave, "again");
  auto* refuse = windows<VeryfyReplyTipWidget>()[0];
  refuse->findChild<QLineEdit*>("reasonEdit")->setText("no");
  click(refuse, "refuseButton");
  confirm = lastRequest<AddFriendConfirmRequest_s>("AddFriendConfirm", 2);
  EXPECT_EQ(vytest::Value(confirm.result_code), 0u);
  EXPECT_STREQ(confirm.result_msg, "no");

  click(windows<AllowFriendTipWidget>()[0], "startChatButton");
  EXPECT_EQ(chats_, QList<quint64>({dave.userId}));
}

TEST_F(FriendPageTest, TheTreesEditsBecomeRequests) {
  loaded();
  MenuChoice menu("同学");
  contextMenuOn(tree(), row("Carol"));
  auto moved = lastRequest<UpdateFriendBranchRequest_s>("UpdateFriendBranch");
  EXPECT_EQ(vytest::Value(moved.branch_id), 2u) << "the new branch first";
  EXPECT_EQ(vytest::Value(moved.friend_id), kCarol);

  menu.choose("删除好友");
  // This runner walks the top level of the menu and skips entries that have a submenu, so a branch
  // with the same text as an entry cannot be picked by mistake.
  pages::setMenuRunner([](QMenu* m) {
    for (QAction* action : m->actions())
      if (action->menu() == nullptr && action->text() == QStringLiteral("删除好友")) action->trigger();
  });
  contextMenuOn(tree(), row("Bob"));
  EXPECT_EQ(vytest::Value(lastRequest<DeleteFriendRequest_s>("DeleteFriend").friend_id), kBob);

  MenuChoice add("添加分组");
  contextMenuOn(tree(), row("同学"));
  auto* dialog = windows<AddCrowNameWidget>().value(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(boxesOffCentre(&page_), QStringList());
  dialog->setInputText("新组");
  dialog->on_confirmButton_clicked();
  EXPECT_EQ(QString::fromUtf8(lastRequest<AddBranchRequest_s>("AddBranch").branch_name), "新组");
  EXPECT_FALSE(row("新组").isValid()) << "the branch comes with the answer";
  // The id 9 is given by the answer, which is why the row cannot be shown before it, unlike a
  // rename, where the id is known already. The request's cseq is passed back with the answer.
  answer("AddBranch", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    AddBranchResponse_s added{};
    added.user_id = rig_.userId();
    added.branch_id = 9;
    put(added.branch_name, "新组");
    server.RecvMsg_AddBranchResponse(bytes(added), cseq);
  });
  ASSERT_TRUE(waitUntil([&] { return row("新组").isValid(); }));
  EXPECT_EQ(friendRows(tree()).last(), "新组(0/0)");
}

TEST_F(FriendPageTest, ARefusedChangeComesBackAsTheServiceHasItWithOnePrompt) {
  loaded();
  GlimraCalls::take();
  MenuChoice menu("重命名该组");
  contextMenuOn(tree(), row("同学"));
  auto* rename = windows<RenameCrowNameWidget>().value(0);
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(boxesOffCentre(&page_), QStringList());
  rename->setInputText("大学");
  rename->on_confirmButton_clicked();
  EXPECT_TRUE(row("大学").isValid()) << "shown at once";
  answer("UpdateBranchName", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    server.RecvMsg_UpdateBranchNameResponse(bytes(result(500, "refused")), cseq);
  });
  // The first GetBranchList was the one from loaded(), so the reload is the second. The last
  // argument of answerLoad picks the request to answer: 2 here, 3 after the refused move.
  ASSERT_TRUE(asked("GetBranchList", 2)) << "the list asked again";
  answerLoad({{1, "我的好友", {{kBob, ""}, {kCarol, ""}}}, {2, "同学", {}}}, {{kBob, "Bob"}, {kCarol, "Carol"}}, 2);
  const QStringList before{"我的好友(2/2)", "  Bob 0", "  Carol 0", "同学(0/0)"};
  EXPECT_TRUE(waitUntil([&] { return friendRows(tree()) == before; })) << friendRows(tree()).join("|");
  EXPECT_EQ(glimraCalls("PromptWidget::setPromptContent"), QStringList({"PromptWidget::setPromptContent 操作失败"}));

  // A move the service refuses puts the friend back in his branch.
  menu.choose("同学");
  contextMenuOn(tree(), row("Bob"));
  // The move is shown before the service has answered, with both counts brought up to date: 2/2
  // falls to 1/1 and 0/0 rises to 1/1.
  EXPECT_EQ(friendRows(tree()), QStringList({"我的好友(1/1)", "  Carol 0", "同学(1/1)", "  Bob 0"}));
  answer("UpdateFriendBranch", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    server.RecvMsg_ChangeBranchResponse(bytes(result(404)), cseq);
  });
  ASSERT_TRUE(asked("GetBranchList", 3));
  answerLoad({{1, "我的好友", {{kBob, ""}, {kCarol, ""}}}, {2, "同学", {}}}, {{kBob, "Bob"}, {kCarol, "Carol"}}, 3);
  EXPECT_TRUE(waitUntil([&] { return friendRows(tree()) == before; })) << friendRows(tree()).join("|");
  // The earlier prompt was taken out by the check above, so the 1 belongs to this refusal.
  EXPECT_EQ(glimraCalls("PromptWidget::setPromptContent").size(), 1);
}

}  // namespace
