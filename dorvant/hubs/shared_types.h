// Registers every record that travels in queued signals or QVariants under its own name
// ("SHOW_USER_INFO", "Vy_RecvMsgData", "QList<CHANLLISTCELLINFO>", ...). Idempotent and
// safe from any thread; the facade and each agent call it before connecting.
#pragma once

#include "dorvant/records/activity_records.h"
#include "dorvant/records/group_callback_records.h"
#include "dorvant/records/group_records.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/mic_mode_types.h"
#include "dorvant/records/room_callback_records.h"
#include "dorvant/records/room_converted_records.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

void registerSharedTypes();
