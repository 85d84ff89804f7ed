// Classes the library exports for programs built against it that name them; none has behaviour
// and nothing in the client makes them. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QObject>
#include <QWidget>

class FRONVEL_EXPORT VyMainTop : public QWidget {
  Q_OBJECT
 public:
  explicit VyMainTop(QWidget* parent = nullptr);
};

class FRONVEL_EXPORT Fronvel {
 public:
  Fronvel();
  ~Fronvel();
  Fronvel& operator=(const Fronvel&);
};

class FRONVEL_EXPORT SysTrayIcoMgr : public QObject {
  Q_OBJECT
 public:
  explicit SysTrayIcoMgr(QObject* parent = nullptr);
};
