// The room window's body under the current skin: the skin's big picture, faint, over its light
// colour (our own light grey without a skin or picture). The skin's pictures are our own, from
// the skin list beside the programs. UI thread.
#pragma once

#include "dorvant/records/skin_data.h"

#include <QPixmap>
#include <QWidget>

class SkinBackdrop : public QWidget {
  Q_OBJECT
 public:
  explicit SkinBackdrop(QWidget* parent = nullptr);

  void setSkin(const SkinData& skin);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  QColor colour_;
};
