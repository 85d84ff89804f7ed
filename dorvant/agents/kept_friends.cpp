/*
 * Keeps a branch list and its index by user id in step. A replacement rebuilds the index from the
 * new list, while appending and removing patch both together. Merges are numbered in rounds, so
 * that counts left by one merge do not have to be cleared before the next.
 */
#include "kept_friends.h"

#include <algorithm>

void fillBaseInfo(Vy_FriendBaseInfoData& kept, const Vy_FriendBaseInfoData& answer) {
  QString avatar = answer.avatar;
  // The test matches https too. For user 7 the address gains "/7.png", with the kept id and not
  // the answer's.
  if (avatar.startsWith(QLatin1String("http"))) avatar += QStringLiteral("/%1.png").arg(kept.userId);
  kept.avatar = avatar;
  kept.avatarId = answer.avatarId;
  kept.nickName = answer.nickName;
  // The remark is the user's own, from the branch list: base information carries none.
  kept.level = answer.level;
  kept.sign = answer.sign;
}

void fillOnlineState(Vy_FriendBaseInfoData& kept, const Vy_UserOnlineStateInfo& answer) {
  kept.mtsIp = answer.mtsIp;
  kept.mtsPort = answer.mtsPort;
  kept.onlineState = answer.onlineState;
  kept.hasCamera = answer.hasCamera;
  kept.terminalType = answer.terminalType;
}

void KeptFriends::replace(const Vy_GetBranchListResponse& list) {
  list_ = list;
  index_.clear();
  for (auto branch = list_.branches.cbegin(); branch != list_.branches.cend(); ++branch) {
    const QList<Vy_FriendBaseInfoData>& friends = branch->friends;
    for (int row = 0; row < friends.size(); ++row)
      index_[friends.at(row).userId].inWalkOrder.append(Place{branch.key(), row});
  }
}

const Vy_FriendBaseInfoData* KeptFriends::first(quint64 userId) const {
  const auto found = index_.constFind(userId);
  // An indexed user has at least one place, because removeFirst() erases a record that runs empty.
  return found == index_.constEnd() ? nullptr : &at(found->inWalkOrder.first());
}

bool KeptFriends::hasEntryIn(quint64 branchId, quint64 userId) const {
  const auto found = index_.constFind(userId);
  if (found == index_.constEnd()) return false;
  return std::any_of(found->inWalkOrder.cbegin(), found->inWalkOrder.cend(),
                     [branchId](const Place& place) { return place.branchId == branchId; });
}

QList<quint64> KeptFriends::ids() const {
  QList<quint64> ids;
  for (const BranchDetailInfo& branch : list_.branches)
    for (const Vy_FriendBaseInfoData& entry : branch.friends) ids.append(entry.userId);
  return ids;
}

void KeptFriends::append(quint64 branchId, const Vy_FriendBaseInfoData& entry) {
  QList<Vy_FriendBaseInfoData>& friends = list_.branches[branchId].friends;
  // The size before the append is the row the entry lands in.
  const Place place{branchId, friends.size()};
  friends.append(entry);
  QVarLengthArray<Place, 1>& places = index_[entry.userId].inWalkOrder;
  // With places in branches 2 and 5, a new one in 2 goes between them, which keeps walk order.
  const auto after =
      std::find_if(places.begin(), places.end(), [branchId](const Place& kept) { return kept.branchId > branchId; });
  places.insert(after, place);
}

void KeptFriends::removeFirst(quint64 userId) {
  const auto found = index_.find(userId);
  if (found == index_.end()) return;
  // Copied, because the place leaves the array and the whole record may be erased next.
  const Place gone = found->inWalkOrder.first();
  found->inWalkOrder.remove(0);
  if (found->inWalkOrder.isEmpty()) index_.erase(found);
  QList<Vy_FriendBaseInfoData>& friends = list_.branches[gone.branchId].friends;
  friends.removeAt(gone.row);
  // The entries behind it move up one row.
  for (int row = gone.row; row < friends.size(); ++row) {
    for (Place& place : index_[friends.at(row).userId].inWalkOrder) {
      // For a user at old rows 3 and 4 when row 2 goes, the pass for row 2 moves only the first
      // place, and the next pass the second.
      if (place.branchId == gone.branchId && place.row == row + 1) place.row = row;
    }
  }
}

void KeptFriends::startMergeRound() {
  if (++mergeRound_ != 0) return;
  // After 2^32 merges the counter starts again; no stale round may match it.
  for (Places& places : index_) places.round = 0;
  // Round 0 stays the mark of records no merge has counted yet.
  mergeRound_ = 1;
}
