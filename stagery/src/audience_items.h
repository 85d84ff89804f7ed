// The audience list's item side (see list_item_side.h): the items by sort key and by user id,
// made, re-keyed and taken out on the window's thread as the view files members on its thread.
// Once frozen (the view's clearList) it ignores what the view still posts.
#pragma once

#include "list_item_side.h"
#include "stagery/audiences_view.h"

#include <QList>
#include <QMap>
#include <QString>

class QStandardItem;

class AudienceItems : public ListItemSide {
  Q_OBJECT
 public:
  using Member = AudiencesView::Member;

  AudienceItems(AudiencesView* view, std::shared_ptr<ItemSideLink> link, QObject* window);

  // Items for a page's new members; then the view's sig_updateAudience.
  void filePage(const QList<Member>& members);
  // An item for one arrival; then the view's sig_audienceEnter with it.
  void fileArrival(const Member& member);
  // The member's item under its new key and record; then the view's sig_updateAudience.
  void refile(const Member& member);
  // The member's item out of both maps; then the view's sig_audienceLeave with it.
  void takeOut(quint64 userId);
  // Forgets every item (freeing those the window never had) and ignores everything after.
  void freeze();

  // The items by sort key, handed to the window.
  QMap<QString, QStandardItem*> handOutByKey();

  static QStandardItem* newItem(const QString& key, const SHOW_USER_INFO& record);

 private:
  // Makes and files the member's item unless it is listed; the item, or null. Under mutex_.
  QStandardItem* add(const Member& member);

  AudiencesView* const view_;
  QMap<QString, QStandardItem*> byKey_;  // under mutex_, beside the ledger
  bool frozen_ = false;
};
