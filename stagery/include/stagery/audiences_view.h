// The audience list of a live room: one list item per member, ordered by a sort key that puts
// people before robots and higher VIP, noble and manage levels first. It follows the room agent's
// audience (pages of online users, members coming, going and changing, noble titles), the pushed
// audience count, and four lists of limited users: those a manager forbade to type or to talk,
// and those whose texts or voice the own user rejected (kept in step with the chat panes' list).
// A member on the limit-word or the own text-reject list is marked with status lamp 4.
//
// Items: role 257 (Qt::UserRole + 1) the sort key, role 258 the member's SHOW_USER_INFO, size
// 423 x 22. They are made, changed and freed on the thread that made the view (the window's): the
// signals that carry them come on that thread, with items that exist while the signal is handled.
// An item belongs to the window once it is in the window's model; clearList and the end of the
// view free the others.
//
// Sort keys, decimal texts joined: "1" for a person or "2" for a robot (user number starting
// with "44"), 6 - VIP level, 8 - noble level, 9 - manage level, then "0" for a member who came one
// by one (until the first change) and nothing for one from a page, "_" and the user id. Keys
// compare as text: "-" sorts before digits, and ids by their characters, not their value.
//
// Count (the hub's sig_updateAudienceCount): the listed members while the service counts fewer
// than 50, else the service's count (+1 right after an arrival, -1 after a departure); a pushed
// count is passed on as it comes.
//
// Threads: the view takes no parent, moves onto the third view thread and runs its slots there;
// the window calls its methods from the thread that made it and disposes of it with deleteLater.
// The maps, the four lists and the limit type are read and replaced under the map lock.
#pragma once

#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class AudienceItems;
struct ItemSideLink;
class QStandardItem;
class RoomAgent;
class RoomCommonDataMgr;
class SharedViewSigSender;

// What the audience list reads of the room: by default the room agent's audience, channel and
// state. Called on the view thread; must outlive the view.
class STAGERY_EXPORT AudienceSource {
 public:
  virtual ~AudienceSource();
  virtual void getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const = 0;
  virtual bool getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const = 0;
  virtual quint64 currentChannelId() const = 0;
  virtual bool isInRoom() const = 0;
};

// Where the audience list reaches the room; null ones are today's.
struct AudiencesViewCollaborators {
  QObject* window = nullptr;               // the window: the items' side of the view goes with it
  RoomAgent* rooms = nullptr;              // its signals feed the view, its requests carry the view's
  const AudienceSource* source = nullptr;  // null: that room agent
  RoomCommonDataMgr* cache = nullptr;      // the own user's id
  SharedViewSigSender* hub = nullptr;
};

class STAGERY_EXPORT AudiencesView : public QObject {
  Q_OBJECT
 public:
  // The parent is not taken: the view moves to its thread (see above). Give the window: the
  // part of the view that keeps the items stays on the window's thread as its child.
  explicit AudiencesView(QObject* parent = nullptr);
  explicit AudiencesView(AudiencesViewCollaborators with);
  ~AudiencesView() override;

  // Stops the list for good: no more items, signals or counts; the items in no model are freed.
  // On the window's thread.
  void clearList();
  // Whether the window should redraw now: the oldest refresh notice's flag (false when none).
  bool slotEntered();
  // The items by sort key (the list's order).
  void getAudienceMap(QMap<QString, QStandardItem*>& out);
  // The room agent's audience.
  void getAudienceMap(QMap<quint64, SHOW_USER_INFO>& out);
  int getChannelLimitType();
  void getLimitWordUsers(QList<quint64>& out);
  void getLimitVoiceUsers(QList<quint64>& out);
  void getILimitWordUsers(QList<quint64>& out);
  void getILimitVoiceUsers(QList<quint64>& out);
  void setLimitWordUsers(QList<quint64>& users);
  void setLimitVoiceUsers(QList<quint64>& users);
  void setILimitWordUsers(QList<quint64>& users);
  void setILimitVoiceUsers(QList<quint64>& users);
  bool isRejectWord(quint64 userId);
  bool isRejectVoice(quint64 userId);
  void changeOneUserInfo(SHOW_USER_INFO info);
  // Files a listed member again under the record's key (and lamp).
  void updateOneUserInfo(SHOW_USER_INFO info);

 signals:
  void sig_updateAudience();
  void sig_audienceEnter(quint64 audienceId, QStandardItem* pItem);
  // The item is out of the view's maps and the window's to free.
  void sig_audienceLeave(quint64 audienceId, QStandardItem* pItem);
  void sig_changeAudience(SHOW_USER_INFO audienceinfo);
  void sig_updateChnlLimit(int channelLimitType);

 public slots:
  void slot_audienceEnter(quint64 audienceId);
  void slot_audienceLeave(quint64 audienceId);
  void slot_changeOneUserInfo(quint64 nUserId);
  void slot_onNotifySetNoble(QVariant res, int err_no, QString err_msg);
  void slot_channelWriteLimit(int limitType);
  void slot_onNotifySetChannelWriteLimit(quint64 adminId, quint64 limitType);
  void setUserlistWidget(quint64 user_id, quint64 block_type, quint64 operation);
  void setUserlistWidget(quint64 admin_id, quint64 user_id, quint64 block_type, quint64 operation);
  void updateUserListWidgetStatusLamp(int channelLimitType);
  void slot_onGetOnlineUserInfo(int nChannelID);
  void slot_onGetChannelLimitUserList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelLimitUser(quint64 userId, int operatorType, int operatorOper);
  void slot_onNotifySetChannelLimitUser(quint64 userId, quint64 operatorId, int operatorType, int operatorOper);
  void slot_onRejectWordMsg(quint64 nUserId);
  void slot_onRejectVoiceMsg(quint64 nUserId);
  void slot_onAllowWordMsg(quint64 nUserId);
  void slot_onAllowVoiceMsg(quint64 nUserId);
  void slot_enterChannelSucced(qint64 nChannelId);
  void slot_changeUserInfo(quint64 nUserId);
  void slot_RefreshAudienceCount(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_NotifyAudienceCount(QVariant res, int err_no, QString err_msg);

 private:
  // One member as the item side files it.
  struct Member {
    quint64 userId = 0;
    QString key;
    SHOW_USER_INFO record;
  };

  QString generateSortKey1(const SHOW_USER_INFO& info);
  QString generateSortKey2(const SHOW_USER_INFO& info);
  bool isRobot(const QString& number);
  // Lists a new member's key and adds the member to `filed` (for the item side); under the map
  // lock.
  void insertAudience(const SHOW_USER_INFO& info, QList<Member>& filed);
  void insertAudiencesMap(const QMap<quint64, SHOW_USER_INFO>& audiences);
  void check();
  void checkLight(SHOW_USER_INFO& info);

  // The count as the hub hears it; `delta` stands for an arrival (+1) or a departure (-1).
  void reportCount(int delta = 0);
  // Re-files the member the agent knows, with the lamp given (when not negative).
  void refileFromAgent(quint64 userId, int lamp = -1);
  // Both limit lists after a manager's action (type 2 text, 1 voice; option 1 forbids).
  void applyLimit(quint64 userId, int operatorType, int operatorOper);
  bool frozen() const { return clearing_.load(); }
  // One of the four lists copied in or out, under the map lock.
  void copyList(const QList<quint64>& from, QList<quint64>& to);

  AudiencesViewCollaborators with_;
  const AudienceSource* source_;
  AudienceSource* ownSource_ = nullptr;        // the room agent's, when none was given
  const std::shared_ptr<ItemSideLink> items_;  // to the item side (list_item_side.h)

  QMutex mapMutex_;              // the keys, the four lists and the limit type
  QMap<quint64, QString> keys_;  // the listed members' sort keys
  QMutex flagMutex_;
  QList<bool> refreshFlags_;
  bool firstCheck_ = true;
  std::atomic<bool> clearing_{false};
  int channelLimitType_ = 0;
  QList<quint64> limitWordUsers_;
  QList<quint64> limitVoiceUsers_;
  QList<quint64> ownWordRejects_;
  QList<quint64> ownVoiceRejects_;
  std::atomic<int> serverCount_{0};

  friend class AudienceItems;
};
