/*
 * Registers the message records and their lists under the type names that the history signals use.
 */
#include "chat_history_types.h"

#include "idb_handler.h"

void registerChatHistoryTypes() {
  qRegisterMetaType<MessageInfo>("MessageInfo");
  qRegisterMetaType<GroupMessageInfo>("GroupMessageInfo");
  qRegisterMetaType<QList<MessageInfo>>("QList<MessageInfo>");
  qRegisterMetaType<QList<GroupMessageInfo>>("QList<GroupMessageInfo>");
}
