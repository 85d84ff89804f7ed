// The history panel's paging, shared by the chat windows: ten stored messages a page, page 1 the
// oldest, opening on the newest. It decides which page to ask for and which answer to show: the
// answer of the latest request only, so a page that comes late after the user turned on never
// lands in the page shown. UI thread.
#pragma once

#include <QString>

#include "fronvel/fronvel_export.h"

class FRONVEL_EXPORT HistoryPager {
 public:
  static constexpr int kPageSize = 10;

  // The number of stored messages arrived: the page count follows, the current page becomes the
  // newest. Returns the page to ask for, 0 for none.
  int counted(int count);
  // The paging buttons: each returns the page to ask for, 0 when it changes nothing.
  int first();
  int previous();
  int next();
  int last();
  // A page's answer came: true when it answers the latest request (answers come in the order
  // asked), so it is to be shown.
  bool answered();

  int currentPage() const { return current_; }
  int pageCount() const { return count_; }
  // "页/共%1页".
  QString totalText() const;

 private:
  int turnTo(int page);

  int current_ = 0;
  int count_ = 0;
  int outstanding_ = 0;
};
