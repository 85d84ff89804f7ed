// The frame of every group dialog: a title bar (icon, title, minimise and close) in the current
// skin's colour above a white body, and dragging of the dialog by any spot that no control
// takes. The dialog is the frame's parent and the window it moves, minimises and closes; a frame
// without one only shows. It sets no window flags of its own: the dialogs do. UI thread.
#pragma once

#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;

class FRONVEL_EXPORT GroupBaseWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GroupBaseWidget(QWidget* parent = nullptr);

  void setTitle(const QString& text);
  void setTitleIcon(const QPixmap& picture);
  // The title and the close button keep their places; the stretch takes the freed width.
  void hideMinButton();

 public slots:
  void MinWidget();
  void CloseWidget();
  void setSkinData(SkinData skin);
  void slot_skinChanged(QVariant skin);

 protected:
  // A left press starts a drag, any release ends it; moves in between carry the parent along.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void buildForm();

  QWidget* const parentWindow_;
  QWidget* skinWidget_ = nullptr;
  QLabel* labelIcon_ = nullptr;
  QLabel* labelTitle_ = nullptr;
  QPushButton* btnMin_ = nullptr;
  QPushButton* btnClose_ = nullptr;
  QPoint dragOffset_;
  bool dragging_ = false;
};
