// The audience feeder at 100 000 users, on this thread with its ticks driven directly (no timer),
// against a raw QMap doing the same work. "ratio p50" is the feeder's time over the map's.
//
// - Loading: 2 000 audience pages of 50 queued and worked one by one, against inserting the same
//   records into a QMap in pages of 50.
// - One presence change in a full store: an arrival push then a leave push of one more user,
//   against a raw QMap insert and remove.
// - getAudiences of the full store, against a raw QMap copy the caller owns (detached, as the
//   views' copy must be: one still shared would be copied whole by the feeder's next write).
#include <QCoreApplication>
#include <QMap>
#include <QThread>

#include <vector>

#include "audience_bridge.h"
#include "dorvant/records/room_converted_records.h"
#include "interleaved.h"
#include "shared_types.h"

namespace {

constexpr int kUsers = 100000;
constexpr int kPageSize = AudienceBridge::kPageSize;
constexpr int kPages = kUsers / kPageSize;
constexpr quint64 kRoom = 20001;
constexpr quint64 kSelf = 9;
constexpr quint64 kFirstUser = 100000;

class Host final : public AudienceHost {
 public:
  quint64 currentChannelId() const override { return kRoom; }
  SHOW_USER_INFO currentUser() const override { return self; }
  void storeCurrentUser(const SHOW_USER_INFO& user) override { self = user; }
  ANCHOR_INFO currentAnchor() const override { return ANCHOR_INFO(); }
  void storeCurrentAnchor(const ANCHOR_INFO&) override {}
  void decorate(SHOW_USER_INFO& user) const override { user.extInt4 = 0; }
  void requestUserPage(int) override {}
  void requestRobotPage(int) override {}
  SHOW_USER_INFO self;
};

UserInfo entry(quint64 uid) {
  UserInfo user;
  user._uid = uid;
  user._vyid = uid + 7;
  user._calias = QStringLiteral("user %1").arg(uid);
  user._grow_value = QStringLiteral("1234");
  user._header_pic_id = QStringLiteral("pic");
  user._vip_level = 2;
  return user;
}

class Bench {
 public:
  Bench() {
    host_.self.userId = kSelf;
    host_.self.nickName = QStringLiteral("self");
    for (int p = 0; p < kPages; ++p) {
      GetOnlineUserInfoResponse page;
      page._channel_id = kRoom;
      page._index = static_cast<quint64>(p);
      page._singlepack_count = kUsers;
      page._online_count = kUsers;
      for (int i = 0; i < kPageSize; ++i) {
        const UserInfo user = entry(kFirstUser + static_cast<quint64>(p * kPageSize + i));
        page.online_user_info << user;
        records_.push_back(AudienceBridge::userRecord(user, host_.self));
      }
      pages_.push_back(QVariant::fromValue(page));
    }
    UserOnlineNotify arrival;
    static_cast<UserInfo&>(arrival) = entry(kFirstUser + kUsers);
    arrival.group_id = kRoom;
    arrival_ = QVariant::fromValue(arrival);
    ExitChannelNotify left;
    left._channel_id = kRoom;
    left._operator_uid = arrival._uid;
    left._by_operator_uid = arrival._uid;
    leave_ = QVariant::fromValue(left);
    extra_ = AudienceBridge::userRecord(arrival, host_.self);
  }

  void run() {
    vybench::CompareInterleaved(
        "loading 100000 users in 2000 pages (per load)", 11, 1, [this](int) { load(); }, [this](int) { rawLoad(); });
    load();
    rawLoad();
    vybench::CompareInterleaved(
        "one arrival and leave in a 100000-user store", 101, 1000, [this](int n) { presence(n); },
        [this](int n) { rawPresence(n); });
    vybench::CompareInterleaved(
        "getAudiences of 100000 users", 51, 1, [this](int n) { copies(n); }, [this](int n) { rawCopies(n); });
  }

 private:
  void load() {
    bridge_.clearAll();
    for (const QVariant& page : pages_) {
      bridge_.slot_onGetOnlineUserInfo(page, 0, 0, QString());
      bridge_.slot_UserTaskRun();
    }
  }
  void rawLoad() {
    raw_.clear();
    for (std::size_t first = 0; first < records_.size(); first += kPageSize)
      for (std::size_t i = first; i < first + kPageSize; ++i) raw_.insert(records_[i].userId, records_[i]);
  }
  void presence(int n) {
    for (int i = 0; i < n; ++i) {
      bridge_.slot_onNotifyUserOnline(arrival_, 0, QString());
      bridge_.slot_onNotifyExitChannel(leave_, 0, QString());
    }
  }
  void rawPresence(int n) {
    for (int i = 0; i < n; ++i) {
      raw_.insert(extra_.userId, extra_);
      raw_.remove(extra_.userId);
    }
  }
  void copies(int n) {
    for (int i = 0; i < n; ++i) {
      QMap<quint64, SHOW_USER_INFO> out;
      bridge_.getAudiences(out);
      sink_ += out.size();
    }
  }
  void rawCopies(int n) {
    for (int i = 0; i < n; ++i) {
      QMap<quint64, SHOW_USER_INFO> out = raw_;
      out.detach();
      sink_ += out.size();
    }
  }

  Host host_;
  AudienceBridge bridge_{host_, QThread::currentThread(), AudienceBridge::Ticks::Manual};
  std::vector<QVariant> pages_;
  std::vector<SHOW_USER_INFO> records_;
  QVariant arrival_;
  QVariant leave_;
  SHOW_USER_INFO extra_;
  QMap<quint64, SHOW_USER_INFO> raw_;
  long long sink_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});  // the feeder's trace
  registerSharedTypes();
  Bench().run();
  return 0;
}
