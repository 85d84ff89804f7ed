// The group chat window's pop-up menus (the group menu, the send-key choice): the chat windows'
// menu look. UI thread.
#pragma once

#include "fronvel/chat/buddy_chat_base_menu.h"
#include "fronvel/fronvel_export.h"

class FRONVEL_EXPORT GroupBaseMenu : public BuddyChatBaseMenu {
  Q_OBJECT

 public:
  using BuddyChatBaseMenu::BuddyChatBaseMenu;
};
