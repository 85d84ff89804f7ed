// The group notices, the answering dialogs and the dissolve and quit questions offscreen over
// the view rig: their texts (runs and colours; names and reasons a peer chose shown as text),
// the group whose answers they take, the requests each decision sends, the byte limits of typed
// texts, and closing without a decision.
#include "fronvel/groups/group_base_widget.h"
#include "group_dialogs_test.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>

#include <functional>
#include <map>

namespace {

using namespace group_test;

constexpr quint64 kG1 = kGroupA;
// This is 21474906482, well above 32 bits, so an id shortened on its way into a request or a
// dialog would no longer match.
constexpr quint64 kG2 = (quint64(5) << 32) + 70002;

// A name as a peer may choose it: markup, an entity, quotes and a placeholder.
const QString kHostile = QStringLiteral("<b>\"A\" &amp; B</b> %1");

// The text box's runs: (colour, text), neighbours of one colour merged, blanks between runs
// left out.
QStringList runs(QTextEdit* box) {
  // Walks the fragments of each paragraph and joins neighbours of one colour, also across
  // paragraphs. The result for a failed invitation is three entries: black text, "#ee0000 失败",
  // black text.
  QStringList out;
  QString lastColour;
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QString text = fragment.fragment().text();
      // A blank fragment is passed over without touching lastColour, so two pieces of one colour
      // with only blanks between them still become one run.
      if (text.trimmed().isEmpty()) continue;
      const QString colour = fragment.fragment().charFormat().foreground().color().name();
      // lastColour starts out empty and a colour name is not, so the first fragment goes to the
      // other branch and out.last() is not called on an empty list.
      if (colour == lastColour)
        out.last() += text;
      else
        out << colour + QLatin1Char(' ') + text;
      lastColour = colour;
    }
  // Trims each run and reduces inner whitespace to single blanks, so the expected texts need not
  // repeat the box's spacing.
  for (QString& run : out) run = run.simplified();
  return out;
}

template <typename W>
W* child(QWidget* window, const char* name) {
  return window->findChild<W*>(QLatin1String(name));
}

// Uses the button's own click(), which does nothing on a disabled button. The application test
// relies on this when it presses before the managers are known.
void click(QWidget* window, const char* button) { child<QPushButton>(window, button)->click(); }

class GroupNoticesTest : public GroupDialogTest {
 protected:
  // Requests of these methods sent so far.
  size_t sent(const std::vector<std::string>& methods) {
    // Settles first so that requests still on their way are counted.
    // ClosingWithoutADecisionSendsNothing compares two of these totals, and a late request would
    // blur the difference.
    rig_.settle();
    size_t total = 0;
    for (const std::string& method : methods) total += rig_.count(method);
    return total;
  }
};

// The same dialog class serves both outcomes. Success must be a single black run, while failure
// splits into three so that only the word for failure is red.
TEST_F(GroupNoticesTest, TheInvitationOutcomeIsOneRunOrThreeWithTheFailureInRed) {
  auto* success = new GroupInviteRequest();
  success->setInviteResult(true);
  EXPECT_EQ(runs(child<QTextEdit>(success, "textEdit_Info")),
            QStringList{"#000000 向好友发送群组邀请成功，请等待好友加入。"});
  auto* failure = new GroupInviteRequest();
  failure->setInviteResult(false);
  EXPECT_EQ(runs(child<QTextEdit>(failure, "textEdit_Info")),
            (QStringList{"#000000 当前向好友发送群组邀请", "#ee0000 失败", "#000000 ，请稍后再进行邀请。"}));
  EXPECT_EQ(failure->windowTitle(), "群组邀请");
  EXPECT_EQ(child<QLabel>(failure, "label_title")->text(), "群组邀请");
  EXPECT_EQ(child<QPushButton>(failure, "pushButton_OK")->text(), "关闭");
  failure->show();
  click(failure, "pushButton_OK");
  EXPECT_FALSE(failure->isVisible());
  // This dialog was not shown, and closeWindows closes only visible windows, so the test deletes
  // it itself.
  delete success;
}

TEST_F(GroupNoticesTest, NamesAndReasonsAPeerChoseAreShownAsText) {
  // Has to be set before answerInformation runs, because the answer takes the group's name from
  // names_. The dissolve and quit dialogs get the same name directly through setGroupName.
  names_[kG1] = kHostile;
  const struct {
    const char* name;
    std::function<QWidget*()> open;
    QString shown;
  } cases[] = {
      {"invitation",
       [] {
         auto* d = new GroupInviteReply();
         d->setInviteInfo(kG1, kBob);
         return d;
       },
       "群管理员 邀请您加入群 " + kHostile + " ，您是否接收邀请？"},
      {"closed group",
       [] {
         auto* d = new GroupJoinPrompt();
         d->setGroupId(kG1);
         return d;
       },
       "群 " + kHostile + " 不允许任何人加入！"},
      {"refusal",
       [] {
         auto* d = new GroupJoinReject();
         d->setRejectInfo(kG1, kHostile);
         return d;
       },
       "管理员 拒绝您加入群 " + kHostile + " 的请求 拒绝理由： " + kHostile},
      {"joined",
       [] {
         auto* d = new GroupJoinSysmsg();
         d->setGroupId(kG1);
         return d;
       },
       "您已加入群 " + kHostile},
      {"application",
       [] {
         auto* d = new GroupJoinReply();
         d->setVerifyInfo(kG1, kBob, kHostile);
         return d;
       },
       QString("用户 %1 申请加入群 ").arg(kBob) + kHostile + " 附加消息： " + kHostile},
      {"dissolve",
       [] {
         auto* d = new GroupDrop();
         d->setGroupName(kHostile);
         return d;
       },
       "您确定要解散群 " + kHostile + " 吗？本次操作不可逆，解散后将删除所有群消息。"},
      {"quit",
       [] {
         auto* d = new GroupQuit();
         d->setGroupName(kHostile);
         return d;
       },
       "您确定要退出群 " + kHostile + " 吗？本次操作不可逆，退出后将不再收到该群消息。"},
  };
  // Each dialog is shown, given its group's information, and compared with the plain text
  // expected. The name would betray wrong handling in several ways: rendered markup would lose the
  // tags, a decoded entity would turn "&amp;" into "&", and a later arg() would fill its "%1". The
  // expected strings join the name with + for the same reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> dialog = c.open();
    dialog->show();
    answerInformation();
    EXPECT_EQ(shownTexts(dialog), c.shown);
    QStringList rich;  // labels with a text that could render markup
    // The format has to be plain text explicitly, since a label left on automatic detection may
    // render a peer's text as markup even if today's text looks harmless.
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText) rich << label->objectName();
    EXPECT_TRUE(rich.isEmpty()) << rich.join(',');
    // Applies to boxes that use the highlight colour. The whole name must lie within one blue run,
    // so it cannot have been broken up by its tags or quotes.
    if (auto* box = dialog->findChild<QTextEdit*>(); box != nullptr && box->toHtml().contains("3daef2")) {
      EXPECT_TRUE(runs(box).join('|').contains("#3daef2 " + kHostile)) << runs(box).join('|');
    }
    // Closes the dialog before the next case opens its own. The null pointer afterwards shows that
    // closing also destroys it.
    closeWindows();
    EXPECT_TRUE(dialog.isNull());
  }
}

// Two dialogs wait for kG1 while answers about kG2 arrive first. Those must leave both as they
// were, and only kG1's information may fill in the names. The manager request of the application
// dialog stays unanswered throughout, so its button remains disabled.
TEST_F(GroupNoticesTest, DialogsTakeOnlyTheirOwnGroupsInformationAndManagers) {
  auto* joined = new GroupJoinSysmsg();
  joined->awaitGroup(kG1);  // the page asked for it
  joined->show();
  auto* apply = new GroupJoinApply();
  apply->setGroupId(kG1);
  apply->show();
  auto* ok = child<QPushButton>(apply, "btn_ok");
  EXPECT_FALSE(ok->isEnabled());

  GroupsView::instance()->getGroupInfo(kG2);  // another window's
  answerInformation();
  GroupsView::instance()->getGroupManagers(kG2);
  // The first request is the application dialog's own for kG1, the second is the one just made for
  // kG2.
  ASSERT_TRUE(rig_.waitForRequest("GetGroupManagerList", 2));
  GroupManagerList_s one{};
  one.count = 1;
  // Puts the id into the bytes that start at manager_id, right where the record's trailing list
  // begins. The count in the head has to agree with the number of ids given.
  const Trailing<GroupManagerList_s, uint64_t> carol(one, {kCarol}, offsetof(GroupManagerList_s, manager_id));
  // Answers request 2 by its number and leaves request 1 open. A dialog that accepted any manager
  // list would now hold Carol and enable its button.
  answer("GetGroupManagerList", 2, [&](IKorvoCallBackNotify& server, int cseq) {  // kG2's
    server.RecvMsg_GetGroupManagerListReqsponse(carol.data(), cseq);
  });
  rig_.settle();
  EXPECT_EQ(child<QLabel>(joined, "label_groupName")->text(), QString());
  // The label still has the text it was built with, so kG2's name did not reach it.
  EXPECT_EQ(child<QLabel>(apply, "label_groupName")->text(), "text");
  EXPECT_TRUE(apply->managerIds().isEmpty());
  EXPECT_FALSE(ok->isEnabled());

  GroupsView::instance()->getGroupInfo(kG1);
  answerInformation();
  EXPECT_EQ(child<QLabel>(joined, "label_groupName")->text(), groupName(kG1));
  EXPECT_EQ(child<QLabel>(apply, "label_groupName")->text(), groupName(kG1));
}

// Follows an application from the manager request to the last message sent. The button works only
// after the managers are known, and one press then sends a separate request to each of them in the
// order the service listed them.
TEST_F(GroupNoticesTest, AnApplicationGoesToEveryManagerInOrderOnceTheyAreKnown) {
  QPointer<GroupJoinApply> apply = new GroupJoinApply();
  apply->setGroupId(kG1);
  apply->show();
  ASSERT_TRUE(rig_.waitForRequest("GetGroupManagerList"));
  EXPECT_EQ(vytest::Value(rig_.requests<GetGroupManagerListRequest_s>("GetGroupManagerList")[0].group_id), kG1);
  click(apply, "btn_ok");  // disabled: nothing happens
  EXPECT_TRUE(apply->isVisible());
  answerManagers({kCarol, kViewRigUser + 5, kBob});
  child<QLineEdit>(apply, "lineEdit_reason")->setText(QStringLiteral("我是你的同学"));
  click(apply, "btn_ok");
  // Waits for the third request, as there are three managers; reading earlier could find only part
  // of them.
  ASSERT_TRUE(rig_.waitForRequest("JoinGroupVerify", 3));
  const auto applications = rig_.requests<JoinGroupVerifyRequest_s>("JoinGroupVerify");
  ASSERT_EQ(applications.size(), 3u);
  const quint64 managers[] = {kCarol, kViewRigUser + 5, kBob};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(vytest::Value(applications[i].group_manager_id), managers[i]);
    EXPECT_EQ(vytest::Value(applications[i].group_id), kG1);
    EXPECT_EQ(vytest::Value(applications[i].user_id), rig_.userId());
    EXPECT_EQ(vytest::Value(applications[i].verify_type), 2u);
    EXPECT_STREQ(applications[i].verify_msg, "我是你的同学");
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(apply.isNull());

  // A group without managers: nobody to apply to, and the dialog says so.
  auto* lonely = new GroupJoinApply();
  lonely->setGroupId(kG2);
  lonely->show();
  // An empty list is an answer too, with a count of 0. The dialog must tell it apart from still
  // waiting, so it changes its text and keeps the button disabled.
  answerManagers({});
  EXPECT_FALSE(child<QPushButton>(lonely, "btn_ok")->isEnabled());
  EXPECT_EQ(child<QLabel>(lonely, "label")->text(), "该群暂无管理员，无法申请加入。");
}

// Opens four dialogs, decides in each and then reads the requests in the order of the clicks. An
// application is answered with 1 for yes and 2 for no, an invitation with 1 for yes and 0 for no,
// so the two code sets must not be mixed.
TEST_F(GroupNoticesTest, EachDecisionSendsItsCodeAndText) {
  const auto decide = [](QWidget* dialog, const std::function<void()>& choose) {
    dialog->show();
    choose();
  };
  auto* agree = new GroupJoinReply();
  agree->setVerifyInfo(kG1, kBob, "hi");
  decide(agree, [agree] {
    // Agreement sends the fixed text "ok", so a reason typed without choosing refusal must not
    // leave the dialog.
    child<QLineEdit>(agree, "lineEdit_rejectReason")->setText("ignored while agreeing");
    click(agree, "btn_ok");
  });
  auto* refuse = new GroupJoinReply();
  refuse->setVerifyInfo(kG1, kCarol, "hi");
  decide(refuse, [refuse] {
    // Refusing needs this choice first. The dialog above confirms without touching the radio
    // buttons and sends code 1, so agreeing is the default.
    child<QRadioButton>(refuse, "radioButton_no")->click();
    child<QLineEdit>(refuse, "lineEdit_rejectReason")->setText("群已满");
    click(refuse, "btn_ok");
  });
  ASSERT_TRUE(rig_.waitForRequest("JoinGroupConfirm", 2));
  const auto decisions = rig_.requests<JoinGroupConfirmRequest_s>("JoinGroupConfirm");
  EXPECT_EQ(vytest::Value(decisions[0].result_code), 1u);
  EXPECT_STREQ(decisions[0].result_msg, "ok");
  EXPECT_EQ(vytest::Value(decisions[0].group_user_id), kBob);
  EXPECT_EQ(vytest::Value(decisions[0].group_id), kG1);
  EXPECT_EQ(vytest::Value(decisions[1].result_code), 2u);
  EXPECT_STREQ(decisions[1].result_msg, "群已满");
  EXPECT_EQ(vytest::Value(decisions[1].group_user_id), kCarol);

  auto* accept = new GroupInviteReply();
  accept->setInviteInfo(kG1, kBob);
  decide(accept, [accept] { click(accept, "pushButton_Accept"); });
  auto* decline = new GroupInviteReply();
  // Uses another group and another inviter than the accepted invitation, so values carried over
  // from one dialog to the other would show.
  decline->setInviteInfo(kG2, kCarol);
  decide(decline, [decline] { click(decline, "pushButton_Reject"); });
  ASSERT_TRUE(rig_.waitForRequest("InviteJoinGroupReply", 2));
  const auto replies = rig_.requests<InviteJoinGroupReply_s>("InviteJoinGroupReply");
  EXPECT_EQ(vytest::Value(replies[0].reply_code), 1u);
  EXPECT_STREQ(replies[0].reason, "很高兴加入该群");
  EXPECT_EQ(vytest::Value(replies[0].admin_id), kBob);
  EXPECT_EQ(vytest::Value(replies[0].group_id), kG1);
  EXPECT_EQ(vytest::Value(replies[1].reply_code), 0u);
  EXPECT_STREQ(replies[1].reason, "不好意思，暂不考虑加入该群");
  EXPECT_EQ(vytest::Value(replies[1].admin_id), kCarol);
  // Nothing is closed by hand here: each decision must have closed its own dialog.
  EXPECT_TRUE(openDialogs().isEmpty());
}

// Limits count UTF-8 bytes and not characters, and the text must stay one byte below the field's
// size to leave room for the closing zero.
TEST_F(GroupNoticesTest, TypedTextsStayBelowTheirByteFields) {
  const struct {
    const char* name;
    std::function<QWidget*()> open;
    const char* field;
    int bytes;
  } cases[] = {
      {"application", [] { return new GroupJoinApply(); }, "lineEdit_reason", 64},
      {"refusal", [] { return new GroupJoinReply(); }, "lineEdit_rejectReason", 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These dialogs are not shown, so closeWindows would pass them by; the unique_ptr releases
    // them.
    std::unique_ptr<QWidget> dialog(c.open());
    auto* field = child<QLineEdit>(dialog.get(), c.field);
    // The character 0x7fa4 takes three bytes in UTF-8. For 64 bytes this gives 21 of them, 63
    // bytes, and no "a". For 128 it gives 42 of them, 126 bytes, and one "a", which makes 127.
    const QString fits = QString(c.bytes / 3, QChar(0x7fa4)) + QString(c.bytes - 1 - 3 * (c.bytes / 3), 'a');
    ASSERT_EQ(fits.toUtf8().size(), c.bytes - 1);
    field->setText(fits);
    EXPECT_EQ(field->text(), fits);
    // One more byte makes the text 64 or 128 long. The whole new text is turned down and the
    // former one stays. With 64 bytes that is only the 22nd character, so a limit counted in
    // characters would let it through.
    field->setText(fits + "a");  // reaches the field's size
    EXPECT_EQ(field->text(), fits);
  }
}

// Each way out, the frame's close button and the cancel button, must leave without a request. The
// dialogs get a real group first, so a wrongly sent decision would have something to carry.
TEST_F(GroupNoticesTest, ClosingWithoutADecisionSendsNothing) {
  const std::vector<std::string> decisions{"JoinGroupVerify", "JoinGroupConfirm", "InviteJoinGroupReply", "DeleteGroup",
                                           "ExitGroup"};
  // Each dialog of a kind, opened on group kG1.
  const std::map<QString, std::function<QWidget*()>> open{
      {"invitation",
       [] {
         auto* d = new GroupInviteReply();
         d->setInviteInfo(kG1, kBob);
         return d;
       }},
      {"application",
       [] {
         auto* d = new GroupJoinApply();
         d->setGroupId(kG1);
         return d;
       }},
      {"applicant",
       [] {
         auto* d = new GroupJoinReply();
         d->setVerifyInfo(kG1, kBob, "hi");
         return d;
       }},
      {"dissolve",
       [] {
         auto* d = new GroupDrop();
         d->setGroupId(kG1);
         return d;
       }},
      {"quit",
       [] {
         auto* d = new GroupQuit();
         d->setGroupId(kG1);
         return d;
       }},
  };
  const struct {
    const char* kind;
    const char* button;  // in the frame or the bottom bar
  } cases[] = {{"invitation", "btn_close"}, {"application", "btn_close"}, {"application", "btn_cancel"},
               {"applicant", "btn_close"},  {"applicant", "btn_cancel"},  {"dissolve", "btn_close"},
               {"dissolve", "btn_cancel"},  {"quit", "btn_close"},        {"quit", "btn_cancel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.button);
    QPointer<QWidget> dialog = open.at(c.kind)();
    dialog->show();
    // Only some dialogs ask for managers. Comparing requests made with requests answered tells
    // whether one is open, and answering it gives the application a manager it could be sent to.
    if (rig_.count("GetGroupManagerList") > answered_["GetGroupManagerList"]) answerManagers({kBob});
    // Counted after the dialog is ready and before the click, so the comparison below sees only
    // what closing sends.
    const size_t before = sent(decisions);
    click(dialog, c.button);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(sent(decisions), before);
  }
}

TEST_F(GroupNoticesTest, TheJoinedNoticeHasRoundedCorners) {
  auto* joined = new GroupJoinSysmsg();
  joined->show();
  // The mask is made while painting, so without this the test would look at a window that has
  // none.
  joined->grab();  // painted once: the mask is set
  const QRegion mask = joined->mask();
  ASSERT_FALSE(mask.isEmpty());
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(joined->width() - 1, joined->height() - 1)));
  EXPECT_TRUE(mask.contains(QPoint(joined->width() / 2, joined->height() / 2)));
  // The top edge is already inside the mask at x 4, so the corner's curve must be small. Together
  // with the missing point at 0,0 this bounds the rounding from both sides.
  EXPECT_TRUE(mask.contains(QPoint(4, 0)));
}

// Dissolving and quitting share one base class and differ in request, title and modality. The
// table drives both through the same steps, from opening to the single request sent.
TEST_F(GroupNoticesTest, ConfirmingSendsOneRequestAndClosesAndOnlyDissolvingBlocksOtherWindows) {
  const struct {
    const char* name;
    std::function<GroupLeaveDialog*()> open;
    std::string method;
    Qt::WindowModality modality;
    QString title;
  } cases[] = {
      {"dissolve", [] { return new GroupDrop(); }, "DeleteGroup", Qt::ApplicationModal, "解散群"},
      {"quit", [] { return new GroupQuit(); }, "ExitGroup", Qt::NonModal, "退出群"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<GroupLeaveDialog> dialog = c.open();
    dialog->setGroupId(kG1);
    dialog->setGroupName("周末羽毛球");
    dialog->show();
    EXPECT_EQ(dialog->windowModality(), c.modality);
    // Compares two truths: the dissolve dialog has to be the active modal window, and the quit
    // dialog must not be.
    EXPECT_EQ(QApplication::activeModalWidget() == dialog.data(), c.modality == Qt::ApplicationModal);
    EXPECT_EQ(dialog->windowTitle(), c.title);
    EXPECT_EQ(child<QLabel>(dialog, "label_title")->text(), c.title);
    EXPECT_TRUE(runs(child<QTextEdit>(dialog, "textEdit_Info")).contains("#3daef2 周末羽毛球"));
    click(dialog, "btn_confirm");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_TRUE(rig_.waitForRequest(c.method));
    // waitForRequest returns once the first request is there. Settling afterwards gives a second
    // one time to arrive, so that the count of 1 means something.
    rig_.settle();
    EXPECT_EQ(rig_.count(c.method), 1u);
  }
  EXPECT_EQ(vytest::Value(rig_.requests<DeleteGroupRequest_s>("DeleteGroup")[0].group_id), kG1);
  EXPECT_EQ(vytest::Value(rig_.requests<ExitGroupRequest_s>("ExitGroup")[0].group_id), kG1);
}

}  // namespace
