// The friends' messages kept by the server (the last 60 days) are asked for once per sign-in:
// they come back as received messages, which the login view stores, so asking again at every
// friend list (every window's view, every reload) would store them again. UI thread.
#pragma once

#include "dorvant/records/im_records.h"

#include <QObject>

class SessionHistory : public QObject {
  Q_OBJECT
 public:
  static SessionHistory* instance();

  // Asks for the history of every friend of the branches, in branch order (a friend in two
  // branches twice, a branch missing from the map none), unless it was asked this sign-in.
  void askOnceForFriendsOf(const Vy_GetBranchListResponse& branches);

 private slots:
  void slot_loginResponse(LoginResponseData answer);

 private:
  SessionHistory();

  int signIns_ = 0;
  int askedAt_ = -1;  // the sign-in the history was asked in
};
