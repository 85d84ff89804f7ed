// Renewal reminders: ExpireRemindMgr shows each reminder the expiry reminder view announces in a
// SysWarnWgt of its own, unless the user ticked "不再提示" in one of them; that choice is kept in
// "remindinfo.ini" of the user's settings folder and read again at the next start. The window
// offers the shop's membership page for the four membership keys. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "kitvel/vy_move_widget.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QPushButton;
class QTextEdit;

class FRONVEL_EXPORT ExpireRemindMgr : public QObject {
  Q_OBJECT
 public:
  // Created on the first call, listening from then on; lives until the process ends.
  static ExpireRemindMgr* instance();
  static ExpireRemindMgr* m_pInstance;

  // "remindinfo.ini" in the signed-in user's settings folder.
  static QString settingsFile();
  // 1 while reminders are suppressed.
  int noRemind() const { return noRemind_; }

 private slots:
  void vipremindInfo(QString strRemindContent, QString strCmd);
  void slot_SetNoRemind(int nState);

 private:
  explicit ExpireRemindMgr(QObject* parent = nullptr);
  int noRemind_ = 0;
};

class FRONVEL_EXPORT SysWarnWgt : public VyMoveWidget {
  Q_OBJECT
 public:
  explicit SysWarnWgt(int noRemind, QWidget* parent = nullptr);

  // The content is the reminder view's own HTML; it may show pictures of this library's
  // resources and nothing else, and its links are not followed.
  void setVipRemindInfo(QString content, QString cmd);
  // Whether cmd is one of the membership keys that offer the pay button.
  static bool offersPayment(const QString& cmd);

 signals:
  void sig_SetNoRemind(int nState);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void slot_close();
  void slot_pay();
  void slot_neveragain(int state);

 private:
  int noRemind_;
  QTextEdit* content_ = nullptr;
  QPushButton* payButton_ = nullptr;
  QCheckBox* neverAgain_ = nullptr;
};
