// The one-line input dialogs: a small frameless window with a title bar, a hint, a line of at
// most 20 characters and the buttons OK and cancel. It only collects the text: OK hides it and
// emits sig_confirm with the line as it stands (empty too); cancel and the title bar's close
// button hide it and emit sig_close. Callers make one without parent, keep it, fill the line
// and show it again; each dialog also keeps the subject it was last opened for (setSubject), so
// that a confirmation acts on that subject whatever was chosen elsewhere meanwhile. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "kitvel/vy_move_widget.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class TopTittle;

class FRONVEL_EXPORT InputInfoWidget : public VyMoveWidget {
  Q_OBJECT
 public:
  explicit InputInfoWidget(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  void setHintText(const QString& text);
  void setInputText(const QString& text);
  QString inputText() const;

  // What the dialog was opened for; the caller reads it back on confirmation.
  void setSubject(const QVariant& subject) { subject_ = subject; }
  QVariant subject() const { return subject_; }

 signals:
  void sig_close();
  void sig_confirm(QString inputText);

 public slots:
  void slot_close();
  void on_confirmButton_clicked();
  void on_cancelButton_clicked();

 private:
  TopTittle* topTittleWidget;
  QLabel* hintLabel;
  QLineEdit* inputEdit;
  QPushButton* confirmButton;
  QPushButton* cancelButton;
  QVariant subject_;
};

// A new branch name.
class FRONVEL_EXPORT AddCrowNameWidget : public InputInfoWidget {
  Q_OBJECT
 public:
  explicit AddCrowNameWidget(QWidget* parent = nullptr);
};

// A branch's new name.
class FRONVEL_EXPORT RenameCrowNameWidget : public InputInfoWidget {
  Q_OBJECT
 public:
  explicit RenameCrowNameWidget(QWidget* parent = nullptr);
};

// A friend's remark name.
class FRONVEL_EXPORT RenameFriendNameWidget : public InputInfoWidget {
  Q_OBJECT
 public:
  explicit RenameFriendNameWidget(QWidget* parent = nullptr);
};

// The remark name of one of the user's channels.
class FRONVEL_EXPORT ModifyChannelRemarkWidget : public InputInfoWidget {
  Q_OBJECT
 public:
  explicit ModifyChannelRemarkWidget(QWidget* parent = nullptr);
};
