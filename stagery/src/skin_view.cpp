#include "stagery/skin_view.h"

SkinView* SkinView::instance() {
  static SkinView* view = new SkinView();
  return view;
}

SkinView::SkinView() { qRegisterMetaType<SkinData>("SkinData"); }

bool SkinView::hasCurrentSkin() const { return hasSkin_; }

SkinData SkinView::getCurrentSkin() const { return current_; }
