// The supporting-team list's item side (see list_item_side.h): one item per supporter with a
// line, made and changed on the window's thread as the view decides on its thread.
#pragma once

#include "list_item_side.h"
#include "stagery/support_team_list_view.h"

#include <QList>

class SupporterItems : public ListItemSide {
  Q_OBJECT
 public:
  SupporterItems(SupportTeamListView* view, std::shared_ptr<ItemSideLink> link, QObject* window);

  // Lines for a new list (the old ones forgotten); then the view's sig_updateSupportTeam.
  void rebuild(const QList<supportteam>& supporters);
  // The supporter's line set up again; then the view's sig_supportTeamChanged.
  void change(const supportteam& supporter);
  // A line for a new supporter; the view's sig_AddLine with it.
  void add(const supportteam& supporter);
  // The supporter's line forgotten, then the view's sig_DelLine with it.
  void remove(quint64 userId);
  // A new nickname on the supporter's line; then the view's sig_supportTeamChanged.
  void rename(quint64 userId, const QString& nickname);
  void clear() { forgetAll(); }

  // The items by user, handed to the window.
  QMap<quint64, QStandardItem*> handOutAll();

 private:
  static void setUp(QStandardItem* item, const supportteam& supporter);

  SupportTeamListView* const view_;
};
