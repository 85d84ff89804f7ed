/*
 * Turns requests to open a channel into at most one tracked room window. With no window open the
 * channel is entered directly; with another room open it goes through a check first, and checking_
 * remembers which answer is awaited. The window's own signals are passed on as the manager's.
 */
#include "room_window_mgr.h"

#include "dorvant/thread_check.h"
#include "glimra/prompt_widget.h"
#include "poolrix/shared_view_sig_sender.h"
#include "vy_room_window.h"

RoomWindowMgr::RoomWindowMgr(QObject* parent) : QObject(parent) {
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel, this, &RoomWindowMgr::open);
  connect(&rooms_, &Stagery::sig_channelChecked, this, &RoomWindowMgr::slot_channelChecked);
}

// The window has no parent that would delete it. The QPointer is null if it has already gone, and
// deleting null does nothing.
RoomWindowMgr::~RoomWindowMgr() { delete window_.data(); }

VyRoomWindow* RoomWindowMgr::window() const { return window_.data(); }

void RoomWindowMgr::open(quint64 channelId) {
  if (channelId == 0) return;
  rooms_.headForRoom();
  if (window_ && window_->channelId() == channelId) {
    // Asking for the room already open withdraws a pending check, whose answer would otherwise
    // take the user out of it.
    checking_ = 0;
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
    return;
  }
  if (!window_) {
    openWindow(channelId);
    return;
  }
  // The last channel asked for wins; an earlier check's answer is dropped.
  checking_ = channelId;
  rooms_.checkChannel(channelId);
}

void RoomWindowMgr::slot_channelChecked(quint64 channelId, const QString& refusal) {
  VY_ASSERT_THREAD(thread());
  // 0 means that no check is pending, so an answer for channel 0 must not match it.
  if (channelId == 0 || channelId != checking_) return;
  checking_ = 0;
  if (!refusal.isEmpty()) {
    PromptWidget::showPrompt(refusal, window_.data())->setObjectName(QStringLiteral("roomRefusal"));
    emit sig_roomRefused(channelId, refusal);
    return;
  }
  if (window_) window_->close();
  openWindow(channelId);
}

void RoomWindowMgr::openWindow(quint64 channelId) {
  window_ = new VyRoomWindow(channelId);
  connect(window_, &VyRoomWindow::sig_entered, this, &RoomWindowMgr::sig_roomEntered);
  connect(window_, &VyRoomWindow::sig_left, this, &RoomWindowMgr::sig_roomLeft);
  connect(window_, &VyRoomWindow::sig_refused, this, &RoomWindowMgr::sig_roomRefused);
  window_->show();
  window_->enter();
}
