// The room window's level tips: the signed-in user's level and the room anchor's, asked of the
// service through TipBoxView and read from the user cards the user information agent makes of
// its answers. The window shows each where its person is named (the title's own level and the
// anchor's name); cards of other users are not the tips' business. UI thread.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QObject>
#include <QString>

class MyInfoView;
class TipBoxView;
class UserInfoView;

// The text of a level tip for the card: the user's level and experience, or the anchor's.
QString levelTip(const SHOW_USER_INFO& card, bool asAnchor);

class LevelTips : public QObject {
  Q_OBJECT
 public:
  explicit LevelTips(QObject* parent = nullptr);

  void askOwn();
  // Asks for the level of the anchor the room names now; nothing for no anchor.
  void askAnchor(quint64 anchorId);

 signals:
  void sig_ownLevel(int level, QString tip);
  void sig_anchorLevel(QString tip);

 private:
  TipBoxView* tips_;
  UserInfoView* users_;
  MyInfoView* me_;
  quint64 anchor_ = 0;
};
