// The windows' and room views' way to the hall program: every text goes through the process
// agent unchanged; and three room actions. Created on first use and never deleted; runs on its
// caller's thread.
#pragma once

#include "dorvant/records/room_requests.h"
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

  // Room actions for the room window, through the room agent.
  // Puts a user on the current channel's black list, as the signed-in user.
  void addUserToBlackList(quint64 userId, const QString& nickName, const QString& reason);
  void setKickChannelUser(qint64 userId, int duration, const QString& reason);
  bool hasAuthority(AuthorityGradeClass gradeClass, int level, int function);

 private:
  explicit SharedViewFun(QObject* parent = nullptr);

  static SharedViewFun* m_pInstance;
};
