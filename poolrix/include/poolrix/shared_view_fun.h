// The windows' and room views' way to the hall program: every text goes through the process
// agent unchanged. Created on first use and never deleted; runs on its caller's thread.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QObject>
#include <QString>

class POOLRIX_EXPORT SharedViewFun : public QObject {
  Q_OBJECT
 public:
  static SharedViewFun* instance();
  ~SharedViewFun() override;

  void openHall();
  // Two messages: the current room's name, then the hall's confirmation flag for it.
  void rebackHall(const QString& name, bool flag);
  void sendMsgToHall(const QString& text);

 private:
  explicit SharedViewFun(QObject* parent = nullptr);

  static SharedViewFun* m_pInstance;
};
