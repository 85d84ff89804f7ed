// A frameless, translucent pop-up menu with the white rounded look; outside its rounded
// border the desktop shows through. UI thread.
#pragma once

#include <QMenu>
#include <QPixmap>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyBaseMenu : public QMenu {
  Q_OBJECT

 public:
  explicit VyBaseMenu(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QPixmap _DrawNinePatch(QSize size, const QPixmap& source);
};
