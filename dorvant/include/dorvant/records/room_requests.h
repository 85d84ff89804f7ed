// Requests the room agent takes from other agents, carried in queued signals.
#pragma once

#include <QMetaType>

// The global permission settings of one user.
struct GetControlGlobalRequest {
  quint64 uid = 0;
};

Q_DECLARE_METATYPE(GetControlGlobalRequest)
