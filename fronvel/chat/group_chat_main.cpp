/*
 * Runs one group's chat window: it builds the form, sends text, pictures and voice through the
 * group's chat view, and shows messages and stored history. Sending draws nothing by itself: an
 * own message enters the transcript when the chat view reports its result, and a failed one leaves
 * a notice instead. Messages from others come in through recvGroupMessage. The history panel asks
 * the same chat view for counts and pages, and the answers return as signals. The chat view may be
 * null; then sending and history requests do nothing.
 */
#include "fronvel/chat/group_chat_main.h"

#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/audio_recorder_widget.h"
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_transcript.h"
#include "fronvel/chat/group_base_menu.h"
#include "fronvel/chat/tip_grp_chat_main_grp_name.h"
#include "fronvel/groups/group_create.h"
#include "fronvel/groups/group_invite_friends.h"
#include "fronvel/groups/group_setting_main.h"
#include "fronvel/groups/group_users_widget.h"
#include "gearbin/chat_content.h"
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/pixmap_notifier.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/rich_text_edit_ex.h"
#include "paneva/group_cache.h"
#include "paneva/group_chat_view.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The panel widths and the window sizes belong together: 399 - 208 = 791 - 600 = 191. The left
// part therefore keeps its 389 pixels when the history opens (600 - 2 - 1 - 208 = 791 - 2 - 1 -
// 399). Change one and the others must follow.
constexpr int kNormalPanelWidth = 208;
constexpr int kHistoryPanelWidth = 399;
const QSize kNormalSize(600, 508);
const QSize kHistorySize(791, 508);
// The left part's least width: with the frame, the separator and the group page, the window's.
constexpr int kLeftWidth = 600 - 2 - 1 - kNormalPanelWidth;

// A panel's title row: the caption on the panel's pink band.
QWidget* titleRow(QWidget* parent, const char* titleName, const char* labelName, const QString& caption,
                  int leftMargin) {
  QWidget* title = chat_window::widget(parent, titleName);
  title->setFixedHeight(24);
  title->setStyleSheet(QStringLiteral("background-color: rgb(237, 216, 226);"));
  auto* row = new QHBoxLayout(title);
  row->setContentsMargins(leftMargin, 0, 0, 0);
  auto* label = new QLabel(caption, title);
  label->setObjectName(QLatin1String(labelName));
  row->addWidget(label);
  return title;
}

}  // namespace

// The order of the steps matters. buildForm sets the widget pointers that everything after it
// uses, buildMenus sets the send keys that eventFilter compares with, and the composer needs the
// finished input. The event filters go in last of these, when a key press can already be answered.
GroupChatMain::GroupChatMain(quint64 groupId, QWidget* parent)
    : MoveAndZoomWidget(parent), groupId_(groupId), chatView_(GroupsView::instance()->getGroupChatView(groupId)) {
  buildForm();
  buildMenus();
  composer_ = new ChatComposer(textEdit_chat, this);
  composer_->addFontBar(btn_font, widget_font);
  connectAll();
  textEdit_chat->installEventFilter(this);
  groupName->installEventFilter(this);
  // Replaces the blue that buildTitleArea painted. Later changes of skin arrive through
  // slot_skinChanged.
  if (SkinView::instance()->hasCurrentSkin()) setSkinData(SkinView::instance()->getCurrentSkin());
  webView_showMsg->widget()->setContextMenuPolicy(Qt::NoContextMenu);
  webView_chatLog->widget()->setContextMenuPolicy(Qt::NoContextMenu);
  nameTip_ = new TipGrpChatMainGrpName(this);
  nameTip_->hide();
  // Loading starts after connectAll has registered the load handlers, so the end of a load cannot
  // pass unheard.
  webView_showMsg->loadChatPage();
  webView_chatLog->loadChatPage();
}

// A page still loading reports its end from its own destructor, after this one: by then the
// window is a bare QWidget, so it hears no more.
GroupChatMain::~GroupChatMain() {
  disconnect(webView_showMsg->widget(), nullptr, this, nullptr);
  disconnect(webView_chatLog->widget(), nullptr, this, nullptr);
}

void GroupChatMain::buildForm() {
  // The style sheet below selects the window by this name; under another name the background
  // picture would not apply.
  if (objectName().isEmpty()) setObjectName(QStringLiteral("GroupChatMain"));
  resize(kNormalSize);
  setMinimumSize(kNormalSize);
  setWindowTitle(QStringLiteral("群组聊天"));
  setStyleSheet(
      QStringLiteral("QWidget#GroupChatMain{border-image:url(:/chatWindow/Resources/chatWindow/bg_chat.png);}"));
  auto* outer = new QVBoxLayout(this);
  // This one-pixel frame is the 2 subtracted in kLeftWidth, and the vertical line between the two
  // parts is the 1.
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(0);
  outer->addWidget(buildTitleArea());
  outer->addWidget(chat_window::line(this, "line_h", Qt::Horizontal));

  auto* body = new QHBoxLayout();
  body->setSpacing(0);
  outer->addLayout(body, 1);
  const chat_window::LeftArea left = chat_window::leftArea(this, kLeftWidth);
  webView_showMsg = left.transcript;
  widget_record = left.recordBar;
  btn_face = left.face;
  btn_font = left.font;
  widget_font = left.fontBar;
  btn_micphone = left.micphone;
  btn_pic = left.pic;
  btn_screenCapture = left.screenCapture;
  btn_record = left.record;
  textEdit_chat = left.input;
  btn_chatClose = left.chatClose;
  btn_send = left.send;
  btn_sendMenu = left.sendMenu;
  body->addWidget(left.area, 1);
  body->addWidget(chat_window::line(this, "line_v", Qt::Vertical));

  // Right: the group's notice and members, or the history.
  stackedWidget_right = new QStackedWidget(this);
  stackedWidget_right->setObjectName(QStringLiteral("stackedWidget_right"));
  // With the right side fixed, all extra width goes to the left part, which is added with stretch
  // 1. slot_showChatLogWidget changes this width when it switches pages.
  stackedWidget_right->setFixedWidth(kNormalPanelWidth);
  QWidget* pageNormal = chat_window::widget(stackedWidget_right, "page_normal");
  chat_window::vbox(pageNormal)->addWidget(buildGroupPage(pageNormal));
  QWidget* pageLog = chat_window::widget(stackedWidget_right, "page_chatlog");
  const chat_window::HistoryPage history = chat_window::historyPage(pageLog);
  // Only what connectAll and the slots need is kept here. The page number box and the total stay
  // with HistoryPanel, which gets the whole `history` structure.
  btn_chatLogClose = history.close;
  webView_chatLog = history.transcript;
  btn_chatLog_first = history.first;
  btn_chatLog_prev = history.previous;
  btn_chatLog_next = history.next;
  btn_chatLog_last = history.last;
  // Without a chat view there is nothing to ask.
  history_ = std::make_unique<HistoryPanel>(history, HistoryPanel::Requests{[this] {
                                                                              if (chatView_)
                                                                                chatView_->getDBMessageCount();
                                                                            },
                                                                            [this](int page, int size) {
                                                                              if (chatView_)
                                                                                chatView_->getDBMessages(page, size);
                                                                            }});
  // The order gives the indexes that slot_showChatLogWidget uses: 0 is the group's page, 1 the
  // history.
  stackedWidget_right->addWidget(pageNormal);
  stackedWidget_right->addWidget(pageLog);
  stackedWidget_right->setCurrentIndex(0);
  body->addWidget(stackedWidget_right);
}

QWidget* GroupChatMain::buildTitleArea() {
  mainTop = chat_window::widget(this, "mainTop");
  mainTop->setFixedHeight(88);
  SkinData blue;  // until a skin is chosen
  blue.setBgColorName(QStringLiteral("#3a8ee6"));
  // setSkinData styles mainTop, so the widget has to exist by now.
  setSkinData(blue);
  auto* top = new QHBoxLayout(mainTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  topLeft = chat_window::widget(mainTop, "topLeft");
  topLeft->setFixedWidth(88);
  btn_headPic = new QPushButton(topLeft);
  btn_headPic->setObjectName(QStringLiteral("btn_headPic"));
  btn_headPic->setGeometry(13, 13, 60, 60);
  btn_headPic->setFlat(true);
  btn_headPic->setCursor(Qt::PointingHandCursor);
  btn_headPic->setStyleSheet(
      QStringLiteral("QPushButton{border-image:url(:/chatWindow/Resources/chatWindow/grp_pic_head.png);}"));

  QWidget* topCenter = chat_window::widget(mainTop, "topCenter");
  auto* center = chat_window::vbox(topCenter);
  infos = chat_window::widget(topCenter, "infos");
  auto* names = new QHBoxLayout(infos);
  // showNameTip repeats the left margin of 15 and the top margin of 20 to lay the tip over the
  // name, so change them in both places.
  names->setContentsMargins(15, 20, 5, 0);
  names->setSpacing(4);
  groupName = new QPushButton(QStringLiteral("Name"), infos);
  groupName->setObjectName(QStringLiteral("groupName"));
  groupName->setFont(QFont(QStringLiteral("宋体"), 18));
  groupName->setStyleSheet(
      QStringLiteral("QPushButton#groupName{border:0px solid;font:75 18pt \"宋体\";color:#ffffff;}"
                     "QPushButton#groupName:hover{text-decoration:underline;}"));
  groupName->setCursor(Qt::PointingHandCursor);
  groupName->setMouseTracking(true);
  groupName->setFlat(true);
  groupNum = new QPushButton(QStringLiteral("Num"), infos);
  groupNum->setObjectName(QStringLiteral("groupNum"));
  groupNum->setFont(QFont(QStringLiteral("宋体"), 18));
  groupNum->setStyleSheet(
      QStringLiteral("QPushButton#groupNum{border:0px solid;font:75 18pt \"宋体\";color:#ffffff;}"));
  groupNum->setFlat(true);
  // This button sits in a layout, so only the 30 by 24 size of the rectangle counts, not its
  // position.
  QPushButton* plane = chat_window::pictureButton(infos, "btn_plane", {0, 0, 30, 24});
  names->addWidget(groupName);
  names->addWidget(groupNum);
  names->addWidget(plane);
  names->addStretch();
  QWidget* tools = chat_window::widget(topCenter, "tools");
  tools->setFixedHeight(26);
  // No layout here: the rectangles place the buttons edge to edge, at 0, at 74 and at 74 + 73 =
  // 147. A picture of another width moves the ones after it.
  btn_groupChat = chat_window::pictureButton(tools, "btn_groupChat", {0, 0, 74, 26});
  btn_groupInvite = chat_window::pictureButton(tools, "btn_groupInvite", {74, 0, 73, 26});
  btn_groupSet = chat_window::pictureButton(tools, "btn_groupSet", {147, 0, 46, 26});
  center->addWidget(infos);
  center->addStretch();
  center->addWidget(tools);

  QWidget* topRight = chat_window::widget(mainTop, "topRight");
  const chat_window::TitleButtons title = chat_window::titleButtons(topRight);
  btn_min = title.min;
  btn_max = title.max;
  btn_close = title.close;
  top->addWidget(topLeft);
  top->addWidget(topCenter, 1);
  // Aligned to the top, the title buttons keep their own height instead of being stretched over
  // the 88 pixels of the title area.
  top->addWidget(topRight, 0, Qt::AlignTop);
  return mainTop;
}

// The notice keeps a fixed 180 pixels, of which 24 are its title row and 156 its text. The member
// list takes whatever height is left, so it alone grows with the window.
QWidget* GroupChatMain::buildGroupPage(QWidget* parent) {
  QWidget* rightArea = chat_window::widget(parent, "rightArea");
  auto* column = chat_window::vbox(rightArea);
  QWidget* notice = chat_window::widget(rightArea, "notice");
  notice->setFixedHeight(180);
  auto* noticeColumn = chat_window::vbox(notice);
  noticeColumn->addWidget(titleRow(notice, "noticeTitle", "label_noticeTitle", QStringLiteral("群公告"), 6));
  QWidget* noticeContent = chat_window::widget(notice, "noticeContent");
  textEdit_notice = new QTextEdit(noticeContent);
  textEdit_notice->setObjectName(QStringLiteral("textEdit_notice"));
  textEdit_notice->setReadOnly(true);
  textEdit_notice->setAcceptRichText(false);
  textEdit_notice->setPlaceholderText(QStringLiteral("无"));
  textEdit_notice->setStyleSheet(chat_window::inputStyleSheet());
  chat_window::vbox(noticeContent)->addWidget(textEdit_notice);
  noticeColumn->addWidget(noticeContent, 1);

  QWidget* users = chat_window::widget(rightArea, "users");
  auto* usersColumn = chat_window::vbox(users);
  usersColumn->addWidget(titleRow(users, "users_title", "label_usersTitle", QStringLiteral("群成员"), 5));
  usersContent = new GroupUsersWidget(users);
  usersContent->setObjectName(QStringLiteral("usersContent"));
  usersColumn->addWidget(usersContent, 1);
  column->addWidget(notice);
  column->addWidget(users, 1);
  return rightArea;
}

// The actions are kept as members because the triggered slots tell the choices apart by comparing
// pointers, not texts. A new entry needs its own member and its own test in the slot.
void GroupChatMain::buildMenus() {
  groupMenu_ = new GroupBaseMenu(this);
  viewInfo_ = groupMenu_->addAction(QStringLiteral("查看群资料"));
  messageSettings_ = groupMenu_->addAction(QStringLiteral("群消息设置"));
  createGroup_ = groupMenu_->addAction(QStringLiteral("创建一个万人群"));
  connect(groupMenu_, &QMenu::triggered, this, &GroupChatMain::slot_settingMenu_Triggered);
  sendModeMenu_ = new GroupBaseMenu(this);
  sendKeys_ = chat_window::addSendKeys(sendModeMenu_);
  connect(sendModeMenu_, &QMenu::triggered, this, &GroupChatMain::slot_sendModeMenu_Triggered);
}

void GroupChatMain::connectAll() {
  usersContent->setGroupId(groupId_);  // asks for the members: their names title the messages
  connect(btn_min, &QPushButton::clicked, this, &GroupChatMain::slot_minWidget);
  connect(btn_max, &QPushButton::clicked, this, &GroupChatMain::slot_maxWidget);
  connect(btn_close, &QPushButton::clicked, this, &GroupChatMain::slot_closeWidget);
  connect(btn_chatClose, &QPushButton::clicked, this, &GroupChatMain::slot_closeWidget);
  connect(btn_groupInvite, &QPushButton::clicked, this, &GroupChatMain::slot_showInviteWidget);
  connect(btn_groupSet, &QPushButton::clicked, this, &GroupChatMain::slot_showSettingMenu);
  connect(btn_headPic, &QPushButton::clicked, this, &GroupChatMain::slot_showSettingWidget);
  connect(groupName, &QPushButton::clicked, this, &GroupChatMain::slot_showSettingWidget);
  connect(btn_face, &QPushButton::clicked, this, &GroupChatMain::slot_showFontAndEmoticonsWidget);
  connect(btn_micphone, &QPushButton::clicked, this, &GroupChatMain::slot_showSoundRecordWidget);
  connect(btn_pic, &QPushButton::clicked, this, &GroupChatMain::slot_showOpenPictureDlg);
  connect(btn_screenCapture, &QPushButton::clicked, this, &GroupChatMain::slot_showScreenCaptureWidget);
  connect(btn_record, &QPushButton::clicked, this, &GroupChatMain::slot_showChatLogWidget);
  connect(btn_chatLogClose, &QPushButton::clicked, this, &GroupChatMain::slot_showChatLogWidget);
  connect(btn_send, &QPushButton::clicked, this, &GroupChatMain::slot_sendTextMessage);
  connect(btn_sendMenu, &QPushButton::clicked, this, &GroupChatMain::slot_showSendModeMenu);
  connect(btn_chatLog_first, &QPushButton::clicked, this, &GroupChatMain::slot_firstPage);
  connect(btn_chatLog_prev, &QPushButton::clicked, this, &GroupChatMain::slot_prevPage);
  connect(btn_chatLog_next, &QPushButton::clicked, this, &GroupChatMain::slot_nextPage);
  connect(btn_chatLog_last, &QPushButton::clicked, this, &GroupChatMain::slot_lastPage);
  // The results of sending and the history's answers come only through these signals. Without a
  // chat view the sending slots return early, so no answer is left waiting.
  if (chatView_) {
    connect(chatView_, &GroupChatView::sig_onSendGroupMessage, this, &GroupChatMain::slot_onSendGroupMessage);
    connect(chatView_, &GroupChatView::sig_onSendGroupPicture, this, &GroupChatMain::slot_onSendGroupPicture);
    connect(chatView_, &GroupChatView::sig_onSendGroupAudio, this, &GroupChatMain::slot_onSendGroupAudio);
    connect(chatView_, &GroupChatView::sig_onGetDBMessageCount, this, &GroupChatMain::slot_onGetDBMessageCount);
    connect(chatView_, &GroupChatView::sig_onGetDBMessages, this, &GroupChatMain::slot_onGetDBMessages);
  }
  // The senders from here to the pixmap notifier, apart from the recording bar, are single objects
  // shared by the whole program. Their signals reach every open group window, so the slots must
  // check whether the news concerns this one.
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, &GroupChatMain::slot_skinChanged);
  connect(widget_record, &AudioRecorderWidget::sig_finishedRecord, this, &GroupChatMain::slot_finishedRecord);
  connect(widget_record, &AudioRecorderWidget::sig_canceledRecord, this, &GroupChatMain::slot_canceledRecord);
  connect(fullScreenLabel::instance(), &fullScreenLabel::sigShotPixmapToWindow, this,
          &GroupChatMain::slot_shotPixmapToWindow);
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, [this](const QString& address) {
    // The notifier names a picture by its address, so the avatar is converted to the same form
    // before comparing. A match runs showGroupPicture again, which had kept the default picture
    // while this one was still missing.
    if (!avatar_.isEmpty() && address == CommonFun::pictureAddress(avatar_)) showGroupPicture();
  });
  webView_chatLog->onLoadFinished(this, [this](bool ok) { slot_chatLogUrlFinished(ok); });
  webView_showMsg->onLoadFinished(this, [this](bool ok) { slot_chatMsgUrlFinished(ok); });
}

// --- The title area -----------------------------------------------------------------------------

void GroupChatMain::setGroupInfo(QString name, quint64 number, QString avatar, QString notice) {
  // Stored first, because showGroupPicture and the later pixmapReady handler both read it.
  avatar_ = avatar;
  showGroupPicture();
  // The full name is kept for the tip; the button gets only as much as fits into kNameWidth,
  // ending in an ellipsis.
  groupName_ = name;
  // The button's font comes from its style sheet and is applied when the widget is polished.
  // Measuring before that could use another font and cut the name at the wrong place.
  groupName->ensurePolished();
  groupName->setText(QFontMetrics(groupName->font()).elidedText(name, Qt::ElideRight, kNameWidth));
  // Zero leaves the button's text as it stands; 25 shows as "(25)".
  if (number != 0) groupNum->setText(QStringLiteral("(%1)").arg(number));
  // Set as plain text, so markup in a notice appears as typed characters.
  textEdit_notice->setPlainText(notice);
}

// The group's picture as its settings show it, once it is here; ours until then.
void GroupChatMain::showGroupPicture() {
  if (avatar_.isEmpty()) return;
  const QPixmap picture = CommonFun::downloadPixmap(avatar_, CommonFun::GroupHeadPicture, nullptr);
  // Not here yet: the button keeps what it shows, and the pixmapReady handler in connectAll tries
  // again.
  if (picture.isNull()) return;
  // The default picture is a border image in the style sheet, so it is taken away before the icon
  // is set. The icon then gets the button's full 60 by 60.
  btn_headPic->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
  btn_headPic->setIconSize(btn_headPic->size());
  btn_headPic->setIcon(QIcon(picture));
}

// The tip gets the full name and its place each time, but shows only when the button had to
// shorten the name. The test uses the same font and the same kNameWidth as setGroupInfo; if they
// differed, a shortened name could stay without a tip.
void GroupChatMain::showNameTip() {
  nameTip_->setGroupName(groupName_);
  // Window coordinates built from the layout: with `infos` at 0, 0 in the centre part this is 0 +
  // 88 + 15 = 103 across and 0 + 20 = 20 down, the name's corner but for the one-pixel frame.
  // mapToGlobal then turns it into the screen position that move() is given.
  const QPoint corner(infos->pos().x() + topLeft->width() + 15, infos->pos().y() + 20);
  nameTip_->move(mapToGlobal(corner));
  groupName->ensurePolished();
  if (QFontMetrics(groupName->font()).horizontalAdvance(groupName_) > kNameWidth) nameTip_->show();
}

void GroupChatMain::setSkinData(SkinData skindata) {
  // The selector names mainTop alone, so the colour is not handed on to the buttons and labels
  // inside it.
  mainTop->setStyleSheet(QStringLiteral("QWidget#mainTop{background-color:%1;}").arg(skindata.getBgColorName()));
}

void GroupChatMain::slot_skinChanged(QVariant vskindata) {
  // A variant that holds something other than skin data leaves the present colour.
  if (vskindata.canConvert<SkinData>()) setSkinData(vskindata.value<SkinData>());
}

// Returning true stops the event here. For the send key this matters: otherwise the input would
// also get the key press and put a line break into the text. Events that match none of the three
// cases go on to the base class, which may have filters of its own.
bool GroupChatMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textEdit_chat && chat_window::isSendKey(sendKeys_, event)) {
    slot_sendTextMessage();
    return true;
  }
  if (watched == groupName && event->type() == QEvent::Enter) {
    showNameTip();
    return true;
  }
  if (watched == groupName && event->type() == QEvent::Leave) {
    nameTip_->hide();
    return true;
  }
  return MoveAndZoomWidget::eventFilter(watched, event);
}

void GroupChatMain::slot_minWidget() { showMinimized(); }

void GroupChatMain::slot_maxWidget() { chat_window::toggleMaximised(this, btn_max); }

void GroupChatMain::slot_closeWidget() {
  // The unsent text is dropped, so it is not there if this window is shown again.
  textEdit_chat->clear();
  // Sent before close(), which still works on this object. A receiver that wants the window gone
  // must therefore delete it later, not inside its slot.
  emit sig_closeGroupChatWidget(groupId_);
  close();
}

// --- The group's dialogs ------------------------------------------------------------------------

void GroupChatMain::slot_showSettingWidget() { openSettings(GroupSettingMain::kInformation); }

void GroupChatMain::openSettings(int page) {
  auto* settings = new GroupSettingMain(groupId_);
  settings->setCurrentPage(page);
  settings->show();
}

void GroupChatMain::slot_showSettingMenu() {
  // Opens at the button's top right corner and returns when the menu is closed. The choice is not
  // read from exec(); it arrives through the triggered signal in slot_settingMenu_Triggered.
  groupMenu_->exec(btn_groupSet->mapToGlobal(QPoint(btn_groupSet->width(), 0)));
}

void GroupChatMain::slot_settingMenu_Triggered(QAction* action) {
  if (action == createGroup_) (new GroupCreate())->show();
  if (action == viewInfo_) openSettings(GroupSettingMain::kInformation);
  if (action == messageSettings_) openSettings(GroupSettingMain::kModes);
}

// The invitation text names the number members search the group by; the id until it is known.
void GroupChatMain::slot_showInviteWidget() {
  const quint64 number = CGroups::instance()->getGroupInfo(groupId_).getGroupNumber();
  auto* invite = new GroupInviteFriends();
  invite->setGroupId(groupId_, number != 0 ? number : groupId_);
  invite->show();
}

// --- Composing and sending ----------------------------------------------------------------------

void GroupChatMain::slot_showFontAndEmoticonsWidget() { composer_->showPopup(btn_face->mapToGlobal(QPoint(0, 0))); }

void GroupChatMain::slot_showSendModeMenu() {
  sendModeMenu_->exec(btn_sendMenu->mapToGlobal(QPoint(btn_sendMenu->width(), 0)));
}

void GroupChatMain::slot_sendModeMenu_Triggered(QAction* action) { chat_window::chooseSendKey(sendKeys_, action); }

// Reached from the send button and from the send key in eventFilter. The text is only handed over
// here; slot_onSendGroupMessage later draws it or reports the failure.
void GroupChatMain::slot_sendTextMessage() {
  const QString text = composer_->messageText();
  if (text.isEmpty()) {
    chat_window::refuseEmpty(this);
    return;
  }
  // This test has to come before beginSend: without a chat view no answer would ever come, and the
  // composer would go on waiting for one.
  if (!chatView_) return;
  // Pressed again while the same text waits for its answer: it goes once.
  if (!composer_->beginSend(text)) return;
  SHOW_USER_INFO self;
  RoomCommonDataMgr::instance()->getCurrentUserInfo(self);
  // The bare text goes along with a JSON record made from it and the sender's own details.
  chatView_->sendGroupMessage(text, CommonFun::convertSendTextToJson(composer_->sendRecord(text, self)));
}

void GroupChatMain::slot_showOpenPictureDlg() {
  const QString path = chat_window::askPicture(this);
  // Done before the test below, so the input gets the keyboard back after a cancelled dialog too.
  composer_->focusInput();
  if (path.isEmpty() || !chatView_) return;
  chatView_->sendGroupPicture(path, QString());
}

void GroupChatMain::slot_showScreenCaptureWidget() {
  // The file name is settled before the tool starts. The finished shot does not return from this
  // call; it comes through fullScreenLabel's signal to slot_shotPixmapToWindow.
  chat_window::startScreenshot(this, chat_window::screenshotPath(FilePathMgr::instance()->getUserGrpChatPicPath()),
                               *composer_);
}

void GroupChatMain::slot_shotPixmapToWindow(QWidget* target, QString path) {
  // Every open group window hears of each shot, and `target` says whose it is. Without this test
  // all of them would send the picture to their groups.
  if (target != this || path.isEmpty() || !chatView_) return;
  chatView_->sendGroupPicture(path, QString());
}

void GroupChatMain::slot_showSoundRecordWidget() {
  // A press while a recording is under way or being finished changes nothing, so it cannot restart
  // the bar.
  if (widget_record->recordState() != AudioRecorder::Ready) return;
  widget_record->show();
  // The group's id given here comes back as recorderId in slot_finishedRecord, so it must be set
  // before recording starts.
  widget_record->prepareRecord(groupId_, AudioRecorder::GroupKind);
  widget_record->startRecord();
}

void GroupChatMain::slot_finishedRecord(QString filepath, QString filename, quint64 recorderId, quint64 duration) {
  // A recording prepared for another id is not sent to this group.
  if (recorderId != groupId_ || !chatView_) return;
  // Folder and name arrive separately: "/tmp/voice" and "a.wav" become "/tmp/voice/a.wav".
  chatView_->encodSendGroupAudio(filepath + QLatin1Char('/') + filename, duration, QString());
}

// Nothing to undo: a recording goes to the chat view only from slot_finishedRecord.
void GroupChatMain::slot_canceledRecord(quint64) {}

// --- Own messages back from the chat view -------------------------------------------------------

QString GroupChatMain::memberName(quint64 userId) const {
  return GroupsView::instance()->createGroupUsersView(groupId_)->getGroupUserNickname(userId);
}

QString GroupChatMain::ownName(quint64 ownId) const {
  // The chat view's nickname comes first; the group's member list serves when there is no view.
  return chatView_ ? chatView_->getUserNickName(ownId) : memberName(ownId);
}

// The text goes to the transcript as it was typed: the transcript alone makes markup of it.
void GroupChatMain::slot_onSendGroupMessage(GroupTextMessage_UI message) {
  if (message.result != 0) {
    // Both outcomes must be told to the composer, here and by sendEchoed below, with the text that
    // beginSend was given. Until then it holds back a second sending of the same text.
    composer_->sendFailed(message.text);
    webView_showMsg->appendNotice(QStringLiteral("发送失败"));
    return;
  }
  // Only the header is taken from secondText; the words shown are those of message.text.
  const QString header = chat_content::splitHeader(message.secondText).header;
  webView_showMsg->appendSelfBubbleFontEx(chat_content::displayRecord(
      header, message.text, chat_content::titleLine(ownName(message.senderId), message.time)));
  composer_->sendEchoed(message.text);
}

void GroupChatMain::slot_onSendGroupPicture(GroupPictureMessage_UI message) {
  if (message.result != 0) {
    webView_showMsg->appendNotice(QStringLiteral("发送失败"));
    return;
  }
  webView_showMsg->appendSelfBubble(
      {chat_content::titleLine(ownName(message.senderId), message.time), message.localFile});
}

void GroupChatMain::slot_onSendGroupAudio(GroupAudioMessage_UI message) {
  if (message.result != 0) {
    webView_showMsg->appendNotice(QStringLiteral("发送失败"));
    return;
  }
  // Negative lengths are raised to 0 while the number is still signed. Converted directly, -1
  // would become 18446744073709551615 seconds.
  const quint64 seconds = quint64(qMax<qint64>(0, message.seconds));
  webView_showMsg->appendSelfVoice(
      {chat_content::titleLine(ownName(message.senderId), message.time), QString::number(seconds), message.localFile},
      seconds);
}

// --- Received messages --------------------------------------------------------------------------

void GroupChatMain::recvGroupMessage(RecvGroupMessage_UI msg) {
  // A message for another group is ignored, so a caller may offer the same message to several
  // windows.
  if (msg.groupId != groupId_) return;
  const QString name = memberName(msg.senderId);
  const QString title = chat_content::titleLine(name, msg.time);
  const quint64 seconds = quint64(qMax<qint64>(0, msg.duration));
  // 0 is text, 1 a picture and 2 a voice message; other types are dropped without a notice. For
  // pictures and voice, content is used only when spare equals kGroupFileReady. Otherwise a notice
  // with the sender's title stands in its place, so the reader still sees that something was sent.
  switch (msg.msgType) {
    case 0:
      webView_showMsg->appendOtherBubbleFontEx(
          CommonFun::getChatContentInfo(msg.time, msg.fontHeader, name, msg.content));
      break;
    case 1:
      if (msg.spare == kGroupFileReady)
        webView_showMsg->appendOtherBubble({title, msg.content});
      else
        webView_showMsg->appendNotice(title + QStringLiteral("  图片接收失败"));
      break;
    case 2:
      if (msg.spare == kGroupFileReady)
        webView_showMsg->appendOtherVoice({title, QString::number(seconds), msg.content}, seconds);
      else
        webView_showMsg->appendNotice(title + QStringLiteral("  语音接收失败"));
      break;
    default: break;
  }
}

// --- The right panel and the history ------------------------------------------------------------

void GroupChatMain::slot_showChatLogWidget() {
  // The record button and the history's close cross both come here, so the flag has to be flipped
  // rather than set.
  historyShown_ = !historyShown_;
  stackedWidget_right->setFixedWidth(historyShown_ ? kHistoryPanelWidth : kNormalPanelWidth);
  stackedWidget_right->setCurrentIndex(historyShown_ ? 1 : 0);
  // The same size whatever state the window is in.
  if (isMaximized()) {
    // Left maximised first, because the fixed size below is meant for a normal window.
    // toggleMaximised is not involved here, so the button's picture has to be changed by hand.
    showNormal();
    chat_window::setMaxButtonPictures(btn_max, false);
  }
  // A size the user dragged is replaced too: 791 by 508 with the history, 600 by 508 without.
  resize(historyShown_ ? kHistorySize : kNormalSize);
  // Runs on each opening, not on closing, so the panel starts afresh every time it is shown.
  if (historyShown_) history_->open();
}

void GroupChatMain::slot_onGetDBMessageCount(int count, quint64 groupId) {
  // The answer to the panel's count request; a count for another group would give the wrong number
  // of pages.
  if (groupId == groupId_) history_->counted(count);
}

void GroupChatMain::slot_firstPage() { history_->first(); }
void GroupChatMain::slot_prevPage() { history_->previous(); }
void GroupChatMain::slot_nextPage() { history_->next(); }
void GroupChatMain::slot_lastPage() { history_->last(); }

void GroupChatMain::slot_onGetDBMessages(QList<GroupMessageInfo> page) {
  // A page that comes after the user turned on is not the one shown.
  if (!history_->answered()) return;
  for (const GroupMessageInfo& row : page) showHistoryRow(row);
}

// Stored group texts carry no font: every row shows whole, in the default font, as a member's.
void GroupChatMain::showHistoryRow(const GroupMessageInfo& row) {
  // Only text rows are shown, so a page may display fewer rows than it holds.
  if (row.type != 0) return;
  const QString title =
      QLatin1Char(' ') + row.userName + QLatin1Char(' ') + row.thenTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  // Own rows take this path as well, so in the history they stand on the same side as everyone
  // else's.
  webView_chatLog->appendOtherBubbleFontEx(chat_content::displayRecord(QString(), row.content, title));
}

// The two load handlers pass on failure as well as success; each transcript decides for itself
// what to do with it.
void GroupChatMain::slot_chatLogUrlFinished(bool isFinished) { webView_chatLog->pageLoaded(isFinished); }

void GroupChatMain::slot_chatMsgUrlFinished(bool isFinished) { webView_showMsg->pageLoaded(isFinished); }
