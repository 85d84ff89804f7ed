// The room lists against bare Qt containers doing the same work, interleaved; "ratio p50" is the
// list's time over the baseline's.
//
// - Filing an audience of 100 pages of 50 users and 20 pages of 50 robots, page by page as the
//   room agent merges them: the view's work on the third view thread per page (a copy of the
//   agent's audience, each new member's sort key, the keys kept), against copying the same
//   audience and putting the same keys into a bare QMap; then, per item, the work on the UI
//   thread (the item side makes the page's items and keeps them, the window puts them into its
//   model), against making the same items into a bare QMap and model.
// - Pushes into a contribution ranking of 10 000 entries (a user's new sum: his old entry out,
//   the new one into its place), on the third view thread, against the same on a bare sorted
//   QList.
#include "bench_audience.h"
#include "dorvant/records/room_converted_records.h"
#include "gearbin/logger.h"
#include "interleaved.h"
#include "poolrix/view_thread_factory.h"
#include "stagery/audiences_view.h"
#include "stagery/contribution_list_view.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kPageSize = 50;
constexpr int kUserPages = 100;
constexpr int kRobotPages = 20;
constexpr int kPages = kUserPages + kRobotPages;
constexpr int kRepeats = 5;  // the audience is filed this many times over
constexpr int kContributions = 10000;
constexpr int kPushes = 5000;

using vybench::audienceItem;
using vybench::audienceSortKey;
using vybench::Clock;
using vybench::kAudienceRoom;
using vybench::nanosSince;
using vybench::onThreadOf;

SHOW_USER_INFO member(int page, int i) { return vybench::benchMember(page, i, kPageSize, kUserPages); }

class AudienceBench {
 public:
  ~AudienceBench() {
    if (view_ != nullptr) view_->deleteLater();
    delete window_;
  }

  void run() {
    vybench::Comparison perPage;
    perPage.rounds = kPages * kRepeats;
    vybench::CompareTimed(
        "filing one page of 50 on the third view thread (per page)", perPage, [this](int) { return viewPage(); },
        [this](int) { return barePage(); });
    vybench::Comparison perItem;
    perItem.rounds = kPages * kRepeats;
    perItem.operations = kPageSize;
    vybench::CompareTimed(
        "making and showing a page's items on the UI thread (per item)", perItem, [this](int) { return viewItems(); },
        [this](int) { return bareItems(); });
  }

 private:
  // A new view (and window model) for each filing of the whole audience.
  void restartView() {
    if (view_ != nullptr) {
      view_->deleteLater();
      delete window_;
    }
    viewAudience_.store.clear();
    viewPage_ = 0;
    window_ = new QObject;
    model_ = new QStandardItemModel(window_);
    AudiencesViewCollaborators with;
    with.window = window_;
    with.source = &viewAudience_;
    view_ = new AudiencesView(with);
    QObject::connect(view_, &AudiencesView::sig_updateAudience, window_, [this] {
      QMap<QString, QStandardItem*> listed;
      view_->getAudienceMap(listed);
      for (QStandardItem* item : qAsConst(listed))
        if (item->model() == nullptr) model_->appendRow(item);
    });
  }

  // The view files the next page; the time its slot takes on the third view thread.
  double viewPage() {
    if (view_ == nullptr || viewPage_ == kPages) restartView();
    for (int i = 0; i < kPageSize; ++i) {
      const SHOW_USER_INFO user = member(viewPage_, i);
      viewAudience_.store.insert(user.userId, user);
    }
    ++viewPage_;
    AudiencesView* view = view_;
    return onThreadOf(view, [view] {
      const Clock::time_point begun = Clock::now();
      view->slot_onGetOnlineUserInfo(static_cast<int>(static_cast<quint32>(kAudienceRoom)));
      return nanosSince(begun);
    });
  }
  // The page's items, made by the item side and shown by the window.
  double viewItems() {
    viewPage();  // untimed here: filed on the view thread
    const Clock::time_point begun = Clock::now();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return nanosSince(begun);
  }

  void restartBare() {
    bareAudience_.clear();
    bareKeys_.clear();
    bareItemsByKey_.clear();
    bareItemsById_.clear();
    bareModel_.clear();
    barePage_ = 0;
  }
  double barePage() {
    if (barePage_ == kPages) restartBare();
    for (int i = 0; i < kPageSize; ++i) {
      const SHOW_USER_INFO user = member(barePage_, i);
      bareAudience_.insert(user.userId, user);
    }
    ++barePage_;
    const Clock::time_point begun = Clock::now();
    QMap<quint64, SHOW_USER_INFO> copy = bareAudience_;
    copy.detach();
    for (const SHOW_USER_INFO& user : qAsConst(copy))
      if (!bareKeys_.contains(user.userId)) bareKeys_.insert(user.userId, audienceSortKey(user));
    return nanosSince(begun);
  }
  double bareItems() {
    if (barePage_ == kPages) restartBare();
    const int page = barePage_;
    barePage();  // the keys, untimed here
    const Clock::time_point begun = Clock::now();
    for (int i = 0; i < kPageSize; ++i) {
      const SHOW_USER_INFO user = member(page, i);
      const QString key = bareKeys_.value(user.userId);
      QStandardItem* item = audienceItem(key, user);
      bareItemsByKey_.insert(key, item);
      bareItemsById_.insert(user.userId, item);
      bareModel_.appendRow(item);
    }
    return nanosSince(begun);
  }

  vybench::BenchAudience viewAudience_;
  AudiencesView* view_ = nullptr;
  QObject* window_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  int viewPage_ = 0;

  QMap<quint64, SHOW_USER_INFO> bareAudience_;
  QMap<quint64, QString> bareKeys_;
  QMap<QString, QStandardItem*> bareItemsByKey_;
  QMap<quint64, QStandardItem*> bareItemsById_;
  QStandardItemModel bareModel_;
  int barePage_ = 0;
};

ExpendTopUser spender(quint64 user, quint64 sum) {
  ExpendTopUser entry;
  entry._uid = user;
  entry._expend_kb_sum = sum;
  entry._vyid = user % 1000000;
  entry._calias = QStringLiteral("spender %1").arg(user);
  return entry;
}

class ContributionBench {
 public:
  ContributionBench() {
    std::mt19937_64 random(7);
    GetExpendTopUserResponse answer;
    for (int i = 0; i < kContributions; ++i)
      answer.users << spender((quint64(5) << 32) + static_cast<quint64>(i), random() % 1000000);
    answer.count = answer.users.size();
    bare_ = answer.users;
    std::sort(bare_.begin(), bare_.end(), &greater);
    ContributionListView* view = view_;
    onThreadOf(view, [&] {
      view->slot_onGetExpendTopUser(QVariant::fromValue(answer), 1, 0, QString());
      return 0.0;
    });
    // The same pushes for both: a user of the list or a new one, with a new sum.
    for (int i = 0; i < kPushes; ++i) {
      ExpendTopUserChangeNotify push;
      static_cast<ExpendTopUser&>(push) =
          spender((quint64(5) << 32) + random() % (kContributions + kContributions / 5), random() % 1000000);
      pushes_.push_back(push);
      variants_.push_back(QVariant::fromValue(push));
    }
  }

  ~ContributionBench() { view_->deleteLater(); }

  void run() {
    vybench::Comparison how;
    how.rounds = kPushes;
    vybench::CompareTimed(
        "a push into a contribution ranking of 10000 (per push)", how, [this](int) { return viewPush(); },
        [this](int) { return barePush(); });
  }

 private:
  static bool greater(const ExpendTopUser& a, const ExpendTopUser& b) { return a._expend_kb_sum > b._expend_kb_sum; }

  double viewPush() {
    const QVariant& push = variants_[viewNext_++ % variants_.size()];
    ContributionListView* view = view_;
    return onThreadOf(view, [&] {
      const Clock::time_point begun = Clock::now();
      view->slot_onNotifyExpendTopUserChange(push, 0, QString());
      return nanosSince(begun);
    });
  }
  double barePush() {
    const ExpendTopUser entry = pushes_[bareNext_++ % pushes_.size()];
    const Clock::time_point begun = Clock::now();
    const auto old = std::find_if(bare_.begin(), bare_.end(),
                                  [&entry](const ExpendTopUser& listed) { return listed._uid == entry._uid; });
    if (old != bare_.end()) bare_.erase(old);
    bare_.insert(std::upper_bound(bare_.begin(), bare_.end(), entry, &greater), entry);
    return nanosSince(begun);
  }

  ContributionListView* const view_ = new ContributionListView;  // on the third view thread
  QList<ExpendTopUser> bare_;
  std::vector<ExpendTopUser> pushes_;
  std::vector<QVariant> variants_;
  size_t viewNext_ = 0;
  size_t bareNext_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The audience list's trace lines go nowhere: what is measured is the lists' work, not the log's.
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
  AudienceBench().run();
  ContributionBench().run();
  return 0;
}
