// Who is on the room's stage: whoever holds the first microphone, the head of the room's
// microphone queue as the microphone side last announced it. He is named as the room's anchor
// record names him while that record is his (it may come before the queue, after it, or not at
// all), else as his entry in the queue names him; the show is the signed-in user's exactly while
// he holds the first microphone. An anchor record or a role that still names a user who left it
// keeps him on the stage no longer, so that leaving the first microphone ends his show. UI thread.
#pragma once

#include <QObject>
#include <QString>

class RoomStage : public QObject {
  Q_OBJECT
 public:
  explicit RoomStage(quint64 me, QObject* parent = nullptr);

  // 0 and empty: nobody is on the stage.
  quint64 anchorId() const { return shownId_; }
  QString anchorName() const { return shownName_; }
  bool isOwn() const { return own_; }

  // The room's anchor record; 0 when the room names none.
  void setAnchorRecord(quint64 anchorId, const QString& name);
  // The head of the queue and the name his entry gives; 0 when nobody holds the first microphone.
  void setFirstOnMicrophone(quint64 userId, const QString& name);

 signals:
  // Who is on the stage, or what he is called, changed.
  void sig_anchorChanged(quint64 anchorId, const QString& name);
  // The show became the user's, or stopped being his.
  void sig_ownChanged(bool own);

 private:
  void decide();

  const quint64 me_;
  quint64 record_ = 0;
  QString recordName_;
  quint64 first_ = 0;
  QString firstName_;
  quint64 shownId_ = 0;
  QString shownName_;
  bool own_ = false;
};
