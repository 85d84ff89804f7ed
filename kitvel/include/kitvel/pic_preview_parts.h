// The picture viewer's children: the tool bar of five fading icon buttons, the navigator (a
// thumbnail with a draggable rectangle marking the visible part of the picture) and the zoom
// overlay that shows the percentage for a second. UI thread.
#pragma once

#include <QPoint>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class CPushButtonIconEx;
class QLabel;
class QPushButton;
class QTimer;

class KITVEL_EXPORT PicPreviewFunWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PicPreviewFunWidget(QWidget* parent = nullptr);

  // Full screen turns the full-screen button into the restore button.
  void setFullSreen(bool fullScreen);
  void setOneToOneBtnEnabled(bool enabled);
  void setRotateEnable(bool enabled);
  void setSaveEnabled(bool enabled);
  void setSendEnabled(bool enabled);

 signals:
  void signal_oneToOne();
  void signal_fullScreen();
  void signal_save();
  void signal_sendPic();
  void signal_rotate();

 private:
  CPushButtonIconEx* m_oneToOne;
  CPushButtonIconEx* m_fullScreen;
  CPushButtonIconEx* m_rotate;
  CPushButtonIconEx* m_save;
  CPushButtonIconEx* m_send;
};

class KITVEL_EXPORT PicPreviewWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PicPreviewWidget(QWidget* parent = nullptr);

  // Wide (190 x 120) or tall (120 x 190) form, from the next setGeometryEx and setPixMap on.
  void setHorizontalShow(bool horizontal);
  // Sizes the navigator for its form and puts it 2 px from the bottom right of a w x h parent.
  void setGeometryEx(int w, int h);
  void setPixMap(const QPixmap& pixmap);
  // Ratios are the shown fractions of the picture, positions the scroll fractions (0 to 1).
  void showVisibleArea(bool show, float wRatio, float xPos, float hRatio, float yPos);
  void moveVisibleArea(float xPos, float yPos);
  int getPicLableWidth();

 signals:
  void signal_closePreview();
  // Where the view should scroll, as fractions of its ranges.
  void signal_movePicLable(float xPercent, float yPercent);

 public slots:
  void slot_close();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QWidget* m_previewWidget;
  QLabel* m_picLabel;
  QPushButton* m_btnClose;
  QLabel* m_visibleArea;
  bool m_moving = false;
  QPoint m_lastPos;
  bool m_horizontal = true;
  int m_boxWidth = 190;
  int m_boxHeight = 120;
};

class KITVEL_EXPORT CPercentWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CPercentWidget(QWidget* parent = nullptr);

  void setText(const QString& text);
  // Shows the overlay until 1000 ms after the last call.
  void showWidget();

 private:
  QLabel* m_label;
  QTimer* m_timer;
};

namespace kitvel {

// The close button look the viewer and its navigator share.
QString KITVEL_EXPORT viewerCloseButtonStyle(const QString& name);

}  // namespace kitvel
