// The chat windows' pop-up menus (the send-key choice, the group menu): the panel's menu look
// with the chat windows' submenu arrows. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/panel/vy_base_menu.h"

class FRONVEL_EXPORT BuddyChatBaseMenu : public fronvel::VyBaseMenu {
  Q_OBJECT

 public:
  explicit BuddyChatBaseMenu(QWidget* parent = nullptr);
};
