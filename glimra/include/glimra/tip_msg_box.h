// The notice box over the tray icon: one row per friend or group with waiting notices ("name
// (count)", plain text), oldest first; a click opens that sender's notices through the tray
// manager. It follows the waiting notices by itself; the main panel shows, hides and places it.
// UI thread; made and kept by SystemTrayManager.
#pragma once

#include <QWidget>

class QListWidget;
class SystemTrayManager;

class TipMsgBox : public QWidget {
  Q_OBJECT
 public:
  explicit TipMsgBox(SystemTrayManager* manager);

  bool isHaslistViewItem() const;
  // Opens the first listed sender's notices, as a click on its row would.
  void clickFirstListviewItem();
  // The rows as shown, top to bottom.
  QStringList rows() const;

 private:
  void refresh();
  void openRow(int row);

  SystemTrayManager* manager_;
  QListWidget* list_;
};
