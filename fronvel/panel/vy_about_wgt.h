// The about box: version and build date, copyright lines, the live site's address as a link,
// and a top band in the current skin's colour that follows skin changes. Deletes itself when
// closed. UI thread.
#pragma once

#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"
#include "kitvel/base_widget.h"

#include <QVariant>

class FRONVEL_EXPORT VyAboutWgt : public BaseWidget {
  Q_OBJECT
 public:
  explicit VyAboutWgt(QWidget* parent = nullptr);

  // Where the installed version is read ("data/version" of an INI file): "readme.txt" in the
  // program's folder unless set (tests).
  static QString readmePath();
  static void setReadmePath(const QString& path);

 public slots:
  void openLiveUrl();
  void setSkinData(SkinData skindata);
  void slot_skinChanged(QVariant vskindata);

 private:
  SkinData skin_;
};
