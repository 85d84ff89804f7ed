// Registers every record that travels in queued signals or QVariants under its own name
// ("SHOW_USER_INFO", "Vy_RecvMsgData", "QList<CHANLLISTCELLINFO>", ...). Idempotent and
// safe from any thread; the facade and each agent call it before connecting.
#pragma once

#include "group_callback_records.h"
#include "group_records.h"
#include "im_records.h"
#include "mic_mode_types.h"
#include "room_callback_records.h"
#include "room_datas_def.h"
#include "user_info_datas_def.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

void registerSharedTypes();
