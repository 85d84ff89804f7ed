// The channel tree: three fixed sections, "我的频道" (the user's own channels), "我的收藏"
// (favourites) and "最近访问" (recent visits), each a root row with a row per channel below,
// found by key ("myChannel+<id>", "collection+<id>", "recentVisit+<id>"). It shows what the
// channel page hands it, paints through MainChannelDelegate, turns a double click into
// sig_enterChannel and offers MainChannelMenu; every action of the user becomes one of its
// signals, after the tree applied it to itself. A channel is in a section at most once; adding
// it again updates its row in place. The remark dialog acts on the channel and section it was
// opened for. It never talks to the service. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "service_records/room_datas_def.h"

#include <QMap>
#include <QPointer>
#include <QTreeView>

class InputInfoWidget;
class MainChannelDelegate;
class MainChannelMenu;
class PromptWidget;
class QStandardItem;
class QStandardItemModel;

class FRONVEL_EXPORT MainChannelTree : public QTreeView {
  Q_OBJECT
 public:
  static constexpr int kRecordRole = Qt::UserRole + 1;    // a root's name, or a CHANLLISTCELLINFO
  static constexpr int kExpandedRole = Qt::UserRole + 2;  // a root: whether it is expanded

  explicit MainChannelTree(QWidget* parent = nullptr);
  ~MainChannelTree() override;

  // A record with vest level 0 removes the channel from the section instead.
  void addMyChannelItem(const CHANLLISTCELLINFO& info);
  void addCollectItem(const CHANLLISTCELLINFO& info);
  // atTop: a new row goes first (and the selection is cleared); a known one stays where it is.
  void addRecentVisitItem(const CHANLLISTCELLINFO& info, bool atTop);
  void removeMyChannelItem(quint64 channelId);
  void removeCollectItem(quint64 channelId);
  void removeRecentVisitItem(quint64 channelId);
  void getMyChannelInfo(quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const;
  void getCollectInfo(quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const;
  void getRecentVisitInfo(quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const;
  bool isCollected(const CHANLLISTCELLINFO& info) const;
  // A channel's new name, picture and short number, in every section that lists it and in the
  // local channel index.
  void updateChannelInfo(const QString& name, const QString& picName, quint64 channelId, int shortId);
  void updateMyChannelRemark(quint64 channelId, const QString& remark);
  void updateCollectRemark(quint64 channelId, const QString& remark);

  QStandardItemModel* itemModel() const { return model_; }
  MainChannelMenu* menu() const { return menu_; }

 signals:
  void sig_enterChannel(quint64 channelId);
  void sig_addCollect(quint64 channelId);
  void sig_removeCollect(quint64 channelId);
  void sig_removeRecentVisit(quint64 channelId);
  void sig_clearRecentVisit();
  void sig_searchChannelInfor(CHANLLISTCELLINFO channelInfo);
  void sig_modifyMyChannelRemarkName(quint64 channelId, QString remarkName);
  void sig_modifyCollectRemarkName(quint64 channelId, QString remarkName);
  void sig_addCreateChannel(quint64 channelId);

 public slots:
  void slot_enterChannel();
  void slot_addCollect();
  void slot_removeCollect();
  void slot_removeRecentVisit();
  void slot_clearRecentVisit();
  void slot_searchChannelInfor();
  void slot_modifyChannelRemarkName();
  void slot_modifyChannelRemarkName(QString remark);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  enum Section { MyChannels, Collection, RecentVisits };
  static QString keyOf(Section section, quint64 channelId);
  QStandardItem* root(Section section) const;
  void createRoot(Section section);
  void addChannelItem(int row, const CHANLLISTCELLINFO& info, Section section);
  void removeChannelItem(Section section, quint64 channelId);
  void find(Section section, quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const;
  void updateRemark(Section section, quint64 channelId, const QString& remark);
  void store(Section section, const CHANLLISTCELLINFO& info);
  void initMenu();
  void prompt(const QString& content);

  QStandardItemModel* model_ = nullptr;
  MainChannelDelegate* delegate_ = nullptr;
  QStandardItem* roots_[3] = {nullptr, nullptr, nullptr};
  QMap<QString, QStandardItem*> items_;
  MainChannelMenu* menu_ = nullptr;
  CHANLLISTCELLINFO menuRecord_;
  QString menuRoot_;
  QPointer<InputInfoWidget> remarkDialog_;
  QPointer<PromptWidget> prompt_;
};
