// The friend page at 5 000 friends in 20 branches, offscreen, measured in alternating rounds
// against a plain QStandardItemModel given the same rows and values, p50 and p99 of each side
// printed (bench/interleaved.h):
// - loading: the page's three answers (branches, friends, states) into its tree, against the
//   same 20 branch rows and 5 000 friend rows, with the same records and sort values, built
//   into a model in one pass;
// - 1 000 state notices into the loaded page (each refreshes the friend's row, recounts and
//   sorts his branch), against the same records and values set on the rows of a model found
//   through a hash.
// The page's view hears the answers as the friend agent would hand them on; the agents run but
// talk to no service.
#include <QApplication>
#include <QHash>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "dorvant/vy_client.h"
#include "fronvel/pages/friend_records.h"
#include "fronvel/pages/main_friend_tree.h"
#include "fronvel/pages/main_friend_widget.h"
#include "gearbin/file_path_mgr.h"
#include "interleaved.h"
#include "paneva/friend_list_view.h"

namespace {

constexpr int kBranches = 20;
constexpr int kPerBranch = 250;
constexpr int kNotices = 1000;
constexpr int kSortRole = Qt::UserRole + 3;
constexpr int kRecordRole = Qt::UserRole + 1;

Vy_GetBranchListResponse friendList() {
  Vy_GetBranchListResponse list;
  for (int b = 0; b < kBranches; ++b) {
    const quint64 branchId = 100 + b;
    list.branchIds << branchId;
    BranchDetailInfo branch{branchId, QStringLiteral("分组 %1").arg(b), {}};
    for (int f = 0; f < kPerBranch; ++f) {
      Vy_FriendBaseInfoData info;
      info.userId = (quint64(1) << 32) + quint64(b * kPerBranch + f);
      info.nickName = QStringLiteral("friend %1").arg(b * kPerBranch + f);
      info.avatar = QStringLiteral("head_%1.png").arg(f % 40);
      info.sign = QStringLiteral("signature of %1").arg(f);
      info.onlineState = f % 6;
      branch.friends << info;
    }
    list.branches.insert(branchId, branch);
  }
  return list;
}

// The notices of one round: friends across every branch, each to a state other than his own.
QList<Vy_FriendStateInfo> notices(int round) {
  QList<Vy_FriendStateInfo> list;
  for (int i = 0; i < kNotices; ++i) {
    const int index = (i * 37 + round * 11) % (kBranches * kPerBranch);
    list << Vy_FriendStateInfo{(quint64(1) << 32) + quint64(index), 0, quint16((index + round + 1) % 6), QString(), 0};
  }
  return list;
}

void load(MainFriendWidget& page, const Vy_GetBranchListResponse& list) {
  FriendListView* view = page.view();
  emit view->sig_getBranchListResponse(list);
  emit view->sig_getFriendBaseInfoListResponse(list);
  emit view->sig_getBranchListAndDetailInfo(list);
}

// The same rows and values in a plain model, built in one pass.
struct PlainModel {
  QStandardItemModel model;
  QHash<quint64, QStandardItem*> friends;

  void load(const Vy_GetBranchListResponse& list) {
    model.clear();
    friends.clear();
    for (const quint64 branchId : list.branchIds) {
      const BranchDetailInfo& branch = list.branches[branchId];
      auto* crow = new QStandardItem();
      crow->setSizeHint(QSize(0, 30));
      crow->setData(QVariant::fromValue(FriendRootInfo{branchId, branch.branchName, int(branch.friends.size()), 0}),
                    kRecordRole);
      crow->setData(1, kSortRole);
      for (const Vy_FriendBaseInfoData& info : branch.friends) {
        auto* row = new QStandardItem();
        row->setSizeHint(QSize(0, 60));
        row->setData(QVariant::fromValue(friend_rows::fromFriend(info)), kRecordRole);
        row->setData(friend_rows::stateSortKey(info.onlineState), kSortRole);
        crow->appendRow(row);
        friends.insert(info.userId, row);
      }
      model.appendRow(crow);
    }
  }
  void notice(const Vy_FriendStateInfo& state) {
    QStandardItem* row = friends.value(state.userId);
    FriendSelfInfo info = row->data(kRecordRole).value<FriendSelfInfo>();
    info.onlineState = state.onlineState;
    row->setData(QVariant::fromValue(info), kRecordRole);
    row->setData(friend_rows::stateSortKey(info.onlineState), kSortRole);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  FilePathMgr::instance()->initFileSys(7, home.path());
  VyClient::instance()->initConnect();

  const Vy_GetBranchListResponse list = friendList();
  std::unique_ptr<MainFriendWidget> page;
  PlainModel plain;
  vybench::CompareInterleaved(
      "loading 5000 friends in 20 branches through the friend page's three answers vs the same rows in a model", 15, 1,
      [&](int) {
        page = std::make_unique<MainFriendWidget>();
        load(*page, list);
      },
      [&](int) { plain.load(list); });
  if (page->tree()->itemModel()->rowCount() != kBranches) return 1;

  int round = 0;
  int plainRound = 0;
  vybench::CompareInterleaved(
      "a state notice into the loaded friend page (refresh, recount, sort) vs setting the same values on a model row",
      30, kNotices,
      [&](int) {
        for (const Vy_FriendStateInfo& state : notices(round++)) emit page->view()->sig_friendStateNotify(state);
      },
      [&](int) {
        for (const Vy_FriendStateInfo& state : notices(plainRound++)) plain.notice(state);
      });
  return 0;
}
