// Small helpers of the agents' request pattern: taking a waiting request of one record type
// from PendingRequestCache, putting a text into a fixed field of a signalling record only when
// it fits whole, and building a record with a trailing list of ids. Agent thread.
#pragma once

#include "pending_request_cache.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A list request: the record's fixed fields (zero), then the ids packed behind them, in one
// block; the caller fills the fixed fields.
template <typename Record>
std::vector<char> listBlock(const QList<quint64>& ids) {
  std::vector<char> block(sizeof(Record) + sizeof(uint64_t) * static_cast<size_t>(ids.size()), 0);
  char* tail = block.data() + sizeof(Record);
  for (const quint64 id : ids) {
    const uint64_t value = id;
    std::memcpy(tail, &value, sizeof value);
    tail += sizeof value;
  }
  return block;
}

}  // namespace pending_request
