// The widgets of the screenshot tool, built on the tool with the object names its style
// sheets select. UI thread.
#pragma once

#include <QColor>
#include <QList>
#include <QPair>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class VyDrawLabel;

namespace kitvel {

struct ScreenshotForm {
  QWidget* wdg_info = nullptr;
  QLabel* lbl_info = nullptr;
  QWidget* wdg_action = nullptr;
  QPushButton* pBtn_rectange = nullptr;
  QPushButton* pBtn_ellipse = nullptr;
  QPushButton* pBtn_boult = nullptr;
  QPushButton* pBtn_brush = nullptr;
  QPushButton* pBtn_font = nullptr;
  QPushButton* pBtn_revocation = nullptr;
  QPushButton* pBtn_save = nullptr;
  QPushButton* pBtn_exit = nullptr;
  QPushButton* pBtn_ok = nullptr;
  QWidget* widget_2 = nullptr;
  QStackedWidget* stackedWidget = nullptr;
  QRadioButton* radioBtn_1 = nullptr;
  QRadioButton* radioBtn_2 = nullptr;
  QRadioButton* radioBtn_3 = nullptr;
  QComboBox* comboBox = nullptr;
  QLabel* label_3 = nullptr;
  // Each colour swatch with the colour it stands for.
  QList<QPair<QLabel*, QColor>> swatches;
  VyDrawLabel* lbl_cut = nullptr;

  void setupUi(QLabel* tool);
};

}  // namespace kitvel
