// The chat-group tab page the main panel's body places among its pages: it holds the group
// page (GroupListWidget) and passes init on to it, once. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QWidget>

class GroupListWidget;

class FRONVEL_EXPORT MainGroupWidget : public QWidget {
  Q_OBJECT
 public:
  explicit MainGroupWidget(QWidget* parent = nullptr);

  // Builds the group page's list and asks for the groups; later calls do nothing.
  void init();
  GroupListWidget* groupList() const { return groups_; }

 private:
  GroupListWidget* groups_;
};
