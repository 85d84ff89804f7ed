// A title bar for a frameless window, offered to the host program: a version caption and a
// row of picture buttons whose close button asks what closing does (minimise or quit), or
// takes the answer the user asked to keep in "vy.ini". Also two empty exported widgets the
// panel's layout names. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "glimra/close_vy_hint.h"

#include <QPointer>
#include <QWidget>

class FRONVEL_EXPORT TopTitleBar : public QWidget {
  Q_OBJECT
 public:
  enum TitleType { Plain = 0, WithSkin = 1 };

  explicit TopTitleBar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TopTitleBar() override;

  void init();
  // 0 hides the medal, feedback and skin buttons; 1 the medal and feedback buttons.
  void SetType(TitleType type);
  CloseVyHint* closeHint() const { return hint_; }

 protected slots:
  void closeVy();
  void cancleCloseVy();
  // 1 minimise, 2 quit.
  void okCloseVy(int flag);

 private:
  QPointer<CloseVyHint> hint_;
};

class FRONVEL_EXPORT VyMainBottom : public QWidget {
  Q_OBJECT
 public:
  explicit VyMainBottom(QWidget* parent = nullptr) : QWidget(parent) {}
};

class FRONVEL_EXPORT VyMainMid : public QWidget {
  Q_OBJECT
 public:
  explicit VyMainMid(QWidget* parent = nullptr) : QWidget(parent) {}
};
