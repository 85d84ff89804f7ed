/*
 * Builds the column's widgets and wires them to the chat views, the signed-in user's agents and
 * the shared signal hub. Chat lines flow from the views straight into the two panes. A member's
 * menu runs through MemberActions, which signals back when a card or a whisper is wanted. A card
 * is shown in two steps: at once from the room's record, then again when the fuller card arrives,
 * with cardAsked_ deciding whether that answer is still wanted.
 */
#include "room_side_column.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "member_actions.h"
#include "member_card.h"
#include "poolrix/shared_view_sig_sender.h"
#include "rank_lists_window.h"
#include "room_chat_input.h"
#include "room_chat_pane.h"
#include "room_list_model.h"
#include "room_list_tabs.h"
#include "room_people.h"
#include "stagery/live_notice_me_view.h"
#include "stagery/my_info_view.h"
#include "stagery/private_chat_display_view.h"
#include "stagery/public_chat_display_view.h"
#include "stagery/user_info_view.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Adding the body to the layout makes the new box its parent, so the splitter handles caption and
// body as one piece. All spare height goes to the body.
QWidget* captioned(const QString& caption, QWidget* body, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* title = new QLabel(caption, box);
  title->setStyleSheet(
      QStringLiteral("color:#2b3a55;font-weight:bold;font-size:12px;padding:4px 8px;background:#e4e9f2;"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title);
  layout->addWidget(body, 1);
  return box;
}

// The card a room member is shown with: his card, and his role in this room.
SHOW_USER_INFO withRoomRole(SHOW_USER_INFO card) {
  SHOW_USER_INFO inRoom;
  // The level in the room replaces the one on the card. When he is no longer in the audience the
  // card's own level stays.
  if (roomRecordOf(card.userId, inRoom)) card.manageLevel = inRoom.manageLevel;
  return card;
}

}  // namespace

// The input and the member actions take tabs_->audience(), so tabs_ has to be built before them.
// Members are built in the order the header declares them, not in the order written here: keep
// tabs_ ahead of both there.
RoomSideColumn::RoomSideColumn(QWidget* parent)
    : QWidget(parent),
      tabs_(new RoomListTabs(this)),
      public_(new RoomChatPane(RoomChatPane::kPublicLineLimit, this)),
      private_(new RoomChatPane(RoomChatPane::kPrivateLineLimit, this)),
      input_(new RoomChatInput(tabs_->audience(), this)),
      actions_(new MemberActions(tabs_->audience(), this)),
      users_(new UserInfoView(this)),
      myInfo_(new MyInfoView(this)),
      liveNotice_(new LiveNoticeMeView(this)),
      card_(new MemberCard(this)) {
  setObjectName(QStringLiteral("roomSideColumn"));
  public_->setObjectName(QStringLiteral("pane_public"));
  private_->setObjectName(QStringLiteral("pane_private"));
  split_ = new QSplitter(Qt::Vertical, this);
  split_->setChildrenCollapsible(false);
  split_->setHandleWidth(1);
  split_->addWidget(tabs_);
  split_->addWidget(captioned(QStringLiteral("公聊"), public_, split_));
  split_->addWidget(captioned(QStringLiteral("私聊"), private_, split_));
  // Each chat pane shows five lines at least: a whisper is read whole.
  public_->setMinimumHeight(public_->heightForLines(5));
  private_->setMinimumHeight(private_->heightForLines(5));
  // The lists' tabs hold a red packet whole with its button; the rest goes to the chat.
  split_->setSizes({kTabsHeight, 150, 130});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(split_, 1);
  layout->addWidget(input_);
  menu_ = makeMenu();

  connectPanes();
  connect(tabs_, &RoomListTabs::sig_memberMenu, this, &RoomSideColumn::showMemberMenu);
  connect(actions_, &MemberActions::sig_cardWanted, this, &RoomSideColumn::showCard);
  connect(actions_, &MemberActions::sig_whisperTo, this, [this](quint64 userId) {
    VY_ASSERT_THREAD(thread());
    // The partner is announced before the input turns private, so the input does not switch over
    // while still naming the previous partner.
    emit SharedViewSigSender::instance()->showSendPrivateMsg(userId);
    input_->setPrivate(true);
  });
  connect(users_, &UserInfoView::sig_onGetUserVcard, this, [this](const SHOW_USER_INFO& user) {
    VY_ASSERT_THREAD(thread());
    // An answer may come after another card was opened. Ask for A, then for B: cardAsked_ is B, so
    // A's late card is dropped instead of replacing B's.
    if (user.userId == cardAsked_ && card_->userId() == user.userId) card_->showUser(withRoomRole(user));
  });
  connect(myInfo_, &MyInfoView::sig_onGetSelfVcard, this, [this](const SHOW_USER_INFO& me) {
    VY_ASSERT_THREAD(thread());
    if (me.userId == cardAsked_ && card_->userId() == me.userId) card_->showUser(withRoomRole(me));
  });
  connect(users_, &UserInfoView::sig_headPixmap, card_, &MemberCard::showHead);
}

RoomSideColumn::~RoomSideColumn() = default;

// The scroll area takes ownership of the page, which from then on is deleted with the tabs.
void RoomSideColumn::addTab(QWidget* page, const QString& title) {
  // A page taller than the lists scrolls rather than pushing the chat panes down.
  auto* scroll = new QScrollArea(tabs_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(page);
  tabs_->addTab(scroll, title);
}

void RoomSideColumn::connectPanes() {
  PublicChatDisPlayView* room = PublicChatDisPlayView::instance();
  connect(room, &PublicChatDisPlayView::sig_showPublicChatHtml, public_, &RoomChatPane::appendLine);
  connect(room, &PublicChatDisPlayView::sig_showPublicChatSendFlowerHtml, public_, &RoomChatPane::appendLine);
  connect(room, &PublicChatDisPlayView::sig_setPublicChatUI, public_, &RoomChatPane::appendLine);
  PrivateChatDisplayView* whispers = PrivateChatDisplayView::instance();
  // The signal is overloaded, so the two-string form is picked by name. Its second string is not
  // used by the pane; private_ as the context ends the connection with the pane.
  connect(whispers, qOverload<QString, QString>(&PrivateChatDisplayView::sig_recvPrivateMsg), private_,
          [this](const QString& html, const QString&) { private_->appendLine(html); });
  connect(whispers, &PrivateChatDisplayView::sig_showPrivateChatHtml, private_, &RoomChatPane::appendLine);
  // The public view reads the room and the user anew for each room entered.
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_enterChannelSucced, this, [this] {
    VY_ASSERT_THREAD(thread());
    PublicChatDisPlayView::instance()->initData();
  });
}

QMenu* RoomSideColumn::makeMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu_room"));
  menu->addAction(QStringLiteral("我的资料"), this, [this] {
    VY_ASSERT_THREAD(thread());
    showCard(ownRoomRecord().userId);
  });
  menu->addAction(QStringLiteral("排行榜"), this, [this] {
    VY_ASSERT_THREAD(thread());
    // Made at the first request and kept; later requests refresh the same window. It shares the
    // contributions tab's model, so both show the same rows.
    if (ranks_ == nullptr) ranks_ = new RankListsWindow(tabs_->model(RoomListTabs::Contributions), this);
    ranks_->refresh(this);
  });
  QAction* notices = menu->addAction(QStringLiteral("开播提醒"));
  notices->setObjectName(QStringLiteral("act_liveNotice"));
  notices->setCheckable(true);
  // The entry's state is read anew each time the menu opens, since the anchor may have changed. It
  // is disabled with no anchor known and when the user is the anchor himself.
  connect(menu, &QMenu::aboutToShow, this, [notices] {
    const quint64 anchor = roomAnchorId();
    QList<qint64> followed;
    VyClient::instance()->getRoomAgent()->getNoticeAnchorList(followed);
    notices->setEnabled(anchor != 0 && anchor != ownRoomRecord().userId);
    notices->setChecked(followed.contains(static_cast<qint64>(anchor)));
  });
  // Listens to triggered and not to toggled: the setChecked above also emits toggled, and merely
  // opening the menu would then send a request.
  connect(notices, &QAction::triggered, this, [this](bool on) {
    VY_ASSERT_THREAD(thread());
    liveNotice_->setLiveNoticeMe(on ? 1 : 0);
  });
  return menu;
}

void RoomSideColumn::showMemberMenu(quint64 userId, QPoint at) {
  VY_ASSERT_THREAD(thread());
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menu_member"));
  actions_->fill(menu, userId);
  // exec returns once the menu is closed, so a menu on the stack lives long enough.
  menu.exec(at);
}

void RoomSideColumn::showCard(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  SHOW_USER_INFO known;
  if (!roomRecordOf(userId, known)) known = ownRoomRecord().userId == userId ? ownRoomRecord() : SHOW_USER_INFO();
  // Set even on a blank record: the late card is accepted only when the shown card already bears
  // the same user id.
  known.userId = userId;
  // Noted before the request goes out, so that an answer is measured against this card and not the
  // previous one.
  cardAsked_ = userId;
  card_->showUser(known);
  card_->open(this);
  if (userId == ownRoomRecord().userId)
    users_->getCurUserInfo();
  else
    users_->getUserInfo(userId);
}
