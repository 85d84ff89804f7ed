// The group tab's page while the user belongs to no group: "您还没有加入任何群，您可以：" and two
// links, one to find a group to join and one to create a group, each with its icon; both the
// icon and the text of a link say the same (sig_searchGroup, sig_createGroup). UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QWidget>

class FRONVEL_EXPORT GroupListEmptyWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GroupListEmptyWidget(QWidget* parent = nullptr);

 signals:
  void sig_createGroup();
  void sig_searchGroup();

 public slots:
  void slot_btn_createGrp_clicked();
  void slot_btn_searchGrp_clicked();
};
