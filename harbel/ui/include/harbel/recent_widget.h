// The recent-channel popup: a frameless tool window under the hall's recent button with one
// list of the channels the user visited lately. The list fills itself from the hall's
// recent-channel answers; a click on a row lowers the hall window and asks the client to open
// that channel. The popup closes itself when it loses the activation. UI thread only.
#pragma once

#include "harbel/common_data_define.h"

#include <QListView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QWidget>

namespace harbel {

class HttpMgr;
class LocalSocketMgr;

enum RecentChannelRole { ChannelIdRole = Qt::UserRole + 1, ChannelInfoRole = Qt::UserRole + 2 };

// Paints one row: hover background, picture (the channel's file, a built-in head or the default
// picture), name, "ID:" line and the live mark.
class RecentChannelDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class RecentChannelList : public QListView {
  Q_OBJECT

 public:
  RecentChannelList(HttpMgr* http, LocalSocketMgr* link, QWidget* parent = nullptr);

  QStandardItemModel* channelModel() const { return m_model; }

 public slots:
  void slot_RecentChannel(const QList<harbel::CHANNEL_INFO>& recentChannelList);
  void slot_enterChannel(const QModelIndex& index);

 private:
  LocalSocketMgr* m_link;
  QStandardItemModel* m_model;
  RecentChannelDelegate* m_delegate;
};

class RecentWidget : public QWidget {
  Q_OBJECT

 public:
  RecentWidget(HttpMgr* http, LocalSocketMgr* link, QWidget* parent = nullptr);

  RecentChannelList* list() const { return m_recentListView; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  RecentChannelList* m_recentListView;
};

}  // namespace harbel
