// The skin catalogue's view object, as far as the windows ask it so far: whether a skin is
// chosen and which. No skin list is read yet, so there is none; windows follow later choices
// through SharedViewSigSender::skinChanged. UI thread; created on first use, never deleted.
#pragma once

#include "dorvant/records/skin_data.h"
#include "stagery/stagery_export.h"

#include <QObject>

class STAGERY_EXPORT SkinView : public QObject {
  Q_OBJECT
 public:
  static SkinView* instance();

  bool hasCurrentSkin() const;
  SkinData getCurrentSkin() const;

 private:
  SkinView();

  bool hasSkin_ = false;
  SkinData current_;
};
