// The friend agent's kept branch list with, beside it, an index from friend id to the places of
// that friend's entries. Views read a friend by id once per row and once per message, and the
// base-information and state answers come in any order: with the index a look-up is one probe
// and a merge is linear, instead of a walk of every branch per friend.
//
// Walk order is ascending branch id, then list order within a branch; "a user's first entry"
// and "his k-th entry" count in that order. One user may have entries in several branches, or
// twice in one.
//
// Every change of the list goes through this class, which keeps the index in step. Not
// thread-safe: the agent's data mutex guards it, the index under the same lock as the list.
#pragma once

#include "dorvant/records/im_records.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>

// What a base-information record writes into a kept entry: the details, with an avatar address
// completed to the friend's own picture.
void fillBaseInfo(Vy_FriendBaseInfoData& kept, const Vy_FriendBaseInfoData& answer);
// What an online-state record writes into a kept entry.
void fillOnlineState(Vy_FriendBaseInfoData& kept, const Vy_UserOnlineStateInfo& answer);

class KeptFriends {
 public:
  const Vy_GetBranchListResponse& list() const { return list_; }

  // Replaces the list whole, as a branch-list answer does.
  void replace(const Vy_GetBranchListResponse& list);

  // The user's first entry, null when he has none. Valid until the next change.
  const Vy_FriendBaseInfoData* first(quint64 userId) const;
  bool hasEntryIn(quint64 branchId, quint64 userId) const;
  // The id of every entry, in walk order.
  QList<quint64> ids() const;

  // Appends an entry to a branch that the list holds.
  void append(quint64 branchId, const Vy_FriendBaseInfoData& entry);
  // Removes the user's first entry; nothing when he has none.
  void removeFirst(quint64 userId);

  // The k-th record of a user in `answer` fills his k-th entry: fill(entry, record). Records
  // beyond a user's entries, and of users without entries, fill nothing.
  template <typename Record, typename Fill>
  void merge(const QList<Record>& answer, Fill fill);
  // apply(entry) on the user's first entry in each branch that holds him.
  template <typename Apply>
  void forFirstInEachBranch(quint64 userId, Apply apply);

 private:
  struct Place {
    quint64 branchId;
    int row;
  };
  struct Places {
    QVarLengthArray<Place, 1> inWalkOrder;
    // How many of them the current merge has filled; counted only while mergeRound_ matches.
    quint32 round = 0;
    int filled = 0;
  };

  void startMergeRound();
  Vy_FriendBaseInfoData& at(const Place& place) { return list_.branches[place.branchId].friends[place.row]; }
  const Vy_FriendBaseInfoData& at(const Place& place) const {
    return list_.branches.constFind(place.branchId)->friends.at(place.row);
  }

  Vy_GetBranchListResponse list_;
  QHash<quint64, Places> index_;
  quint32 mergeRound_ = 0;
};

template <typename Record, typename Fill>
void KeptFriends::merge(const QList<Record>& answer, Fill fill) {
  startMergeRound();
  for (const Record& record : answer) {
    const auto found = index_.find(record.userId);
    if (found == index_.end()) continue;
    Places& places = *found;
    if (places.round != mergeRound_) {
      places.round = mergeRound_;
      places.filled = 0;
    }
    if (places.filled == places.inWalkOrder.size()) continue;
    fill(at(places.inWalkOrder[places.filled++]), record);
  }
}

template <typename Apply>
void KeptFriends::forFirstInEachBranch(quint64 userId, Apply apply) {
  const auto found = index_.constFind(userId);
  if (found == index_.constEnd()) return;
  const Place* previous = nullptr;
  for (const Place& place : found->inWalkOrder) {
    if (previous == nullptr || previous->branchId != place.branchId) apply(at(place));
    previous = &place;
  }
}
