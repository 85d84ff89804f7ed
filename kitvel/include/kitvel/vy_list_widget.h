// A list whose rows are row widgets (VyItemListWidget), with integer keys in the items (roles -1
// and -2), a selected-row colour painted on the item backgrounds, hover colouring, a right-press
// menu per row, and the row widgets' signals relayed as the list's own. UI thread.
#pragma once

#include <QColor>
#include <QListWidget>
#include <QVariant>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class QMenu;

class KITVEL_EXPORT VyItemListWidget : public QWidget {
  Q_OBJECT

 public:
  explicit VyItemListWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  // Connects ShowRightMenu(qint64) to the menu's slot of that name when it has one.
  void SetItemMenu(QMenu* menu);
  void SetItemDate(qint64 value);
  void SetSelected(bool selected);
  bool GetSelectedState() const;
  void SetWidgetItemPointer(QListWidgetItem* item);
  void delListItem();
  void SetOldItemBgColor(QColor color);
  void SetCurItemBgColor(QColor color);
  void SetDefItemBgColor(QColor color);

 signals:
  void ItemDataValue(qint64 key);
  void ShowRightMenu(qint64 key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QColor m_oldBgColor{255, 255, 255};
  QColor m_curBgColor{100, 255, 0};
  QColor m_defBgColor{255, 255, 255};
  bool m_selected = false;
  QListWidgetItem* m_item = nullptr;  // not owned
  qint64 m_itemValue = 0;
  QMenu* m_menu = nullptr;  // not owned
};

class KITVEL_EXPORT VyListWidget : public QListWidget {
  Q_OBJECT

 public:
  // The item data roles of a row's two keys; rows are found and hovers reported by the first.
  static constexpr int kKeyRole = -1;
  static constexpr int kSecondKeyRole = -2;

  explicit VyListWidget(QWidget* parent = nullptr);

  void InsertItem(int row, VyItemListWidget* widget);
  void RemoveItem(int row);
  void RemoveItem(VyItemListWidget* widget);
  void ClearListWidget();
  QWidget* GetItemWidget(int row);
  void SetItemData(int row, QVariant value, int role);
  int GetItemData(int row, int role);
  int GetItemRowFromData(QVariant key);
  void setClickRow(int row);
  void SetCurPosBgClr(QListWidgetItem* item);
  void SelectDelRow(int row);
  void SetDefItemColor(QColor color);
  void SetSelItemColor(QColor color);
  void SetBackgroundColor(QColor color);
  void SetBackgroundImage(QString path);
  void SetBackgroundTransparent();

 signals:
  void ItemData(int row);
  void ItemDataValue(qint64 key);
  void ShowUserInfoCard(qint64 id, bool show);
  void ShowRightMenu(qint64 key);
  void siganl_ClickedItem(VyItemListWidget* widget);

 protected slots:
  void ClickedItem(QListWidgetItem* item);
  void DoubleClickedItem(QListWidgetItem* item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor m_defItemColor{255, 255, 255};
  QColor m_selItemColor{143, 200, 253};
  int m_previousRow = -1;
  int m_currentRow = -1;
};
