/*
 * Connects the window's widgets with a composer, which handles the input, and a chat view, which
 * does the sending and the database reads. A typed text goes from composer to view, and its bubble
 * is drawn when the view signals it back, not at the key press; pictures and sounds take the same
 * way round. Received messages enter through recvFriendMsg. History runs as request and answer:
 * history_ asks through callbacks, and the view's signals bring back the count and the rows. The
 * form must be built before anything else touches its widgets.
 */
#include "fronvel/chat/buddy_chat_main.h"

#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/audio_recorder_widget.h"
#include "fronvel/chat/buddy_chat_base_menu.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_transcript.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/pages/friend_records.h"
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/pixmap_notifier.h"
#include "gearbin/user_settings_ini.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/head_widgets.h"
#include "kitvel/rich_text_edit_ex.h"
#include "paneva/chat_view.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The right panel's two widths in pixels. Outside the maximised state, switching between them
// changes the window's width by the difference, 266, and leaves the transcript's alone.
constexpr int kNormalPanelWidth = 138;
constexpr int kHistoryPanelWidth = 404;

}  // namespace

BuddyChatMain::BuddyChatMain(quint64 friendId, QWidget* parent)
    : MoveAndZoomWidget(parent), friendId_(friendId), chatView_(new ChatView(friendId, nullptr)) {
  // First, because the steps below use the widgets it creates.
  buildForm();
  // Replaces the placeholder name and signature that buildForm leaves in the title area.
  fillTitleArea();
  buildMenus();
  // Needs the input from buildForm, and must exist before the user can press a button whose slot
  // calls it.
  composer_ = new ChatComposer(textEdit_chat, this);
  composer_->addFontBar(btn_font, widget_font);
  connectAll();
  // Lets eventFilter see a key before the input does, so that a send key does not end up as a line
  // break.
  textEdit_chat->installEventFilter(this);
  // Without a current skin the blue from buildForm stays.
  if (SkinView::instance()->hasCurrentSkin()) setSkinData(SkinView::instance()->getCurrentSkin());
  webView_showMsg->widget()->setContextMenuPolicy(Qt::NoContextMenu);
  webView_chatLog->widget()->setContextMenuPolicy(Qt::NoContextMenu);
  // Both pages start loading after connectAll has registered for the end of loading, so that
  // report cannot be missed.
  webView_showMsg->loadChatPage();
  webView_chatLog->loadChatPage();
}

// A page still loading reports its end from its own destructor, after this one: by then the
// window is a bare QWidget, so it hears no more.
BuddyChatMain::~BuddyChatMain() {
  disconnect(webView_showMsg->widget(), nullptr, this, nullptr);
  disconnect(webView_chatLog->widget(), nullptr, this, nullptr);
  // The window owns the view. The callbacks given to history_ reach it through this pointer, so
  // they must not run from here on.
  delete chatView_;
}

void BuddyChatMain::buildForm() {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("BuddyChatMain"));
  resize(590, 508);
  setMinimumSize(590, 508);
  setWindowTitle(QStringLiteral("好友"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(0);
  skinWidget = chat_window::widget(this, "skinWidget");
  // The selector names the widget; a bare declaration would pass the picture on to the child
  // widgets as well.
  skinWidget->setStyleSheet(
      QStringLiteral("QWidget#skinWidget{border-image:url(:/chatWindow/Resources/chatWindow/bg_chat.png);}"));
  outer->addWidget(skinWidget);
  auto* skin = chat_window::vbox(skinWidget);

  // Title area: head, name and signature, title buttons.
  mainTop = chat_window::widget(skinWidget, "mainTop");
  mainTop->setFixedHeight(85);
  // setSkinData styles mainTop, so this cannot move above its creation.
  SkinData blue;  // until a skin is chosen
  blue.setBgColorName(QStringLiteral("#3a8ee6"));
  setSkinData(blue);
  auto* top = new QHBoxLayout(mainTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  QWidget* topLeft = chat_window::widget(mainTop, "topLeft");
  topLeft->setFixedWidth(66);
  btn_headPic = new QHeadEllipseBtn(topLeft);
  btn_headPic->setObjectName(QStringLiteral("btn_headPic"));
  btn_headPic->setGeometry(6, 2, 60, 60);
  btn_headPic->setFlat(true);
  btn_headPic->setHeadPixmap(QPixmap(QStringLiteral(":/chatWindow/Resources/chatWindow/chat_pic_head.png")));
  QWidget* topCenter = chat_window::widget(mainTop, "topCenter");
  auto* names = new QVBoxLayout(topCenter);
  names->setContentsMargins(15, 12, 5, 8);
  btn_buddyName = new QPushButton(topCenter);
  btn_buddyName->setObjectName(QStringLiteral("btn_buddyName"));
  btn_buddyName->setCursor(Qt::PointingHandCursor);
  btn_buddyName->setStyleSheet(
      QStringLiteral("QPushButton{border:0px solid;font:75 18pt \"宋体\";color:#ffffff;text-align:left;}"
                     "QPushButton:hover{text-decoration:underline;}"));
  lbl_buddyNickname = new QLabel(topCenter);
  lbl_buddyNickname->setObjectName(QStringLiteral("lbl_buddyNickname"));
  lbl_buddyNickname->setTextFormat(Qt::PlainText);
  lbl_buddyNickname->setStyleSheet(QStringLiteral("color:#ffffff;"));
  names->addWidget(btn_buddyName, 0, Qt::AlignLeft);
  names->addWidget(lbl_buddyNickname);
  names->addStretch();
  QWidget* topRight = chat_window::widget(mainTop, "topRight");
  const chat_window::TitleButtons title = chat_window::titleButtons(topRight);
  btn_min = title.min;
  btn_max = title.max;
  btn_close = title.close;
  // Here Ctrl+S presses the close button; it saves nothing.
  btn_close->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  top->addWidget(topLeft);
  top->addWidget(topCenter, 1);
  top->addWidget(topRight, 0, Qt::AlignTop);
  skin->addWidget(mainTop);
  skin->addWidget(chat_window::line(skinWidget, "line_h", Qt::Horizontal));

  auto* body = new QHBoxLayout();
  body->setSpacing(0);
  skin->addLayout(body, 1);

  // Left: transcript, recording bar, input area.
  const chat_window::LeftArea left = chat_window::leftArea(skinWidget, 451);
  leftArea = left.area;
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
  body->addWidget(leftArea, 1);
  body->addWidget(chat_window::line(skinWidget, "line_v", Qt::Vertical));

  // Right: the decorative page and the history page.
  stackedWidget_right = new QStackedWidget(skinWidget);
  stackedWidget_right->setObjectName(QStringLiteral("stackedWidget_right"));
  // A starting value: setRightPanelWidth fixes it anew at each switch.
  stackedWidget_right->setFixedWidth(kNormalPanelWidth);
  QWidget* pageNormal = chat_window::widget(stackedWidget_right, "page_normal");
  auto* normal = chat_window::vbox(pageNormal);
  QWidget* rightArea = chat_window::widget(pageNormal, "rightArea");
  auto* decoration = chat_window::vbox(rightArea);
  QWidget* notice = chat_window::widget(rightArea, "notice");
  notice->setFixedHeight(240);
  notice->setStyleSheet(
      QStringLiteral("QWidget#notice{border-image:url(:/chatWindow/Resources/chatWindow/show_girl.png);}"));
  QWidget* users = chat_window::widget(rightArea, "users");
  users->setFixedHeight(138);
  users->setStyleSheet(
      QStringLiteral("QWidget#users{border-image:url(:/chatWindow/Resources/chatWindow/show_girl_half.png);}"));
  decoration->addWidget(notice);
  decoration->addStretch();
  decoration->addWidget(users);
  normal->addWidget(rightArea);
  QWidget* pageLog = chat_window::widget(stackedWidget_right, "page_chatlog");
  const chat_window::HistoryPage history = chat_window::historyPage(pageLog);
  btn_chatLogClose = history.close;
  webView_chatLog = history.transcript;
  btn_chatLog_first = history.first;
  btn_chatLog_prev = history.previous;
  btn_chatLog_next = history.next;
  btn_chatLog_last = history.last;
  // The panel knows nothing of the view: it gets two functions to ask with. The answers arrive at
  // slot_onGetDBMessageCount and slot_onGetDBMessages, which pass them on.
  history_ = std::make_unique<HistoryPanel>(
      history, HistoryPanel::Requests{[this] { chatView_->getDBMessageCount(); },
                                      [this](int page, int size) { chatView_->getDBMessages(page, size); }});
  // The order sets the indexes slot_showChatLogWidget relies on: 0 for the decorative page, 1 for
  // the history.
  stackedWidget_right->addWidget(pageNormal);
  stackedWidget_right->addWidget(pageLog);
  stackedWidget_right->setCurrentIndex(0);
  body->addWidget(stackedWidget_right);

  // Placeholders, still visible afterwards if the friend's data cannot be read.
  btn_buddyName->setText(QStringLiteral("好友"));
  lbl_buddyNickname->setText(QStringLiteral("（玲珑筛子安红豆，入骨相思知不知）"));
}

// Fills sendKeys_, which eventFilter reads for each event of the input and
// slot_sendModeMenu_Triggered changes.
void BuddyChatMain::buildMenus() {
  sendModeMenu_ = new BuddyChatBaseMenu(this);
  sendKeys_ = chat_window::addSendKeys(sendModeMenu_);
  connect(sendModeMenu_, &QMenu::triggered, this, &BuddyChatMain::slot_sendModeMenu_Triggered);
}

// Call it once: a second call would double the connections, and each slot would then run twice per
// signal.
void BuddyChatMain::connectAll() {
  connect(btn_min, &QPushButton::clicked, this, &BuddyChatMain::slot_minWidget);
  connect(btn_max, &QPushButton::clicked, this, &BuddyChatMain::slot_maxWidget);
  connect(btn_close, &QPushButton::clicked, this, &BuddyChatMain::slot_closeWidget);
  connect(btn_chatClose, &QPushButton::clicked, this, &BuddyChatMain::slot_closeWidget);
  connect(btn_face, &QPushButton::clicked, this, &BuddyChatMain::slot_showFontAndEmoticonsWidget);
  connect(btn_micphone, &QPushButton::clicked, this, &BuddyChatMain::slot_showSoundRecordWidget);
  connect(btn_pic, &QPushButton::clicked, this, &BuddyChatMain::slot_showOpenPictureDlg);
  connect(btn_screenCapture, &QPushButton::clicked, this, &BuddyChatMain::slot_showScreenCaptureWidget);
  connect(btn_record, &QPushButton::clicked, this, &BuddyChatMain::slot_showChatLogWidget);
  // The history's close button shares the toggle with the tool row's button, so either one closes
  // it.
  connect(btn_chatLogClose, &QPushButton::clicked, this, &BuddyChatMain::slot_showChatLogWidget);
  connect(btn_send, &QPushButton::clicked, this, &BuddyChatMain::slot_sendTextMessage);
  connect(btn_sendMenu, &QPushButton::clicked, this, &BuddyChatMain::slot_showSendModeMenu);
  connect(btn_chatLog_first, &QPushButton::clicked, this, &BuddyChatMain::slot_firstPage);
  connect(btn_chatLog_prev, &QPushButton::clicked, this, &BuddyChatMain::slot_prevPage);
  connect(btn_chatLog_next, &QPushButton::clicked, this, &BuddyChatMain::slot_nextPage);
  connect(btn_chatLog_last, &QPushButton::clicked, this, &BuddyChatMain::slot_lastPage);
  // This sender outlives single windows. With the window as receiver, Qt drops the connection when
  // the window goes.
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, &BuddyChatMain::slot_skinChanged);
  connect(widget_record, &AudioRecorderWidget::sig_finishedRecord, this, &BuddyChatMain::slot_finishedRecord);
  connect(widget_record, &AudioRecorderWidget::sig_canceledRecord, this, &BuddyChatMain::slot_canceledRecord);
  connect(chatView_, &ChatView::sig_sendTextMsg, this, &BuddyChatMain::slot_onSendTextMsg);
  connect(chatView_, &ChatView::sig_sendPictureMsg, this, &BuddyChatMain::slot_onSendPictureMsg);
  connect(chatView_, &ChatView::sig_sendSoundMsg, this, &BuddyChatMain::slot_onSendSoundMsg);
  connect(chatView_, &ChatView::sig_sendMsgFailed, this, &BuddyChatMain::slot_onSendMsgFailed);
  connect(chatView_, &ChatView::sig_onGetDBMessageCount, this, &BuddyChatMain::slot_onGetDBMessageCount);
  connect(chatView_, &ChatView::sig_onGetDBMessages, this, &BuddyChatMain::slot_onGetDBMessages);
  // The screenshot signal is shared by all chat windows; the slot picks out its own by the target.
  connect(fullScreenLabel::instance(), &fullScreenLabel::sigShotPixmapToWindow, this,
          &BuddyChatMain::slot_shotPixmapToWindow);
  webView_chatLog->onLoadFinished(this, [this](bool ok) { slot_chatLogUrlFinished(ok); });
  webView_showMsg->onLoadFinished(this, [this](bool ok) { slot_chatMsgUrlFinished(ok); });
  connect(chatView_, &ChatView::sig_friendChanged, this, &BuddyChatMain::fillTitleArea);
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, [this](const QString& address) {
    // The notifier reports pictures of anyone, so the address is compared. An empty headAddress_
    // means no picture is awaited and must not match an empty report.
    if (!headAddress_.isEmpty() && address == headAddress_) setHeadPicture(headAddress_, headState_);
  });
}

// The remark wins over the nickname: with remark "Boss" and nickname "Tom" the window shows
// "Boss".
QString BuddyChatMain::displayName(const Vy_FriendBaseInfoData& info) const {
  return info.remark.isEmpty() ? info.nickName : info.remark;
}

// At the opening and at each change of the friend, as the friend page shows him: the name (also
// the window's title), the signature and the head, grey when he is not online.
void BuddyChatMain::fillTitleArea() {
  Vy_FriendBaseInfoData info;
  // With no data the title area keeps what it shows.
  if (!chatView_->getFriendBaseInfo(info)) return;
  const QString name = displayName(info);
  btn_buddyName->setText(name);
  setWindowTitle(name);
  lbl_buddyNickname->setText(info.sign.isEmpty() ? QStringLiteral("（玲珑筛子安红豆，入骨相思知不知）") : info.sign);
  setHeadPicture(info.avatar, info.onlineState);
}

// A picture not at hand yet arrives later (PixmapNotifier); until then the default head stands
// in, greyed the same way.
void BuddyChatMain::setHeadPicture(const QString& address, int onlineState) {
  // Remembered with the state so that a late picture can be drawn without asking for the friend
  // again. That later call passes headAddress_ itself, which makes this an assignment to itself
  // and changes nothing.
  headAddress_ = address;
  headState_ = onlineState;
  QPixmap head = CommonFun::downloadPixmap(address, CommonFun::HeadPicture, nullptr);
  if (head.isNull()) head = QPixmap(QStringLiteral(":/chatWindow/Resources/chatWindow/chat_pic_head.png"));
  if (!friend_rows::shownOnline(onlineState)) CommonFun::setImageGray(head);
  btn_headPic->setHeadPixmap(head);
}

void BuddyChatMain::recvFriendMsg(const Vy_RecvMsgData& msg) {
  if (msg.fromUserId != friendId_) return;
  Vy_FriendBaseInfoData info;
  // The bubble's title needs the friend's name, so without his data nothing is appended.
  if (!chatView_->getFriendBaseInfo(info)) return;
  const QString name = displayName(info);
  // Type 0 is drawn as text with its font, 1 as a picture, 2 as a voice message. Other types leave
  // no trace in the transcript.
  switch (msg.msgType) {
    case 0:
      webView_showMsg->appendOtherBubbleFontEx(CommonFun::getChatContentInfo(msg.time, msg.content, name, QString()));
      break;
    case 1: webView_showMsg->appendOtherBubble({CommonFun::getFriendChatTittle(msg.time, name), msg.content}); break;
    case 2:
      // A negative duration from the peer becomes 0 before the cast; -1 as quint64 would be
      // 18446744073709551615.
      webView_showMsg->appendOtherVoice(
          {CommonFun::getFriendChatTittle(msg.time, name), QString::number(msg.duration), msg.content},
          quint64(qMax(0, msg.duration)));
      break;
    default: break;
  }
}

void BuddyChatMain::autoReply() {
  if (!UserSettingsIni::getIsUseAutoReply()) return;
  const QStringList replies = UserSettingsIni::getAutoReplyList();
  // Checked before the turn is taken, so an empty list does not use up the friend's one reply. It
  // also gives nextAutoReply a count above zero.
  if (replies.isEmpty()) return;
  BuddyChatMainMgr* manager = BuddyChatMainMgr::instance();
  // Once per friend until the user's state changes: two away clients would answer each other for
  // ever otherwise. What the user is typing stays in the input.
  if (!manager->takeAutoReplyTurn(friendId_)) return;
  const QString reply = replies.at(manager->nextAutoReply(replies.size()));
  SHOW_USER_INFO self;
  RoomCommonDataMgr::instance()->getCurrentUserInfo(self);
  // Goes straight to the view, without beginSend or slot_userWrote: those two are for what the
  // user sends by hand.
  chatView_->sendText(QString(), CommonFun::convertSendTextToJson(composer_->sendRecord(reply, self)));
}

// Colours the title area and nothing else. Each call replaces the whole sheet of mainTop, so other
// rules set there would be lost.
void BuddyChatMain::setSkinData(SkinData skindata) {
  mainTop->setStyleSheet(QStringLiteral("QWidget#mainTop{background-color:%1;}").arg(skindata.getBgColorName()));
}

void BuddyChatMain::slot_skinChanged(QVariant vskindata) {
  // The skin travels as a QVariant; a value of another type is ignored and the colour stays.
  if (vskindata.canConvert<SkinData>()) setSkinData(vskindata.value<SkinData>());
}

bool BuddyChatMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textEdit_chat && chat_window::isSendKey(sendKeys_, event)) {
    slot_sendTextMessage();
    // Swallows the key press; passed on, it would reach the input as well.
    return true;
  }
  return MoveAndZoomWidget::eventFilter(watched, event);
}

void BuddyChatMain::slot_minWidget() { showMinimized(); }

void BuddyChatMain::slot_maxWidget() { chat_window::toggleMaximised(this, btn_max); }

// The window does not close itself: it emits its friend's id and leaves the rest to the receiver.
void BuddyChatMain::slot_closeWidget() { emit sigClose(friendId_); }

void BuddyChatMain::slot_showFontAndEmoticonsWidget() { composer_->showPopup(btn_face->mapToGlobal(QPoint(0, 0))); }

void BuddyChatMain::slot_showSoundRecordWidget() {
  // The state is that of the shared recorder, so a recording running in another window also makes
  // this button do nothing.
  if (widget_record->recordState() != AudioRecorder::Ready) return;
  widget_record->show();
  // The order is fixed: prepareRecord sets the owner and file that startRecord then uses. The id
  // given here comes back in slot_finishedRecord.
  widget_record->prepareRecord(friendId_, AudioRecorder::FriendKind);
  widget_record->startRecord();
}

void BuddyChatMain::slot_finishedRecord(QString filepath, QString filename, quint64 recorderId, quint64 duration) {
  if (recorderId != friendId_) return;
  // The cast loses nothing, since the bar has already limited the duration to the recorder's
  // maximum.
  chatView_->sendSound(QString(), filepath + QLatin1Char('/') + filename, int(duration));
}

// The bar has deleted the file and hides itself, so the window has nothing to undo.
void BuddyChatMain::slot_canceledRecord(quint64) {}

void BuddyChatMain::slot_showOpenPictureDlg() {
  const QString path = chat_window::askPicture(this);
  // Before the test, so the keyboard returns to the input even when no picture was chosen.
  composer_->focusInput();
  if (path.isEmpty()) return;
  chatView_->sendPicture(QString(), path);
}

void BuddyChatMain::slot_showScreenCaptureWidget() {
  // The file path is settled before the capture starts. The picture itself is sent later, when
  // slot_shotPixmapToWindow is called with this window as target.
  chat_window::startScreenshot(this, chat_window::screenshotPath(FilePathMgr::instance()->getUserChatPicPath()),
                               *composer_);
}

void BuddyChatMain::slot_shotPixmapToWindow(QWidget* target, QString path) {
  // Without the target test, all open chat windows would send the same screenshot.
  if (target != this || path.isEmpty()) return;
  chatView_->sendPicture(QString(), path);
}

// Reached from the send button and from eventFilter. The text counts as pending from beginSend
// until slot_onSendTextMsg or slot_onSendMsgFailed reports it back to the composer.
void BuddyChatMain::slot_sendTextMessage() {
  const QString text = composer_->messageText();
  // Tested before beginSend, so an empty input never becomes a pending text.
  if (text.isEmpty()) {
    chat_window::refuseEmpty(this);
    return;
  }
  // Pressed again while the same text waits for its answer: it goes once.
  if (!composer_->beginSend(text)) return;
  SHOW_USER_INFO self;
  RoomCommonDataMgr::instance()->getCurrentUserInfo(self);
  chatView_->sendText(QString(), CommonFun::convertSendTextToJson(composer_->sendRecord(text, self)));
  // Tells the manager that the user wrote in person; autoReply leaves this call out.
  BuddyChatMainMgr::instance()->slot_userWrote(friendId_);
}

void BuddyChatMain::slot_onSendTextMsg(ChatContentInfo info) {
  webView_showMsg->appendSelfBubbleFontEx(info);
  // The composer gets the echoed text itself, so it can tell which sending has been answered.
  composer_->sendEchoed(info.content);
}

void BuddyChatMain::slot_onSendPictureMsg(ChatPicInfo pic) { webView_showMsg->appendSelfBubble(pic); }

void BuddyChatMain::slot_onSendSoundMsg(ChatVoiceInfo voice) {
  // The duration comes as text; if it is not a number, toULongLong gives 0.
  webView_showMsg->appendSelfVoice(voice, voice.duration.toULongLong());
}

void BuddyChatMain::slot_onSendMsgFailed(Vy_ChatResult, Vy_SendMsgRequest request) {
  // Pictures and sounds never went through beginSend, so the composer hears of type 0 alone. The
  // request holds header and text together; the composer was given the bare text, so the header is
  // split off first.
  if (request.msgType == 0) composer_->sendFailed(chat_content::splitHeader(request.content).text);
  webView_showMsg->appendNotice(QStringLiteral("发送失败"));
}

void BuddyChatMain::slot_showSendModeMenu() {
  // Opens at the button's upper right corner, in screen coordinates. exec returns when the menu
  // closes; the choice itself arrives through the triggered signal.
  sendModeMenu_->exec(btn_sendMenu->mapToGlobal(QPoint(btn_sendMenu->width(), 0)));
}

void BuddyChatMain::slot_sendModeMenu_Triggered(QAction* action) { chat_window::chooseSendKey(sendKeys_, action); }

void BuddyChatMain::slot_showChatLogWidget() {
  if (!historyShown_) {
    // The page is switched and widened before open(), so the rows arrive in a panel of its final
    // width. Hiding does not inform history_, and the next showing calls open() again.
    stackedWidget_right->setCurrentIndex(1);
    setRightPanelWidth(kHistoryPanelWidth);
    historyShown_ = true;
    history_->open();
  } else {
    stackedWidget_right->setCurrentIndex(0);
    setRightPanelWidth(kNormalPanelWidth);
    historyShown_ = false;
  }
}

// Gives the panel its new width without squeezing the conversation, as long as the window is free
// to grow.
void BuddyChatMain::setRightPanelWidth(int width) {
  // A maximised window cannot grow, so the left area yields: at 1920 pixels with the history open
  // it gets 1516.
  if (isMaximized()) {
    stackedWidget_right->setFixedWidth(width);
    leftArea->resize(this->width() - width, height());
    return;
  }
  // Read before the panel changes, since the layout may then give leftArea another width.
  const int left = leftArea->width();
  stackedWidget_right->setFixedWidth(width);
  // The minimum goes first: on narrowing, the old and larger one would stop the resize. With a
  // left area of 451, opening the history gives 451 + 404 + 2 = 857, and closing it 451 + 138 + 2
  // = 591.
  setMinimumWidth(leftArea->minimumWidth() + width + 2);
  resize(left + width + 2, height());
}

void BuddyChatMain::slot_onGetDBMessageCount(int count, quint64 friendId) {
  // The count decides the paging, so one for another friend must not reach the panel.
  if (friendId == friendId_) history_->counted(count);
}

// These four just forward; where the first and last page end is the panel's business.
void BuddyChatMain::slot_firstPage() { history_->first(); }
void BuddyChatMain::slot_prevPage() { history_->previous(); }
void BuddyChatMain::slot_nextPage() { history_->next(); }
void BuddyChatMain::slot_lastPage() { history_->last(); }

void BuddyChatMain::slot_onGetDBMessages(QList<MessageInfo> page) {
  // A page that comes after the user turned on is not the one shown.
  if (!history_->answered()) return;
  for (const MessageInfo& row : page) showHistoryRow(row);
}

void BuddyChatMain::showHistoryRow(const MessageInfo& row) {
  // Rows other than text are left out, so a page can show fewer entries than were requested.
  if (row.type != 0) return;
  // A stored row holds its header and text in one string. They are taken apart here and put
  // together again under a title made of name and time.
  const chat_content::Split split = chat_content::splitHeader(row.content);
  const QString title = QLatin1Char(' ') + row.friendName + QLatin1Char(' ') +
                        row.thenTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  const ChatContentInfo info = chat_content::displayRecord(split.header, split.text, title);
  // True marks a message the user sent, which goes to his own side of the transcript.
  if (row.sendOrRecv)
    webView_chatLog->appendSelfBubbleFontEx(info);
  else
    webView_chatLog->appendOtherBubbleFontEx(info);
}

// The two pages load independently, so each transcript is told of its own result, including a
// failed load as false.
void BuddyChatMain::slot_chatLogUrlFinished(bool isFinished) { webView_chatLog->pageLoaded(isFinished); }

void BuddyChatMain::slot_chatMsgUrlFinished(bool isFinished) { webView_showMsg->pageLoaded(isFinished); }
