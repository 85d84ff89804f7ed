// The room window's red packet as the hub and the room views carry it: by pointer, never read.
// The pointer is declared opaque, so that their signals connect by member pointer without the
// type itself; every file that names the type includes this one, the window's own with it.
#pragma once

#include <QMetaType>

struct RedPacketInfo;
Q_DECLARE_OPAQUE_POINTER(RedPacketInfo*)
