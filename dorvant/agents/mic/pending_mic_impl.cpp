/*
 * Writes the debug lines for skipped operations, under a role name chosen once from the kind.
 */
#include "pending_mic_impl.h"

#include "dorvant/records/mic_mode_types.h"
#include "gearbin/logger.h"

void logNotHandled(const QString& role, const char* operation) {
  Logger::instance()->LogDebug(QStringLiteral("%1::%2() is not handled.").arg(role, QLatin1String(operation)));
}

// Any kind other than LinkMicPartnerRole logs under the manager's name.
PendingMicImpl::PendingMicImpl(int kind, const MicRoleParts& parts)
    : IMicModeAgentImpl(parts),
      name_(kind == LinkMicPartnerRole ? QStringLiteral("ConnecterMicImpl") : QStringLiteral("ManagerMicImpl")) {}
