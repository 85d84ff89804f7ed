/*
 * Keeps waiting requests in a map behind a mutex. Each of the two process-wide caches has its own
 * map, so the same number can wait in both.
 */
#include "pending_request_cache.h"

void RequestCacheBase::insert(int cseq, QVariant request) {
  QMutexLocker lock(&mutex_);
  requests_.insert(cseq, std::move(request));
}

void RequestCacheBase::take(int cseq, QVariant* out) {
  // Finding and erasing under one lock means that only one of two competing takers gets the
  // request.
  QMutexLocker lock(&mutex_);
  const auto found = requests_.find(cseq);
  if (found == requests_.end()) return;
  *out = found.value();
  requests_.erase(found);
}

void RequestCacheBase::value(int cseq, QVariant* out) const {
  QMutexLocker lock(&mutex_);
  const auto found = requests_.constFind(cseq);
  if (found != requests_.constEnd()) *out = found.value();
}

PendingRequestCache* PendingRequestCache::instance() {
  // Never deleted, so it outlasts static destruction.
  static PendingRequestCache* const cache = new PendingRequestCache;
  return cache;
}

GroupPendingRequestCache* GroupPendingRequestCache::instance() {
  static GroupPendingRequestCache* const cache = new GroupPendingRequestCache;
  return cache;
}
