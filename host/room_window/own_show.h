// Whether the room's show is the signed-in user's, decided afresh from the room's state as it
// changes: the anchor the room names, who holds the first microphone and the role the
// microphone side gave the user. The anchor's information comes on entering only when somebody
// already holds the first microphone, and the user who takes an empty one is named by the queue
// and his role before (or without) a new anchor record, so any one of the three naming him makes
// the show his. UI thread.
#pragma once

#include "dorvant/records/mic_mode_types.h"

#include <QObject>

class OwnShow : public QObject {
  Q_OBJECT
 public:
  explicit OwnShow(quint64 me, QObject* parent = nullptr);

  bool isOwn() const { return own_; }
  // 0: the room names no anchor.
  void setAnchor(quint64 anchorId);
  // 0: nobody holds the first microphone.
  void setFirstOnMicrophone(quint64 userId);
  void setRole(UserRole role);

 signals:
  // The show became the user's, or stopped being his.
  void sig_changed(bool own);

 private:
  void decide();

  const quint64 me_;
  quint64 anchor_ = 0;
  quint64 first_ = 0;
  bool anchorRole_ = false;
  bool own_ = false;
};
