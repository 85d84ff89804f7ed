// Turns the hall program's texts into signals of the shared view hub. Created on first use by
// the login view (UI thread), before the hall program can connect, and never deleted.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QObject>
#include <QString>

class ProcessAgent;

class POOLRIX_EXPORT HallMsgProcessView : public QObject {
  Q_OBJECT
 public:
  static HallMsgProcessView* instance();
  ~HallMsgProcessView() override;

  // One command of the hall program, compared exactly: "getskin", any text holding
  // "openchannelid:" (the decimal 32-bit channel id follows), "OpenCurShow", "CloseCurShow",
  // "hideCurShow"; anything else is ignored.
  static void dispatch(const QString& strMsg);

 private slots:
  void slot_dataFromHall(QString strMsg);

 private:
  explicit HallMsgProcessView(QObject* parent = nullptr);

  static HallMsgProcessView* m_pInstance;
};
