// The two questions before leaving a chat group for good: GroupDrop asks the owner whether to
// dissolve the group and blocks every other window while it is open; GroupQuit asks a member
// whether to leave it and blocks nothing. "确定" sends the one request and closes at once (the
// group page shows the outcome); "取消" and the frame's close button send nothing. The group's
// name stands in the question as text. Each deletes itself when closed. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QString>
#include <QWidget>

class QTextEdit;

class FRONVEL_EXPORT GroupLeaveDialog : public QWidget {
  Q_OBJECT
 public:
  void setGroupId(quint64 groupId) { groupId_ = groupId; }
  quint64 groupId() const { return groupId_; }
  // Writes the question with the group's name.
  void setGroupName(const QString& name);

 public slots:
  void slot_confirm();

 protected:
  // What tells the two apart.
  struct Kind {
    const char* objectName;
    QString title;
    const char* pictureName;
    Qt::WindowModality modality;
    QString questionStart;  // %1 the dark tag, %2 the closing tag
    QString questionEnd;
    void (*send)(quint64 groupId);
  };
  GroupLeaveDialog(QWidget* parent, Kind kind);

 private:
  const Kind kind_;
  QTextEdit* text_;
  quint64 groupId_ = 0;
};

class FRONVEL_EXPORT GroupDrop : public GroupLeaveDialog {
  Q_OBJECT
 public:
  explicit GroupDrop(QWidget* parent = nullptr);
};

class FRONVEL_EXPORT GroupQuit : public GroupLeaveDialog {
  Q_OBJECT
 public:
  explicit GroupQuit(QWidget* parent = nullptr);
};
