// The popup under the main head's channel search box: the local channel index's rows whose key
// holds the typed text (case-sensitive, in key order), 30 pixels each with a 16 x 16 picture and
// a caption drawn on one line; a hint when nothing matches (that Return searches the service, or
// that the service found no such channel). A click on a row hands its record
// back (sigClickedItem). A parentless tool window, hidden and shown again, never rebuilt; its
// owner deletes it. UI thread.
#pragma once

#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"
#include "fronvel/pages/search_info.h"
#include "kitvel/round_rect_widget.h"

#include <QColor>
#include <QListView>
#include <QMap>
#include <QStyledItemDelegate>
#include <QVariant>

class QPushButton;
class QStandardItem;
class QStandardItemModel;

class FRONVEL_EXPORT SearchResultListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SearchResultListDelegate(QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 public slots:
  void slot_skinChanged(QVariant vskindata);

 private:
  void applySkin(const SkinData& skin);

  QColor selected_{QStringLiteral("#E8D2DD")};
  QColor hover_{QStringLiteral("#E8D2DD")};
  int leftMargin_ = 6;
};

class FRONVEL_EXPORT SearchResultListView : public QListView {
  Q_OBJECT
 public:
  explicit SearchResultListView(QWidget* parent = nullptr);
  ~SearchResultListView() override;

  void addSearchInfo(const SearchInfo& info);
  void clearSearchInfo();
  void adjustHeight();
  int rowCount() const;

 signals:
  void sigClickedItem(SearchInfo searchInfo);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStandardItemModel* model_;
  QMap<QString, QStandardItem*> items_;
  SearchResultListDelegate* delegate_;
};

class FRONVEL_EXPORT SearchResultWidget : public RoundRectWidget {
  Q_OBJECT
 public:
  explicit SearchResultWidget(QWidget* parent = nullptr);

  // The local rows holding the text, or the hint: after the service was searched (`searched`) that
  // the channel was not found, else that the service can be searched.
  void showSearchInfoList(QString text, bool searched = false);
  SearchResultListView* listView() const { return list_; }

 signals:
  void sigClickedItem(SearchInfo searchInfo);
  void sigSearch(QString searchText, int searchType);

 public slots:
  void clickedItem(SearchInfo searchInfo);
  void on_noResultButton_clicked();
  void on_aboutButton_clicked();
  void slot_skinChanged(QVariant vskindata);

 private:
  void applyHoverColour(const QString& colour);

  SearchResultListView* list_;
  QWidget* hint_;
  QPushButton* noResult_;
  QPushButton* about_;
  int searchType_ = e_searchChannel;
  QString searchText_;
};
