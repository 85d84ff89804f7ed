/*
 * Keeps the red packets announced to one channel, shows one of them and takes it through grabbing,
 * opening and the lucky list. A notice becomes a record owned by packets_; selecting its row hands
 * the pointer to park_, and it comes back through a signal of middle_ to slot_showPacket, which
 * sets shown_. From then on each step is started by the answer to the one before, and an answer
 * whose packet id is not that of shown_ is dropped. Records are never removed while the panel
 * lives, so shown_ cannot dangle.
 */
#include "red_packet_panel.h"

#include "dorvant/records/room_converted_records.h"
#include "empty_note.h"
#include "poolrix/room_common_data_mgr.h"
#include "stagery/rp_park_view.h"
#include "stagery/show_mid_content_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kOpenedFromRoom = 1;  // the source the service counts a share opened in a room under
constexpr int kLuckyPage = 50;
const QString kSent = QStringLiteral("红包已发出");
// The packets' list and the lucky list show two rows each, then they scroll.
constexpr int kListRows = 2;

// Asked anew at each use, so the panel keeps no copy of the user that could go out of date.
SHOW_USER_INFO me() {
  SHOW_USER_INFO user;
  RoomCommonDataMgr::instance()->getCurrentUserInfo(user);
  return user;
}

QLabel* plainLabel(QWidget* parent, const char* name, const char* style) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  // A QLabel guesses the format by default and would render a name or wish holding tags as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(QLatin1String(style));
  return label;
}

// Height in pixels for a number of text rows: the font's height plus 4 for each row, and the frame
// at top and bottom. With a font 16 high and a frame of 1, two rows give 2 * 20 + 2 = 42.
int rowsHigh(const QListWidget* list, int rows) {
  return rows * (list->fontMetrics().height() + 4) + 2 * list->frameWidth();
}

// Two decimals whatever the amount: 3.5 becomes "3.50 元".
QString money(double amount) { return QString::number(amount, 'f', 2) + QStringLiteral(" 元"); }

}  // namespace

// The middle view and the park are borrowed: they are used without a null check and must outlive
// the panel's use of them.
RedPacketPanel::RedPacketPanel(quint64 channelId, ShowMidContentView* middle, RPParkView* park, QWidget* parent)
    : QWidget(parent), channel_(channelId), middle_(middle), park_(park) {
  setObjectName(QStringLiteral("redPacketPanel"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      QStringLiteral("#redPacketPanel{background:#fff4ec;border:1px solid #f1c8b0;border-radius:4px;}"
                     "#btn_grabRedPacket{background:#d9432f;color:#ffe9a8;font-weight:bold;border:none;"
                     "border-radius:14px;padding:4px 18px;}"
                     "#btn_grabRedPacket:disabled{background:#e9a99f;}"
                     "QListWidget{background:#ffffff;border:1px solid #f1d9cc;}"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("list_redPackets"));
  list_->setFixedHeight(rowsHigh(list_, kListRows));
  sender_ = plainLabel(this, "lbl_redPacketSender", "color:#7a4a2a;");
  wish_ = plainLabel(this, "lbl_redPacketWish", "color:#b8321f;font-size:15px;font-weight:bold;");
  grab_ = new QPushButton(QStringLiteral("抢红包"), this);
  grab_->setObjectName(QStringLiteral("btn_grabRedPacket"));
  // There is nothing to grab until slot_showPacket has set a packet.
  grab_->setEnabled(false);
  result_ = plainLabel(this, "lbl_redPacketResult", "color:#7a4a2a;");
  lucky_ = new QListWidget(this);
  lucky_->setObjectName(QStringLiteral("list_luckyList"));
  lucky_->setFixedHeight(rowsHigh(lucky_, kListRows));
  showWhenEmpty(list_, QStringLiteral("房间里暂无红包"));
  // The packet shown: who sent it and his wish, the button beside them.
  auto* words = new QVBoxLayout;
  words->setSpacing(0);
  words->addWidget(sender_);
  words->addWidget(wish_);
  auto* packet = new QHBoxLayout;
  packet->addLayout(words, 1);
  packet->addWidget(grab_, 0, Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(2);
  layout->addWidget(list_);
  layout->addLayout(packet);
  layout->addWidget(result_);
  layout->addWidget(lucky_);
  layout->addStretch(1);

  connect(middle_, &ShowMidContentView::sig_ShowRedPacketFromPark, this, &RedPacketPanel::slot_showPacket);
  connect(middle_, &ShowMidContentView::sig_SendRedPackNotify, this, &RedPacketPanel::addPacket);
  connect(middle_, &ShowMidContentView::sig_GrabRedPackResponse, this, &RedPacketPanel::grabbed);
  connect(middle_, &ShowMidContentView::sig_OpenRedPackResponse, this, &RedPacketPanel::opened);
  connect(middle_, &ShowMidContentView::sig_GetRPLuckyListResponse, this, &RedPacketPanel::showLuckyList);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows run against the order of packets_: with three packets, row 0 is index 2 and row 2 is
    // index 0. A row of -1, which means no current row, would give an index past the end, hence
    // the test on the row as well.
    const int index = static_cast<int>(packets_.size()) - 1 - row;  // newest first
    if (row >= 0 && index >= 0) park_->slot_ShowRedPacket(packets_.at(static_cast<size_t>(index)).get());
  });
  connect(grab_, &QPushButton::clicked, this, &RedPacketPanel::grab);
}

RedPacketPanel::~RedPacketPanel() = default;

void RedPacketPanel::addPacket(const QVariant& notice) {
  // The notice comes as a QVariant, so one holding another type is ignored instead of being read
  // as an empty packet.
  if (!notice.canConvert<SendRedPackNotify>()) return;
  const SendRedPackNotify sent = notice.value<SendRedPackNotify>();
  if (sent.group_id != channel_) return;
  // Allocated on its own so that its address stays the same when the vector grows; shown_ and the
  // pointers travelling through the hub depend on that.
  auto packet = std::make_unique<RedPacketInfo>();
  packet->packId = sent.red_pack.pack_id;
  packet->senderId = sent.red_pack.user_id;
  packet->senderName = sent.red_pack.nickname;
  packet->wishing = sent.red_pack.wishing;
  // Stored before the list changes, because selecting the row looks the packet up by the size of
  // packets_. With two packets kept and a third coming in, row 0 has to find index 2; stored
  // later, it would find index 1, the packet before.
  packets_.push_back(std::move(packet));
  list_->insertItem(0, packets_.back()->senderName + QStringLiteral("：") + packets_.back()->wishing);
  list_->setCurrentRow(0);  // shows it, through the park
}

// The only place that sets shown_, and it resets everything that belonged to the packet before:
// the button, the result and the lucky list. The pointer is compared by address first and read
// only once it is known to be one of packets_.
void RedPacketPanel::slot_showPacket(RedPacketInfo* packet) {
  // Only packets of this panel: another's pointer may be gone.
  const bool ours = std::any_of(packets_.begin(), packets_.end(), [&](const auto& p) { return p.get() == packet; });
  // Delivering the packet already on show changes nothing, so its disabled button, result and
  // lucky list stay.
  if (!ours || packet == shown_) return;
  shown_ = packet;
  sender_->setText(packet->senderName + QStringLiteral(" 的红包"));
  wish_->setText(packet->wishing);
  // No note is kept of packets already grabbed: returning to one after another was shown enables
  // the button again, and the service's answer decides.
  grab_->setEnabled(true);
  // The user's own packet, come as the room tells it, keeps the word that it went.
  const bool sent = sentAwaited_ && packet->senderId == me().userId;
  // The flag covers one change of packet; left set, it would put the sent message on a later
  // packet of the user's as well.
  sentAwaited_ = false;
  result_->setText(sent ? kSent : QString());
  lucky_->clear();
}

// First step of the chain. The button goes off before the request leaves, so a second click cannot
// ask again for the same packet; only showing another packet turns it back on.
void RedPacketPanel::grab() {
  if (!shown_) return;
  grab_->setEnabled(false);
  GrabRedPackInfo info;
  info.user_id = me().userId;
  info.pack_id = shown_->packId;
  middle_->slot_grabRedPacketInfo(info);
}

// Second step: a grab that succeeded is followed at once by opening the same packet. The user may
// have selected another packet while the request was under way, so the ids are compared before
// anything is shown or sent.
void RedPacketPanel::grabbed(const QVariant& answer) {
  if (!shown_ || !answer.canConvert<GrabRedPackResponse>()) return;
  const GrabRedPackResponse grab = answer.value<GrabRedPackResponse>();
  if (grab.pack_id != shown_->packId) return;
  // A refusal ends the chain here: the packet is not opened and no lucky list is asked for.
  if (grab.code != 0) {
    result_->setText(QStringLiteral("手慢了，红包已被抢完"));
    return;
  }
  const SHOW_USER_INFO user = me();
  OpenRedPackInfo open;
  open.user_id = user.userId;
  open.user_vy = user.vyNum;
  open.pack_id = shown_->packId;
  open.source = kOpenedFromRoom;
  middle_->slot_openRedPacketInfo(open);
}

// Last request of the chain. The lucky list is asked for whether or not the opening succeeded, so
// the user sees who got what in both cases.
void RedPacketPanel::opened(const QVariant& answer) {
  if (!shown_ || !answer.canConvert<OpenRedPackResponse>()) return;
  const OpenRedPackResponse open = answer.value<OpenRedPackResponse>();
  if (open.pack_id != shown_->packId) return;
  result_->setText(open.code == 0 ? QStringLiteral("你抢到了 ") + money(open.money)
                                  : QStringLiteral("手慢了，红包已被抢完"));
  GetRPLuckyListInfo lucky;
  lucky.user_id = me().userId;
  lucky.pack_id = shown_->packId;
  // One page from the start; entries beyond the first 50 are not requested.
  lucky.from_position = 0;
  lucky.count = kLuckyPage;
  middle_->slot_getRPLuckyListInfo(lucky);
}

void RedPacketPanel::showLuckyList(const QVariant& answer) {
  if (!shown_ || !answer.canConvert<GetRPLuckyListResponse>()) return;
  const GetRPLuckyListResponse list = answer.value<GetRPLuckyListResponse>();
  if (list.pack_id != shown_->packId) return;
  // The answer replaces the rows, so receiving it twice does not double them.
  lucky_->clear();
  for (const FortuneInfoItem& fortune : list.pack_fortunes)
    lucky_->addItem(fortune.nickname + QLatin1Char(' ') + money(fortune.money) +
                    (fortune.best_flag ? QStringLiteral(" 手气最佳") : QString()));
}

// Success both shows the message and sets the flag, because the room's own notice of the packet
// then reaches slot_showPacket, which would otherwise blank the result. A refusal clears the flag
// and shows the code.
void RedPacketPanel::showSendResult(int code) {
  sentAwaited_ = code == 0;
  result_->setText(code == 0 ? kSent : QStringLiteral("红包没有发出（%1）").arg(code));
}
