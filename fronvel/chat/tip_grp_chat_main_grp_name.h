// The tip over a group chat window's name that shows the whole name when the title shows it cut:
// a top-level tool-tip window, white with rounded corners, exactly as wide as the name. It stays
// while the pointer is over it and hides (forgetting the name) when the pointer leaves. The name
// is shown as plain text. UI thread.
#pragma once

#include <QWidget>

#include "fronvel/fronvel_export.h"

class QLabel;

class FRONVEL_EXPORT TipGrpChatMainGrpName : public QWidget {
  Q_OBJECT

 public:
  explicit TipGrpChatMainGrpName(QWidget* parent = nullptr);

  void setGroupName(QString name);
  QString groupName() const { return name_; }

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* m_groupName;
  QString name_;
};
