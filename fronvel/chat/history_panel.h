// The history page of a chat window at work: opening it clears its transcript and asks for the
// count of stored messages, the count it asked for shows the newest page, the paging buttons
// turn pages within the count, and only the page asked last is shown. The window says how to
// ask its chat view (which may have none: then nothing is asked). UI thread.
#pragma once

#include <functional>

#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/history_pager.h"

class HistoryPanel {
 public:
  struct Requests {
    std::function<void()> count;
    std::function<void(int page, int size)> page;
  };

  HistoryPanel(const chat_window::HistoryPage& parts, Requests requests);

  // The panel opened: its transcript reloads empty and the count is asked.
  void open();
  // A count of this conversation arrived. Every chat view hears every count: only the one the
  // panel asked for turns its pages, so a count asked elsewhere never moves the page shown.
  void counted(int count);
  void first();
  void previous();
  void next();
  void last();
  // A page arrived: true when it is to be shown.
  bool answered() { return pager_.answered(); }

  const HistoryPager& pager() const { return pager_; }

 private:
  void show();
  void turnTo(int page);

  const chat_window::HistoryPage parts_;
  const Requests requests_;
  HistoryPager pager_;
  bool countAsked_ = false;
};
