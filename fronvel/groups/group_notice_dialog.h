// The build every group notice and answer dialog shares: a frameless top-level window titled
// "群组邀请" that deletes itself when closed, filled by a GroupBaseWidget frame (title bar, close
// and minimise, dragging), a grey bar of 70 by 24 buttons along its bottom, and one of two
// bodies: a prompt icon beside a rich-text box, or a row of an icon and the labels of a
// sentence. A dialog that shows its group's name takes it from the groups view's information
// answers about its own group only (any window may have asked for any group). Texts a peer
// chose are shown as text. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "paneva/group_ui_records.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class GroupBaseWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextEdit;

class FRONVEL_EXPORT GroupNoticeDialog : public QWidget {
  Q_OBJECT
 public:
  // The group the dialog is about; 0 until it is given.
  quint64 groupId() const { return groupId_; }
  // Shows the group's name where the dialog has one; the groups view's answer calls it.
  virtual void setGroupName(const QString& name);

 public slots:
  // An information answer: its name is shown when it is about the dialog's group.
  void slot_onGetGroupInfo(GetGroupInfoResponse_UI info);

 protected:
  // frameMargin: around the frame, on every side.
  GroupNoticeDialog(QWidget* parent, const char* objectName, QSize size, int frameMargin = 0);

  GroupBaseWidget* frame() const { return frame_; }
  void setGroup(quint64 groupId) { groupId_ = groupId; }
  // Connects the groups view's information answers to slot_onGetGroupInfo.
  void followGroupInformation();

  // A button of the bottom bar at x; it closes the dialog unless told otherwise.
  QPushButton* barButton(const char* objectName, const QString& text, int x, bool closes = true);
  // The text-box body: the prompt icon and a transparent read-only rich-text box; the frame's
  // title becomes "群组邀请".
  QTextEdit* textBoxBody();
  // The row body at the geometry: the row's icon first; the caller adds the sentence's labels
  // and ends the row with rowEnd.
  QHBoxLayout* rowBody(QRect geometry);
  static void rowEnd(QHBoxLayout* row, int spacerWidth);
  // A label of a sentence, on `parent`; a name is blue. Plain text always.
  QLabel* sentenceLabel(QWidget* parent, const char* objectName, const QString& text, bool name = false);

 private:
  GroupBaseWidget* frame_;
  quint64 groupId_ = 0;
};
