/*
 * Builds the room's chat input and routes each written line to the whole room or to one whisper
 * partner. send() takes the composer's text and, by the state of the "私聊" box, passes it to
 * sendPublic or sendPrivate, which attach the composer's record and empty the editor once the line
 * is handed on. The partner is not stored here: PrivateChatDisplayView holds it, and the label
 * only mirrors it. Lines that cannot go are reported through the signals of SharedViewSigSender.
 */
#include "room_chat_input.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "fronvel/chat/chat_composer.h"
#include "gearbin/chat_content.h"
#include "gearbin/common_fun.h"
#include "kitvel/rich_text_edit_ex.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_people.h"
#include "stagery/audiences_view.h"
#include "stagery/chat_input_view.h"
#include "stagery/private_chat_display_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The size of a room line that names none (the panes' default).
constexpr int kRoomTextPoints = 12;

QPushButton* toolButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  // The object name is also what the style sheet selects by: the send button gets its own colours
  // through "btn_roomSend".
  button->setObjectName(QLatin1String(name));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// The audience view is borrowed and read without a null check at each public line; the
// ChatInputView is made here and owned as a child.
RoomChatInput::RoomChatInput(AudiencesView* audience, QWidget* parent)
    : QWidget(parent), audience_(audience), input_(new ChatInputView(this)) {
  setObjectName(QStringLiteral("roomChatInput"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral(
      "#roomChatInput{background:#f4f6fa;border-top:1px solid #d5dbe5;}"
      "QPushButton{color:#2b3a55;background:#ffffff;border:1px solid #c9d2e0;border-radius:3px;padding:2px 8px;}"
      "QPushButton#btn_roomSend{color:#ffffff;background:#2e6db4;border-color:#2e6db4;padding:3px 14px;}"
      "QCheckBox,QLabel{color:#51607a;font-size:12px;}"));
  editor_ = new RichTextEditEx(this);
  editor_->setObjectName(QStringLiteral("textEdit_roomChat"));
  editor_->setFixedHeight(58);
  editor_->setStyleSheet(QStringLiteral("QTextEdit{background:#ffffff;border:1px solid #c9d2e0;}"));
  composer_ = new ChatComposer(editor_, this);
  // Room lines are written at the room's own size, 12 points, where the chat windows start at 15:
  // the panes show them as their other lines (and the popup, when made, shows that size).
  composer_->slot_fontSizeChanged(QString::number(kRoomTextPoints));
  auto* face = toolButton(QStringLiteral("表情"), "btn_roomFace", this);
  auto* flower = toolButton(QStringLiteral("送花"), "btn_roomFlower", this);
  private_ = new QCheckBox(QStringLiteral("私聊"), this);
  private_->setObjectName(QStringLiteral("chk_roomPrivate"));
  partner_ = new QLabel(this);
  partner_->setObjectName(QStringLiteral("lbl_roomPartner"));
  partner_->setTextFormat(Qt::PlainText);
  auto* send = toolButton(QStringLiteral("发送"), "btn_roomSend", this);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(6);
  tools->addWidget(face);
  tools->addWidget(flower);
  tools->addWidget(private_);
  // The label takes all the spare width, which keeps the send button at the right edge whatever
  // the partner's name.
  tools->addWidget(partner_, 1);
  tools->addWidget(send);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 8);
  layout->setSpacing(6);
  layout->addLayout(tools);
  layout->addWidget(editor_);

  connect(face, &QPushButton::clicked, this, [this, face] {
    VY_ASSERT_THREAD(thread());
    // The popup wants a place on the screen, so the button's top left corner is mapped out of its
    // own coordinates.
    composer_->showPopup(face->mapToGlobal(QPoint(0, 0)));
  });
  connect(flower, &QPushButton::clicked, this, [this] {
    VY_ASSERT_THREAD(thread());
    input_->sendFlower(1);
  });
  connect(send, &QPushButton::clicked, this, &RoomChatInput::send);
  connect(editor_, &RichTextEditEx::EnterClick, this, &RoomChatInput::send);
  PrivateChatDisplayView* whispers = PrivateChatDisplayView::instance();
  connect(whispers, &PrivateChatDisplayView::sig_setCurPrivateChatUser, this, &RoomChatInput::showPartner);
  // The name comes with the signal and goes straight into the label, without the lookup
  // showPartner makes; the flag is not used.
  connect(whispers, &PrivateChatDisplayView::sig_showPrivateNickName, this, [this](bool, const QString& name) {
    VY_ASSERT_THREAD(thread());
    partner_->setText(name);
  });
  // A signal sent before these connections is lost, so a partner chosen earlier is read once here.
  showPartner(whispers->getCurPirvateChatUser());
}

bool RoomChatInput::isPrivate() const { return private_->isChecked(); }

// Only ticks the box; the partner stays whoever PrivateChatDisplayView holds, possibly nobody.
void RoomChatInput::setPrivate(bool whisper) { private_->setChecked(whisper); }

void RoomChatInput::showPartner(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  // A partner the audience does not hold yet (one who whispered first) is named by his number, as
  // his line is: the label must never keep naming the partner before him.
  SHOW_USER_INFO partner;
  // Zero means no partner, here as in sendPrivate, and leaves the label blank.
  if (userId == 0)
    partner_->clear();
  else
    partner_->setText(roomRecordOf(userId, partner) ? partner.nickName : QString::number(userId));
}

void RoomChatInput::send() {
  VY_ASSERT_THREAD(thread());
  const QString text = composer_->messageText();
  // Stops before either route is chosen, so a user who is kept quiet and typed nothing gets only
  // the notice about the empty text.
  if (text.isEmpty()) {
    emit SharedViewSigSender::instance()->sig_noInputText();
    return;
  }
  if (isPrivate())
    sendPrivate(text);
  else
    sendPublic(text);
}

// Not a mere query: when it returns true it has already sent out the notice, so it is called once
// for each attempt. The limit, the user's record and the anchor are read at every call, so a
// change of any of them counts from the next line on.
bool RoomChatInput::keptQuiet() {
  const int limit = audience_->getChannelLimitType();
  if (mayType(limit, ownRoomRecord(), roomAnchorId())) return false;
  emit SharedViewSigSender::instance()->sig_channelLimitInput(limit);
  return true;
}

void RoomChatInput::sendPublic(const QString& text) {
  // Refused before the editor is touched, so what the user wrote is still there to send later.
  if (keptQuiet()) return;
  const SHOW_USER_INFO me = ownRoomRecord();
  // The composer joins the text with its font and sender, convertSendTextToJson makes one string
  // of that, and splitHeader parts it again because the room's message carries text and header in
  // separate fields.
  const chat_content::Split message =
      chat_content::splitHeader(CommonFun::convertSendTextToJson(composer_->sendRecord(text, me)));
  // Read at the moment of sending instead of being kept from the construction, so the line goes to
  // the channel current now.
  CHANNEL_INFO channel;
  VyClient::instance()->getRoomAgent()->getCurrentChannelInfo(channel);
  // The show form sends the header second; its answer brings the line into the pane.
  emit VyClient::instance()->getRoomChatAgent()->sendShowPublicMessage(
      Vy_SendShowGroupMessage{me.userId, channel.channelId, message.text, message.header});
  // Emptied as soon as the line is handed over, without waiting for the answer.
  editor_->clear();
}

void RoomChatInput::sendPrivate(const QString& text) {
  // Asked of the view that holds the partner, not taken from the label, which may show a bare
  // number or a name.
  const quint64 partner = PrivateChatDisplayView::instance()->getCurPirvateChatUser();
  if (partner == 0) {
    // The pane's prompt asks for a partner.
    emit SharedViewSigSender::instance()->showSendPrivateMsg(0);
    // The text stays in the editor, so the user can pick a partner and send it again.
    return;
  }
  // The string goes whole, header included, unlike the public form, which is split. The channel's
  // write limit is not consulted on this route; it governs only lines to the room.
  input_->sendShowPrivateChatMsg(partner,
                                 CommonFun::convertSendTextToJson(composer_->sendRecord(text, ownRoomRecord())));
  editor_->clear();
}
