// The process-wide picture viewer: one picture, or one of a list with previous and next, in a
// frameless dark window sized to it; wheel zoom from 10 % to 500 %, dragging, quarter turns,
// full screen, saving a copy, a navigator while the picture overflows, and a loading state
// while a caller fetches a picture. Created by instance(), destroyed when its window closes.
// The screen size, the clock and the save dialog are seams. UI thread.
#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "kitvel/kitvel_export.h"

class CPercentWidget;
class CScrollArea;
class PicPreviewFunWidget;
class PicPreviewWidget;
class QLabel;
class QMovie;
class QPropertyAnimation;
class QPushButton;
class QTimer;

class KITVEL_EXPORT ScalePicWidget : public QWidget {
  Q_OBJECT

 public:
  // Asks for a file name to save under (caption, proposed file, filter); empty when cancelled.
  using SaveNameAsker = std::function<QString(const QString&, const QString&, const QString&)>;

  static ScalePicWidget* instance();
  ~ScalePicWidget() override;

  void setPic(QString path);
  void setPicPathList(const QStringList& list, const QString& current);
  void downLoadPic(const QString&, const QString&, const QString&);
  // Ignored while the save dialog is open.
  void closeImageWindow();
  QString getCurrentPicName();
  QString getCurrentPicPath();
  // Total rotation in degrees (0 to 360).
  int rotation() const { return m_nRotate; }

  // Seams, for the viewers made after the call: the available screen size, the clock, the
  // save dialog, and the folder that slot_downPicSucced reads from (ends with "/"; by default
  // "picRec/" in the user's data folder). An empty function restores the default.
  static void setScreenSizeSource(std::function<QSize()> source);
  static void setClock(std::function<QDateTime()> clock);
  static void setSaveNameAsker(SaveNameAsker asker);
  static void setReceivedPicturesFolder(const QString& folder);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private slots:
  // Shows a received picture: only the file-name part of `picPath` is used, inside the
  // received-pictures folder.
  void slot_downPicSucced(const QString& picPath);
  void slot_close();
  void slot_closePreview();
  void slot_movePicLable(float xPercent, float yPercent);
  void slot_priviousPic();
  void slot_nextPic();
  void slot_oneToOne();
  void slot_fullScreen();
  void slot_save();
  void slot_sendPic();
  void slot_rotate();
  void slot_funWidgetAnimateFinished();

 private:
  explicit ScalePicWidget(QWidget* parent = nullptr);

  void scalePic(int percent);
  void showBtnWidget(int index);
  void showPercentWidget();
  void updateDialog();
  QSize getDialogSizeByImageSize(const QSize& size);
  QRect getNewDialogGeometry(const QRect& cur, const QSize& want);
  QSize screenSize() const;
  QPixmap readPicture(const QString& path, QString& suffix) const;
  void placeOverflowing(int viewW, int viewH, QSize shown, bool updateNavigator, float wRatio, float hRatio);
  void placeFitting(int viewW, int viewH, QSize shown);
  void showTip(const QString& text, QPoint at);
  void playAnimation(const QString& path);

  static ScalePicWidget* m_instance;

  QWidget* m_panel;
  CScrollArea* m_scrollArea;
  QLabel* m_picLabel;
  QWidget* m_leftWidget;
  QWidget* m_rightWidget;
  QPushButton* m_btnLeft;
  QPushButton* m_btnRight;
  QPushButton* m_btnClose;
  CPercentWidget* m_percentWidget;
  PicPreviewWidget* m_previewWidget;
  PicPreviewFunWidget* m_funWidget;
  QLabel* m_tipLabel;

  QPixmap m_fittedPixmap;
  QSize m_baseSize;
  int m_nRotate = 0;
  int m_zoomPercent = 0;
  bool m_movingPicture = false;
  QPoint m_lastPos;
  QPoint m_pressPos;
  QPoint m_dragOffset;
  bool m_previewAllowed = true;
  bool m_animated = false;
  QStringList m_picList;
  int m_picCount = 0;
  int m_currentIndex = -1;
  bool m_firstShow = true;
  QString m_currentPath;
  QRect m_normalGeometry;
  bool m_fullScreen = false;
  bool m_horizontal = true;
  bool m_horizontalAtFullScreen = true;
  bool m_loading = false;
  QTimer* m_tipTimer;
  QPropertyAnimation* m_funAnimation;
  bool m_saving = false;
  QDateTime m_lastRotation;
};
