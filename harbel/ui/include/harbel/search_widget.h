// The channel search box of the hall's title bar: a framed input line with its own edit menu
// and a search button. Return in the line or a click on the button emits SearchSignal once
// with the trimmed text percent-encoded for a query value; blanks alone emit nothing.
// UI thread only.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QWidget>

namespace harbel {

class VyPushButtonEx;

// The trimmed text's UTF-8 bytes, every byte but A-Z a-z 0-9 - . _ ~ as "%XX"; empty for
// blanks only.
QString encodeSearchText(const QString& text);

// The input line (the name is the one the rest of the hall uses).
class SeachLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit SeachLineEdit(QWidget* parent = nullptr);

  QMenu* menu() const { return m_menu; }
  // Shows the menu's actions that make sense now: cut and copy for a selection that is not
  // blank, paste for a clipboard text that is not blank, select-all for a line that is not.
  void updateMenuActions();

 signals:
  void signal_EnterPress();

 public slots:
  void EnterPress();
  void slot_Cut();
  void slot_Copy();
  void slot_Paste();
  void slot_GetAll();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QMenu* m_menu;
  QAction* m_cut;
  QAction* m_copy;
  QAction* m_paste;
  QAction* m_selectAll;
};

class SearchWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SearchWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  SeachLineEdit* lineEdit() const { return m_searchLineEdit; }
  VyPushButtonEx* searchButton() const { return m_searchBtn; }

 signals:
  void SearchSignal(const QString& context);

 public slots:
  void SearchChnInfo();

 protected:
  // Return reaches the box too after the line has handled it; the line's own Return already
  // searched, so the box only keeps the key from going further.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SeachLineEdit* m_searchLineEdit;
  VyPushButtonEx* m_searchBtn;
};

}  // namespace harbel
