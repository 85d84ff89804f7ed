// The friend agent's kept branch list with 2000 friends, against a QHash of the same ids doing
// the same work. The agent runs on this thread on a recording signalling client, and its hub's
// answers are emitted straight into its slots. "ratio p50" is the agent's time over the hash's.
//
// - Base-information merge: the branch-list answer (2000 bare entries, one branch) and the
//   base-information answer merged into it, against copying the bare entries and filling them
//   from a QHash built of the answer. Once with the answer in the order asked, once reversed.
// - Online-state merge: a repeated allowed-friend notice asks the base information again (answered
//   empty), whose answer asks the states; the state answer is merged, against building a QHash
//   of the states and filling the kept entries from it. Once in the order asked, once reversed.
// - getFriendBaseInfo of each friend, against a QHash probe copying the entry.
#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/hubs/buddy_sig_sender.h"
#include "gearbin/logger.h"
#include "interleaved.h"
#include "kept_friends.h"
#include "korvo_common_holder.h"
#include "recording_korvo.h"
#include "shared_types.h"

namespace {

constexpr int kFriends = 2000;
// Account and friend ids lie above 2^32 (4294967296): this one is 2^32 + 5 and the friends start
// at 2^32 + 2704, so an id cut to 32 bits anywhere on the way would no longer match.
constexpr quint64 kMe = 4294967301ull;
constexpr quint64 kBranch = 20;
constexpr quint64 kFirstFriend = 4294970000ull;
constexpr int kRounds = 101;

// An entry as the branch list delivers it: an id and an unknown state, everything else left for
// the two later answers to fill.
Vy_FriendBaseInfoData bare(quint64 userId) {
  Vy_FriendBaseInfoData entry;
  entry.userId = userId;
  entry.onlineState = kUnknownOnlineState;
  return entry;
}

// Built on the bare entry, so its online state stays unknown even here; states come only from the
// state answer.
Vy_FriendBaseInfoData detailed(quint64 userId) {
  Vy_FriendBaseInfoData entry = bare(userId);
  entry.nickName = QStringLiteral("friend %1").arg(userId);
  entry.avatar = QStringLiteral("http://img.example/avatars");
  entry.avatarId = 7;
  entry.sign = QStringLiteral("a sign of some length");
  entry.remark = QStringLiteral("remark %1").arg(userId);
  entry.level = 12;
  return entry;
}

Vy_UserOnlineStateInfo state(quint64 userId) {
  Vy_UserOnlineStateInfo info;
  info.userId = userId;
  info.onlineState = Online;
  info.mtsIp = QStringLiteral("10.0.0.1");
  info.mtsPort = 7000;
  info.hasCamera = 1;
  info.terminalType = 1;
  return info;
}

// Holds the agent with its prepared answers and plays the server's part: each merge method makes
// the agent send a request, then emits the hub's answer under that request's number. The hash
// methods do the matching work on the same data without the agent.
class Bench {
 public:
  Bench() : agent_(holder_, hub_, QThread::currentThread()) {
    BranchDetailInfo branch;
    branch.branchId = kBranch;
    branch.branchName = BuddyAgent::kDefaultBranchName;
    // One pass fills all three lists, so index i holds the same id in each: i = 0 gives 4294970000
    // and i = 1999 gives 4294971999. This is the order the benchmark titles call the asked one.
    for (int i = 0; i < kFriends; ++i) {
      const quint64 id = kFirstFriend + static_cast<quint64>(i);
      ids_.append(id);
      branch.friends.append(bare(id));
      details_.friends.append(detailed(id));
      states_.states.append(state(id));
    }
    list_.userId = kMe;
    list_.branchIds = {kBranch};
    list_.branches[kBranch] = branch;
    reversed_.friends = details_.friends;
    // The copy shares its data with details_ until begin() detaches it, so details_ keeps its
    // order. Reversed, the friend kept first is answered last, and only a match by id can pair
    // them.
    std::reverse(reversed_.friends.begin(), reversed_.friends.end());
    reversedStates_.states = states_.states;
    std::reverse(reversedStates_.states.begin(), reversedStates_.states.end());
  }

  void run() {
    vybench::CompareInterleaved(
        "base-information merge of 2000 friends, answer in asked order", kRounds, 1,
        [this](int n) { mergeDetails(n, details_); }, [this](int n) { hashDetails(n, details_); });
    vybench::CompareInterleaved(
        "base-information merge of 2000 friends, answer reversed", kRounds, 1,
        [this](int n) { mergeDetails(n, reversed_); }, [this](int n) { hashDetails(n, reversed_); });
    // The merges above leave the friends without a state answer. One full exchange gives the agent
    // names and states before its entries are copied out as the baseline's starting point.
    loadOnce();
    QList<Vy_FriendBaseInfoData> keptEntries = keptList();
    vybench::CompareInterleaved(
        "online-state merge of 2000 friends, answer in asked order", kRounds, 1,
        [this](int n) { mergeStates(n, states_); },
        [this, &keptEntries](int n) { hashStates(n, states_, keptEntries); });
    vybench::CompareInterleaved(
        "online-state merge of 2000 friends, answer reversed", kRounds, 1,
        [this](int n) { mergeStates(n, reversedStates_); },
        [this, &keptEntries](int n) { hashStates(n, reversedStates_, keptEntries); });
    QHash<quint64, Vy_FriendBaseInfoData> kept;
    for (const Vy_FriendBaseInfoData& entry : qAsConst(keptEntries)) kept.insert(entry.userId, entry);
    // With 2000 operations a round, each id is looked up once per round.
    vybench::CompareInterleaved(
        "getFriendBaseInfo of each of 2000 friends (per look-up)", kRounds, kFriends, [this](int n) { lookUp(n); },
        [this, &kept](int n) { probe(n, kept); });
  }

 private:
  // Searches from the newest request back, so that an answer carries the number of the request
  // just made and not one from an earlier round. Gives 0 when no such request was recorded.
  int lastCseq(const std::string& method) {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->method == method) return call->cseq;
      return 0;
    });
  }

  // The request has to go out first, as the answer takes its number from the recorded call.
  void askBranchList() {
    emit agent_.getBranchListAndDetailInfoRequest(Vy_GetBranchListRequest{kMe, 0});
    emit hub_.sig_getBranchListResponse(lastCseq("GetBranchList"), list_);
  }

  // Asking the branch list again in each operation puts bare entries back, so each merge has all
  // fields to fill; the cost of that exchange is part of the agent's time. No state answer
  // follows, which keeps the state merge out of this figure.
  void mergeDetails(int operations, const Vy_GetFriendBaseInfoListResponse& answer) {
    for (int i = 0; i < operations; ++i) {
      askBranchList();
      emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), answer);
    }
  }

  void hashDetails(int operations, const Vy_GetFriendBaseInfoListResponse& answer) {
    for (int i = 0; i < operations; ++i) {
      // A copy of its own for each operation: list_ keeps its bare entries, and the next operation
      // starts from the same state.
      QList<Vy_FriendBaseInfoData> kept = list_.branches.value(kBranch).friends;
      kept.detach();
      // Points into the answer instead of copying its entries; the answer outlives the hash and is
      // not changed meanwhile.
      QHash<quint64, const Vy_FriendBaseInfoData*> byId;
      byId.reserve(answer.friends.size());
      for (const Vy_FriendBaseInfoData& entry : answer.friends) byId.insert(entry.userId, &entry);
      for (Vy_FriendBaseInfoData& entry : kept) {
        const auto match = byId.constFind(entry.userId);
        if (match != byId.constEnd()) fillBaseInfo(entry, **match);
      }
      sink_ += kept.size();
    }
  }

  void loadOnce() {
    askBranchList();
    emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), details_);
    emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), states_);
  }

  // Each emit sets off the request whose number the next one reads, so the three cannot change
  // places. The friend named in the notice is already kept.
  void mergeStates(int operations, const Vy_GetUserOnlineStateResponse& answer) {
    Vy_AddFriendNotify notice;
    notice.code = 1;
    notice.userId = kMe;
    notice.friendId = kFirstFriend;
    for (int i = 0; i < operations; ++i) {
      emit hub_.sig_addFriendNotify(notice);
      // The empty answer brings no details to merge but still leads the agent on to ask for the
      // states.
      emit hub_.sig_getFriendBaseInfoListResponse(lastCseq("GetFriendBasicInfo"), Vy_GetFriendBaseInfoListResponse());
      emit hub_.sig_getUserOnlineStateResponse(lastCseq("GetUserOnlineState"), answer);
    }
  }

  // Fills the caller's list in place, with no fresh copy per operation as in hashDetails. The
  // entries already hold these states from loadOnce, so each run writes the same values again.
  void hashStates(int operations, const Vy_GetUserOnlineStateResponse& answer, QList<Vy_FriendBaseInfoData>& kept) {
    for (int i = 0; i < operations; ++i) {
      QHash<quint64, const Vy_UserOnlineStateInfo*> byId;
      byId.reserve(answer.states.size());
      for (const Vy_UserOnlineStateInfo& entry : answer.states) byId.insert(entry.userId, &entry);
      for (Vy_FriendBaseInfoData& entry : kept) {
        const auto match = byId.constFind(entry.userId);
        if (match != byId.constEnd()) fillOnlineState(entry, **match);
      }
      sink_ += kept.size();
    }
  }

  // Reads the agent's entries back one by one in the order of ids_, leaving out an id the agent
  // does not find.
  QList<Vy_FriendBaseInfoData> keptList() {
    QList<Vy_FriendBaseInfoData> kept;
    for (const quint64 id : qAsConst(ids_)) {
      Vy_FriendBaseInfoData entry;
      bool found = false;
      agent_.getFriendBaseInfo(id, entry, found);
      if (found) kept.append(entry);
    }
    return kept;
  }

  void lookUp(int operations) {
    Vy_FriendBaseInfoData entry;
    bool found = false;
    for (int i = 0; i < operations; ++i) {
      // The remainder wraps the index, so more than 2000 operations would start over at the first
      // friend.
      agent_.getFriendBaseInfo(ids_[i % kFriends], entry, found);
      sink_ += found ? 1 : 0;
    }
  }

  void probe(int operations, const QHash<quint64, Vy_FriendBaseInfoData>& kept) {
    Vy_FriendBaseInfoData entry;
    for (int i = 0; i < operations; ++i) {
      const auto match = kept.constFind(ids_[i % kFriends]);
      const bool found = match != kept.constEnd();
      // Copies the whole entry on a hit, to match the look-up that fills the caller's entry.
      if (found) entry = *match;
      sink_ += found ? 1 : 0;
    }
  }

  // Declaration order matters: the holder is built on korvo_, and the agent on the holder and the
  // hub. They are destroyed in reverse, so the agent goes first.
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  BuddySigSender hub_;
  BuddyAgent agent_;
  QList<quint64> ids_;
  Vy_GetBranchListResponse list_;
  Vy_GetFriendBaseInfoListResponse details_;
  Vy_GetFriendBaseInfoListResponse reversed_;
  Vy_GetUserOnlineStateResponse states_;
  Vy_GetUserOnlineStateResponse reversedStates_;
  // Adds up list sizes and hits so that the results of the loops are put to some use.
  long long sink_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  registerSharedTypes();
  // Drops the log lines before the agent exists, so that writing them does not count in its time.
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
  Bench().run();
  return 0;
}
