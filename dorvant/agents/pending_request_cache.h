// Requests waiting for their answer, keyed by the request's sequence number: a copy of
// the request record in a QVariant, so the answer handler can test which record it got.
// Each operation holds the cache's mutex for its whole look-up and change. Any thread.
// Entries stay until taken; there is no expiry.
#pragma once

#include <QMap>
#include <QMutex>
#include <QVariant>

class RequestCacheBase {
 public:
  // Stores the request under the key; an older entry under the same key is replaced.
  void insert(int cseq, QVariant request);
  // When the key is present: assigns the request to *out and removes the entry.
  // When absent: leaves *out untouched.
  void take(int cseq, QVariant* out);
  // When the key is present: assigns the request to *out and keeps the entry. An answer that
  // two listeners receive is peeked, and taken only by the listener whose record it holds.
  void value(int cseq, QVariant* out) const;

 protected:
  RequestCacheBase() = default;
  ~RequestCacheBase() = default;

 private:
  mutable QMutex mutex_;
  QMap<int, QVariant> requests_;
};

// Friend, one-to-one chat and room private-message requests. The one-to-one send answer
// reaches the chat agent and the room chat agent: each peeks and takes only its own kinds.
class PendingRequestCache : public RequestCacheBase {
 public:
  static PendingRequestCache* instance();

 private:
  PendingRequestCache() = default;
};

// Chat-group, room public-message and broadcast requests.
class GroupPendingRequestCache : public RequestCacheBase {
 public:
  static GroupPendingRequestCache* instance();

 private:
  GroupPendingRequestCache() = default;
};
