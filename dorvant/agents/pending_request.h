// Small helpers of the agents' request pattern: taking a waiting request of one record type
// from PendingRequestCache, and putting a text into a fixed field of a signalling record only
// when it fits whole. Agent thread.
#pragma once

#include "pending_request_cache.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

namespace pending_request {

// Takes the request kept under cseq; true when there was one and it is a Record.
template <typename Record>
bool take(int cseq, Record& out) {
  QVariant kept;
  PendingRequestCache::instance()->take(cseq, &kept);
  if (kept.userType() != qMetaTypeId<Record>()) return false;
  out = kept.value<Record>();
  return true;
}

// Copies the text as UTF-8 with its terminating zero when it fits in the N-byte field;
// false (and the field untouched) when it does not: texts are never cut.
template <std::size_t N>
bool putText(char (&field)[N], const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (static_cast<std::size_t>(bytes.size()) >= N) return false;
  std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  field[bytes.size()] = '\0';
  return true;
}

}  // namespace pending_request
