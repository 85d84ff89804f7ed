/*
 * Registers the record types and their lists by name with Qt's meta-type system, so that queued
 * signals can carry them.
 */
#include "harbel/common_data_define.h"

namespace harbel {

void registerHallMetaTypes() {
  qRegisterMetaType<CHANNEL_INFO>("CHANNEL_INFO");
  qRegisterMetaType<PROGRAM_CLASS_INFO>("PROGRAM_CLASS_INFO");
  qRegisterMetaType<QList<CHANNEL_INFO>>("QList<CHANNEL_INFO>");
  qRegisterMetaType<QList<PROGRAM_CLASS_INFO>>("QList<PROGRAM_CLASS_INFO>");
}

}  // namespace harbel
