// The settings window of the main panel: the three hot keys (show the panel, open the hall, take
// a screenshot) and the automatic reply, read from and saved to the user's settings
// (UserSettingsIni). Saving emits the hot-key signals for each key that changed, with its new
// text (empty: cleared). UI thread; the caller owns it, closing hides it.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QKeySequenceEdit;
class QPlainTextEdit;

class SystemSettingWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SystemSettingWidget(QWidget* parent = nullptr);

  // Reads the stored settings into the fields (done at every show).
  void load();
  // Stores the fields and announces changed hot keys.
  void save();
  // The hot keys the desktop refused (another program holds them): their fields say they do
  // nothing, until a key is taken again.
  void setRefusedHotKeys(const QStringList& keys);

 signals:
  void sig_popMain(QString hotKey);
  void sig_popHall(QString hotKey);
  void sig_shortCutScreen(QString hotKey);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QKeySequenceEdit* popMain_;
  QKeySequenceEdit* popHall_;
  QKeySequenceEdit* cutScreen_;
  QCheckBox* autoReply_;
  QPlainTextEdit* replies_;
  QStringList refused_;
};
