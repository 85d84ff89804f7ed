/*
 * Turns message counts and button presses into page numbers, and weighs requests against answers
 * to find the current one.
 */
#include "fronvel/chat/history_pager.h"

int HistoryPager::counted(int count) {
  // Rounds up: 21 messages give (21 + 9) / 10 = 3 pages.
  count_ = count > 0 ? (count + kPageSize - 1) / kPageSize : 0;
  current_ = count_;
  if (current_ == 0) return 0;
  ++outstanding_;
  return current_;
}

int HistoryPager::first() { return current_ > 1 ? turnTo(1) : 0; }
int HistoryPager::previous() { return current_ > 1 ? turnTo(current_ - 1) : 0; }
int HistoryPager::next() { return current_ < count_ ? turnTo(current_ + 1) : 0; }
int HistoryPager::last() { return current_ < count_ ? turnTo(count_) : 0; }

bool HistoryPager::answered() {
  if (outstanding_ == 0) return false;
  // After two quick turns the first answer leaves 1 and is refused; the second leaves 0 and is
  // shown.
  return --outstanding_ == 0;
}

QString HistoryPager::totalText() const { return QStringLiteral("页/共%1页").arg(count_); }

int HistoryPager::turnTo(int page) {
  current_ = page;
  ++outstanding_;
  return page;
}
