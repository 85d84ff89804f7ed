#include "room_window_mgr.h"

#include "poolrix/shared_view_sig_sender.h"
#include "vy_room_window.h"

RoomWindowMgr::RoomWindowMgr(QObject* parent) : QObject(parent) {
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel, this, &RoomWindowMgr::open);
}

RoomWindowMgr::~RoomWindowMgr() { delete window_.data(); }

VyRoomWindow* RoomWindowMgr::window() const { return window_.data(); }

void RoomWindowMgr::open(quint64 channelId) {
  if (channelId == 0) return;
  if (window_ && window_->channelId() == channelId) {
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
    return;
  }
  if (window_) window_->close();
  window_ = new VyRoomWindow(channelId);
  connect(window_, &VyRoomWindow::sig_entered, this, &RoomWindowMgr::sig_roomEntered);
  connect(window_, &VyRoomWindow::sig_left, this, &RoomWindowMgr::sig_roomLeft);
  connect(window_, &VyRoomWindow::sig_refused, this, &RoomWindowMgr::sig_roomRefused);
  window_->show();
  window_->enter();
}
