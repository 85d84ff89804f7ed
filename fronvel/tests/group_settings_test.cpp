// The group settings dialog and its picker, offscreen over the view rig: the controls by the
// owner flag, what Apply sends (only what the owner changed, texts compared as plain text), the
// picture from the picker (ready-made names, uploads, another group's, repeated presses), an
// information answer rewriting the page, and a dialog without a settings view.
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/vy_client.h"
#include "fronvel/groups/group_set_pages.h"
#include "fronvel/groups/group_set_users.h"
#include "fronvel/groups/group_setting_main.h"
#include "fronvel/groups/group_user_list_view.h"
#include "fronvel/groups/group_users_widget_ex.h"
#include "glimra/change_head_icon.h"
#include "group_window_test.h"
#include "paneva/group_setting_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

using namespace group_test;

// The requests that counts() and sentSoFar() watch. Their order here is the order in the text
// sentSoFar() returns, so an expected string has to name them in the same order.
// UpdateGroupUserCard is not among them; the tests about the card count it by itself.
const char* const kSent[] = {"UpdateGroupInfo", "UpdateGroupOption", "SetGroupMsgMode", "SetGroupTalkMode"};

// Holds one dialog at a time. open() overwrites the pointer without deleting the dialog before it,
// so a test that opens several deletes each one first. The rig's request counts run on through the
// whole test, across dialogs, which is why many checks compare with a snapshot from counts().
class GroupSettingsTest : public GroupWindowTest {
 public:
  // Runs before the base class is torn down, so the dialog goes while the rig still stands. Where
  // a test has already deleted the dialog, the QPointer is null and this delete does nothing.
  ~GroupSettingsTest() override { delete dialog_; }

  // The group's information and options are answered before the dialog is built, so its controls
  // can be read at once. The assertions in listGroup() end that function alone: after a failure
  // there, the dialog is still built and shown.
  GroupSettingMain* open(const GroupSetup& setup = GroupSetup()) {
    listGroup(setup);
    dialog_ = new GroupSettingMain(setup.groupId);
    dialog_->show();
    return dialog_;
  }
  template <typename W>
  W* control(const char* name) {
    // Null when no child has both this object name and a type that casts to W, and callers use the
    // result unchecked. Asking for QWidget finds a control of whatever kind by its name.
    return dialog_->findChild<W*>(QLatin1String(name));
  }
  std::map<std::string, size_t> counts() const {
    std::map<std::string, size_t> counted;
    for (const char* method : kSent) counted[method] = rig_.count(method);
    return counted;
  }
  // The requests sent since `before` ("Method xN, ..."); since the start without one.
  QString sentSoFar(const std::map<std::string, size_t>& before = {}) {
    // Settles first, so that the counts are not read while requests are still on their way.
    rig_.settle();
    QStringList sent;
    for (const char* method : kSent) {
      // A method missing from `before` counts as zero earlier requests. With 1 in `before` and 2
      // now the text says "x1"; a method with nothing new is left out, so an empty text means that
      // none of the four was sent.
      const auto earlier = before.find(method);
      const size_t count = rig_.count(method) - (earlier == before.end() ? 0 : earlier->second);
      if (count != 0) sent << QStringLiteral("%1 x%2").arg(method).arg(count);
    }
    return sent.join(", ");
  }
  void apply() { control<QPushButton>("btn_apply")->click(); }

  QPointer<GroupSettingMain> dialog_;
};

TEST_F(GroupSettingsTest, OnlyTheOwnerEditsTheGroupAndEveryoneTheirCard) {
  for (const bool owner : {true, false}) {
    SCOPED_TRACE(owner ? "owner" : "member");
    GroupSetup setup;
    // The signed-in user is the same in both passes; naming Bob as the owner is what makes that
    // user a plain member.
    setup.ownerId = owner ? kViewRigUser : kBob;
    open(setup);
    EXPECT_EQ(dialog_->isOwner(), owner);
    EXPECT_EQ(control<QPushButton>("btn_changeHeadPic")->isVisible(), owner);
    for (const char* name :
         {"lineEdit_groupName", "lineEdit_groupRemark", "textEdit_groupNotice", "textEdit_groupIntroduction",
          "radioBtn_verify2", "radioBtn_msgMode3", "checkBox_talkMode"})
      EXPECT_EQ(control<QWidget>(name)->isEnabled(), owner) << name;
    EXPECT_TRUE(control<QLineEdit>("lineEdit_userNickname")->isEnabled());
    // The number shown is the group_number that listGroup() answers with, not the 64-bit group id
    // the requests carry.
    EXPECT_EQ(control<QLineEdit>("lineEdit_groupId")->text(), QStringLiteral("500001"));
    EXPECT_EQ(control<QLineEdit>("lineEdit_groupOwnerId")->text(), QString::number(setup.ownerId));
    delete dialog_;
  }
}

TEST_F(GroupSettingsTest, TheOwnerIsNamedOnceTheMembersAreKnown) {
  GroupSetup setup;
  setup.ownerId = kBob;
  open(setup);
  auto* owner = control<QLineEdit>("lineEdit_groupOwnerId");
  EXPECT_EQ(owner->text(), QString::number(kBob)) << "his name not known yet";
  answerMembers({{kViewRigUser, QStringLiteral("Alice"), 2}, {kBob, QStringLiteral("<b>Bob</b>"), 0}});
  // Waits for some change rather than for the expected text, so a wrong name fails in the
  // comparison below, which prints both texts.
  ASSERT_TRUE(waitUntil([&] { return owner->text() != QString::number(kBob); }));
  // The name has to appear with its tags as typed, followed by the id in full-width brackets.
  EXPECT_EQ(owner->text(), QStringLiteral("<b>Bob</b>（%1）").arg(kBob));
}

TEST_F(GroupSettingsTest, ApplySendsOnlyWhatTheOwnerChanged) {
  GroupSetup markup;
  markup.notice = QStringLiteral("<b>x</b>");
  // `sent` is compared with what sentSoFar() returns for the requests after the change. The
  // lambdas capture nothing, so each is handed the fixture to reach the controls.
  const struct {
    const char* name;
    bool owner;
    std::function<void(GroupSettingsTest&)> change;
    const char* sent;
  } cases[] = {
      {"nothing changed", true, [](GroupSettingsTest&) {}, ""},
      {"a name typed back", true,
       [](GroupSettingsTest& t) {
         t.control<QLineEdit>("lineEdit_groupName")->setText("other");
         // Back to the name GroupSetup gives by default: the value counts, not the fact that the
         // field was edited.
         t.control<QLineEdit>("lineEdit_groupName")->setText("Alice's friends");
       },
       ""},
      {"the notice alone", true,
       [](GroupSettingsTest& t) { t.control<QTextEdit>("textEdit_groupNotice")->setPlainText("new <i>notice</i>"); },
       "UpdateGroupInfo x1"},
      {"the join setting", true,
       [](GroupSettingsTest& t) { t.control<QRadioButton>("radioBtn_verify3")->setChecked(true); },
       "UpdateGroupOption x1"},
      {"message and talk modes", true,
       [](GroupSettingsTest& t) {
         t.control<QRadioButton>("radioBtn_msgMode3")->setChecked(true);
         t.control<QCheckBox>("checkBox_talkMode")->setChecked(true);
       },
       "SetGroupMsgMode x1, SetGroupTalkMode x1"},
      {"a member's changes", false,
       [](GroupSettingsTest& t) {
         // Setters called from code work on disabled controls too, so these values do change. That
         // nothing is sent must therefore come from the dialog's own handling of a member, not
         // from the greyed-out controls.
         t.control<QTextEdit>("textEdit_groupNotice")->setPlainText("mine");
         t.control<QRadioButton>("radioBtn_verify3")->setChecked(true);
         t.control<QCheckBox>("checkBox_talkMode")->setChecked(true);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupSetup setup;
    setup.ownerId = c.owner ? kViewRigUser : kBob;
    open(setup);
    // Taken after opening and before the change, so requests from earlier cases are not counted
    // again.
    const auto before = counts();
    c.change(*this);
    apply();
    EXPECT_EQ(sentSoFar(before), QString::fromUtf8(c.sent));
    delete dialog_;
  }

  // The notice goes with the five other values, as typed.
  open();
  control<QTextEdit>("textEdit_groupNotice")->setPlainText(QStringLiteral("new <i>notice</i>"));
  apply();
  // The second in this test: the first came from the case that changes the notice alone.
  ASSERT_TRUE(rig_.waitForRequest("UpdateGroupInfo", 2));
  const UpdateGroupInfoRequest_s sent = rig_.requests<UpdateGroupInfoRequest_s>("UpdateGroupInfo").back();
  EXPECT_STREQ(sent.group_name, "Alice's friends");
  EXPECT_STREQ(sent.remark, "remark");
  EXPECT_STREQ(sent.group_intro, "intro");
  EXPECT_STREQ(sent.group_notice, "new <i>notice</i>");
  EXPECT_STREQ(sent.avatar, "");
  delete dialog_;

  // A notice that looks like markup is shown and kept as it is.
  open(markup);
  const auto before = counts();
  // Read as rich text, the notice would come back as "x"; it would then also differ from the
  // stored value, and the Apply below would send it.
  EXPECT_EQ(control<QTextEdit>("textEdit_groupNotice")->toPlainText(), QStringLiteral("<b>x</b>"));
  apply();
  EXPECT_EQ(sentSoFar(before), QString());
}

TEST_F(GroupSettingsTest, ThePickersReadyMadeNamesAreSentAndFilesUploadedOncePerChoice) {
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  QSignalSpy uploads(agent, &GroupChatAgent::editGroupHeadPic);
  open();
  // Each press may connect the picker to the dialog again. With three connections, the single
  // choice of "grp12.png" below would send three updates instead of one.
  for (int press = 0; press < 3; ++press) control<QPushButton>("btn_changeHeadPic")->click();
  ChangeHeadIcon* picker = ChangeHeadIcon::groupIconInstance(kGroup);
  EXPECT_TRUE(picker->isVisible());
  QPixmap red(8, 8);
  red.fill(Qt::red);

  // Another group's picture changes nothing.
  emit picker->sig_headIconChanged(QStringLiteral("grp9.png"), red, kGroupTwin);
  EXPECT_EQ(sentSoFar(), QString());
  // Nine characters: a ready-made name, sent in an information update, no upload.
  emit picker->sig_headIconChanged(QStringLiteral("grp12.png"), red, kGroup);
  ASSERT_TRUE(rig_.waitForRequest("UpdateGroupInfo", 1));
  EXPECT_STREQ(rig_.requests<UpdateGroupInfoRequest_s>("UpdateGroupInfo").back().avatar, "grp12.png");
  EXPECT_EQ(rig_.count("UpdateGroupInfo"), 1u) << "three presses, one connection";
  EXPECT_EQ(uploads.size(), 0);
  // Ten characters, and a full path of any length: uploaded as PNG; each stored picture then goes
  // out as the group's.
  emit picker->sig_headIconChanged(QStringLiteral("grp123.png"), red, kGroup);
  // Only 8 characters, shorter than the ready-made name above, so it is the path and not the
  // length that makes this an upload.
  emit picker->sig_headIconChanged(QStringLiteral("/t/a.png"), red, kGroup);
  EXPECT_EQ(uploads.size(), 2);
  // value() gives an empty result when an entry is missing, so if no upload was recorded the test
  // fails here without reading past the list.
  const QByteArray png = uploads.value(0).value(1).toByteArray();
  EXPECT_TRUE(png.startsWith("\x89PNG"));
  EXPECT_EQ(control<QLabel>("lbl_headPic")->pixmap(Qt::ReturnByValue).toImage().pixelColor(2, 2), QColor(Qt::red));
  // The uploads' answers come through this thread's events.
  ASSERT_TRUE(waitUntil([&] { return rig_.count("UpdateGroupInfo") == 3; }));
  // A change of picture sends the group's other information along, so the name must be filled in
  // each time.
  for (const UpdateGroupInfoRequest_s& sent : rig_.requests<UpdateGroupInfoRequest_s>("UpdateGroupInfo"))
    EXPECT_STREQ(sent.group_name, "Alice's friends");
  EXPECT_TRUE(QString::fromUtf8(rig_.requests<UpdateGroupInfoRequest_s>("UpdateGroupInfo").back().avatar)
                  .endsWith(QStringLiteral("group.png")));

  // Another group's stored picture, or an empty name, sends nothing.
  GroupSettingView* view = groups_->getGroupSettingView(kGroup);
  // Emitted on the view directly, as if an upload had been answered, to reach the dialog's checks
  // of group and name.
  emit view->sig_onEditGroupHeadPic(kGroupTwin, QStringLiteral("other.png"));
  emit view->sig_onEditGroupHeadPic(kGroup, QString());
  // Without settling, an update sent by mistake could arrive after the count and go unnoticed.
  rig_.settle();
  EXPECT_EQ(rig_.count("UpdateGroupInfo"), 3u);
}

TEST_F(GroupSettingsTest, AnInformationAnswerRewritesThePageAndPagesAreChosenByNumber) {
  open();
  control<QLineEdit>("lineEdit_groupName")->setText(QStringLiteral("New name"));
  apply();
  // Typed after Apply and before the answer, so it is not part of what was sent; the answer puts
  // "remark" back over it.
  control<QLineEdit>("lineEdit_groupRemark")->setText(QStringLiteral("typed since"));
  answerResult("UpdateGroupInfo", &IKorvoCallBackNotify::RecvMsg_UpdateGroupInfoReqsponse);
  ASSERT_TRUE(waitUntil([&] { return control<QLineEdit>("lineEdit_groupRemark")->text() == "remark"; }));
  EXPECT_EQ(control<QLineEdit>("lineEdit_groupName")->text(), QStringLiteral("New name"));
  apply();
  // The page now equals what the answer confirmed, so this second Apply finds no difference and
  // the count stays at 1.
  EXPECT_EQ(rig_.count("UpdateGroupInfo"), 1u) << "the answer is the new snapshot";

  // Pages 1, 2 and 4 have their own widgets; 0 and 5, on either side of the range, end on the card
  // page just as 3 does.
  const std::pair<int, const char*> pages[] = {{3, "page_groupCard"}, {0, "page_groupCard"},  {5, "page_groupCard"},
                                               {4, "page_groupMode"}, {2, "page_groupUsers"}, {1, "page_groupInfo"}};
  for (const auto& page : pages) {
    dialog_->setCurrentPage(page.first);
    EXPECT_EQ(dialog_->pages()->currentWidget()->objectName(), QLatin1String(page.second)) << page.first;
  }
  dialog_->setGroupCard({kBob, kGroup, QStringLiteral("<b>Bobby</b>"), QStringLiteral("110"), {}, {}});
  EXPECT_EQ(control<QLineEdit>("lineEdit_telePhone")->text(), QStringLiteral("110"));
  EXPECT_EQ(control<QLineEdit>("lineEdit_mobilePhone")->text(), QStringLiteral("110"));
  EXPECT_TRUE(control<QLineEdit>("lineEdit_userNickname")->isReadOnly()) << "someone else's card";
}

TEST_F(GroupSettingsTest, WithoutASettingsViewThePagesShowAndNothingIsSent) {
  // This group was never listed in the test, so there is no view to read from and the id field
  // shows 0.
  dialog_ = new GroupSettingMain(kGroupTwin);
  dialog_->show();
  EXPECT_FALSE(dialog_->isOwner());
  EXPECT_EQ(control<QLineEdit>("lineEdit_groupId")->text(), QStringLiteral("0"));
  control<QLineEdit>("lineEdit_userNickname")->setText(QStringLiteral("me"));
  apply();
  EXPECT_EQ(sentSoFar(), QString());
  // Counted apart because sentSoFar() does not watch the card request.
  EXPECT_EQ(rig_.count("UpdateGroupUserCard"), 0u);
}

TEST_F(GroupSettingsTest, TheOwnCardIsSentWhenChanged) {
  open();
  // The card set here becomes the state Apply compares with: pressing it straight away sends
  // nothing, and the nickname typed afterwards is what makes the difference.
  dialog_->setGroupCard({kViewRigUser, kGroup, QStringLiteral("Ali"), QStringLiteral("110"), {}, {}});
  apply();
  rig_.settle();
  EXPECT_EQ(rig_.count("UpdateGroupUserCard"), 0u);
  control<QLineEdit>("lineEdit_userNickname")->setText(QStringLiteral("Alice W"));
  apply();
  ASSERT_TRUE(rig_.waitForRequest("UpdateGroupUserCard", 1));
  EXPECT_STREQ(rig_.requests<GroupCard_s>("UpdateGroupUserCard").back().nickname, "Alice W");
}

}  // namespace
