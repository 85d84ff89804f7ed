/*
 * Joins the pager's decisions to the widgets and the window's requests, clearing the transcript
 * before a page is asked for so that the answer fills an empty one.
 */
#include "fronvel/chat/history_panel.h"

#include "fronvel/chat/chat_transcript.h"

#include <QLabel>
#include <QSpinBox>

HistoryPanel::HistoryPanel(const chat_window::HistoryPage& parts, Requests requests)
    : parts_(parts), requests_(std::move(requests)) {}

void HistoryPanel::open() {
  parts_.transcript->loadChatPage();
  // Set before asking, so a count delivered within the call itself is still accepted.
  countAsked_ = true;
  requests_.count();
}

void HistoryPanel::counted(int count) {
  if (!countAsked_) return;
  countAsked_ = false;
  const int page = pager_.counted(count);
  show();
  // The transcript was cleared when the panel opened.
  if (page > 0) requests_.page(page, HistoryPager::kPageSize);
}

void HistoryPanel::first() { turnTo(pager_.first()); }
void HistoryPanel::previous() { turnTo(pager_.previous()); }
void HistoryPanel::next() { turnTo(pager_.next()); }
void HistoryPanel::last() { turnTo(pager_.last()); }

void HistoryPanel::show() {
  parts_.total->setText(pager_.totalText());
  parts_.spinBox->setValue(pager_.currentPage());
}

void HistoryPanel::turnTo(int page) {
  // Zero means the button changes nothing, so the page already shown is kept rather than cleared.
  if (page == 0) return;
  show();
  parts_.transcript->loadChatPage();
  requests_.page(page, HistoryPager::kPageSize);
}
