// The look every menu of the login window and the main panel shares: a white rounded pop-up
// with a light grey border, wide item padding and a light blue highlight. Separate from the
// common widgets' menu of the same name: its submenu arrows are this library's pictures.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QMenu>

namespace fronvel {

class FRONVEL_EXPORT VyBaseMenu : public QMenu {
  Q_OBJECT
 public:
  explicit VyBaseMenu(QWidget* parent = nullptr);
};

}  // namespace fronvel
