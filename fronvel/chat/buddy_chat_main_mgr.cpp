/*
 * Keeps one hash from friend id to window: open() fills it, and each window's sigClose leads back
 * to slot_close(), which drops the entry. The automatic replies use answered_ and replyCounter_,
 * which belong to no window, so closing a single window leaves them as they are.
 */
#include "fronvel/chat/buddy_chat_main_mgr.h"

#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/chat_window_parts.h"

BuddyChatMainMgr* BuddyChatMainMgr::instance() {
  static BuddyChatMainMgr* manager = new BuddyChatMainMgr();  // lives until the process ends
  return manager;
}

BuddyChatMain* BuddyChatMainMgr::open(quint64 friendId, bool show) {
  BuddyChatMain* window = windows_.value(friendId);
  if (!window) {
    window = new BuddyChatMain(friendId, nullptr);
    connect(window, &BuddyChatMain::sigClose, this, &BuddyChatMainMgr::slot_close);
    windows_.insert(friendId, window);
  }
  chat_window::present(window, show);
  return window;
}

bool BuddyChatMainMgr::hasWidget(quint64 friendId) const { return windows_.contains(friendId); }

bool BuddyChatMainMgr::isWidgetVisible(quint64 friendId) const {
  const BuddyChatMain* window = windows_.value(friendId);
  return window && window->isVisible();
}

bool BuddyChatMainMgr::takeAutoReplyTurn(quint64 friendId) {
  if (answered_.contains(friendId)) return false;
  answered_.insert(friendId);
  return true;
}

int BuddyChatMainMgr::nextAutoReply(int count) {
  if (count <= 0) return -1;
  // Wrapped before use, so a list that has become shorter still gets a valid index: counter 5 with
  // count 3 returns 2.
  replyCounter_ %= count;
  return replyCounter_++;
}

void BuddyChatMainMgr::slot_close(quint64 friendId) {
  // The entry goes first, so open() can make a new window at once; deletion waits because this
  // window may still be emitting sigClose.
  BuddyChatMain* window = windows_.take(friendId);
  if (window) window->deleteLater();
}

void BuddyChatMainMgr::closeAll() {
  const QList<BuddyChatMain*> windows = windows_.values();
  windows_.clear();
  qDeleteAll(windows);
  answered_.clear();
  replyCounter_ = 0;
}

void BuddyChatMainMgr::slot_ownStateChanged() { answered_.clear(); }

void BuddyChatMainMgr::slot_userWrote(quint64 friendId) { answered_.remove(friendId); }
