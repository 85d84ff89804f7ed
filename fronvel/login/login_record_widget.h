// The popup list of stored logins under the login window's account field: one row per login
// with its round head picture and account; the row under the pointer is drawn large with a
// delete icon. A click on a row hands its record on; a click on the delete icon removes the
// row and asks for the login to be deleted. UI thread.
#pragma once

#include "dorvant/records/login_record.h"
#include "fronvel/fronvel_export.h"

#include <QListView>
#include <QMap>
#include <QStyledItemDelegate>
#include <QWidget>

class QStandardItem;
class QStandardItemModel;

class FRONVEL_EXPORT LoginRecordListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit LoginRecordListDelegate(QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where a delete icon was painted last, in the list's coordinates; empty before.
  static QRect& deleteIconRect();

 private:
  void paintLargeRow(QPainter* painter, const QRect& row, const LoginRecord& record, int mode) const;
  void paintSmallRow(QPainter* painter, const QRect& row, const LoginRecord& record) const;
  static QPixmap roundPixmap(const QPixmap& source, int diameter);

  QColor selectedColor{"#d7f0ff"};
  QColor hoverColor{"#d7f0ff"};
  int leftMargin = 14;
};

class FRONVEL_EXPORT LoginRecordListView : public QListView {
  Q_OBJECT
 public:
  static constexpr int kRecordRole = Qt::UserRole + 1;
  static constexpr int kOnDeleteIconRole = Qt::UserRole + 2;
  static constexpr int kRowHeight = 32;
  static constexpr int kExpandedRowHeight = 50;

  explicit LoginRecordListView(QWidget* parent = nullptr);

  void addRecord(const LoginRecord& record);
  void deleteRecord(const QString& loginId);
  // The row of the login, or the top row for an empty id.
  void expandRecord(const QString& loginId);
  void adjustHeight();

  QStandardItemModel* recordModel() const { return model_; }
  QStandardItem* expandedItem() const { return expandedItem_; }

 signals:
  void sigClickedItem(LoginRecord searchInfo);
  void sigDeleteRecord(QString loginId);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void expand(QStandardItem* item);

  QStandardItemModel* model_ = nullptr;
  QMap<QString, QStandardItem*> itemsById_;
  QStandardItem* expandedItem_ = nullptr;
};

class FRONVEL_EXPORT LoginRecordWidget : public QWidget {
  Q_OBJECT
 public:
  // The popup keeps at most this many logins: the most recent ones.
  static constexpr int kMaxRows = 8;

  explicit LoginRecordWidget(QWidget* parent = nullptr);

  // The logins in the order they were stored (the last is the most recent): the newest
  // eight are listed, newest on top and drawn large.
  void setLoginRecords(const QList<LoginRecord>& list);
  LoginRecordListView* listView() const { return listView_; }

 signals:
  void sigClickedItem(LoginRecord loginRecord);
  void sigDeleteRecord(QString loginId);

 public slots:
  void slot_DeleteRecord(QString loginId);

 private:
  void fitToList();

  LoginRecordListView* listView_;
};
