// Three pages of the group settings dialog, plain forms that the dialog fills, reads and (for
// members who do not own the group) disables by the controls' object names:
// - GroupSetInfo: number and owner, name and remark, the notice and the introduction;
// - GroupSetCard: the member's group card (nickname, telephone twice, e-mail, remark);
// - GroupSetMode: who may join, how messages are shown, whether only managers talk.
// Texts are plain text, and each field stays below the byte size the service keeps of it.
// UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QWidget>

class FRONVEL_EXPORT GroupSetInfo : public QWidget {
  Q_OBJECT
 public:
  explicit GroupSetInfo(QWidget* parent = nullptr);
};

class FRONVEL_EXPORT GroupSetCard : public QWidget {
  Q_OBJECT
 public:
  explicit GroupSetCard(QWidget* parent = nullptr);
};

class FRONVEL_EXPORT GroupSetMode : public QWidget {
  Q_OBJECT
 public:
  explicit GroupSetMode(QWidget* parent = nullptr);

  // Checks the buttons of verification type 1-3, message mode 1-3 and talk mode 1-2; a value
  // outside its range leaves its buttons as they are.
  void setModes(int verifyType, int msgMode, int talkMode);
};
