// The process-wide screenshot tool: takes a still picture of the desktop, shows it full
// screen, lets the user drag out a selection, draw on it (VyDrawLabel), and save it through a
// dialog or finish it into the file a window asked for (setShotPixmap), telling that window
// with sigShotPixmapToWindow once the file is written. Created by the first instance() call;
// lives until the process ends. UI thread.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "kitvel/kitvel_export.h"

class QRubberBand;

namespace kitvel {
struct ScreenshotForm;

// Orders the corners of a drag that started at `a` and is now at `b`, as the selection shows
// them: a dragged up and left swaps both corners; left only or up only swaps that coordinate.
// Strictly on the start's row or column nothing changes.
KITVEL_EXPORT void calPoint(QPoint& a, QPoint& b);
}  // namespace kitvel

class KITVEL_EXPORT fullScreenLabel : public QLabel {
  Q_OBJECT

 public:
  // The desktop picture; null where the platform cannot grab the screen.
  using DesktopGrabber = std::function<QPixmap()>;
  // The file to save to, asked of the user; empty when cancelled.
  using SaveNameAsker = std::function<QString(QWidget* parent)>;

  static fullScreenLabel* instance();

  // The window that asks for the shot and the file the finished shot goes to.
  void setShotPixmap(QWidget* target, const QString& path);
  // Grabs the desktop and starts a selection; with no picture (no screen to grab) nothing
  // opens and a line is logged.
  void beginShotPixmap();
  void reInit();

  // Seams for tests and other desktops; the defaults grab the X root window and ask with
  // the file dialog.
  void setDesktopGrabber(DesktopGrabber grabber);
  void setSaveNameAsker(SaveNameAsker asker);

 signals:
  // The finished picture was written to fullFileNamePath for the window `widget`.
  void sigShotPixmapToWindow(QWidget* widget, QString fullFileNamePath);

 protected slots:
  void grapWindowScreen();
  QString getSaveShotPixmap();
  void saveShotPixmap();
  void addShotPixmapToWindow();
  void slot_rectangle();
  void slot_ellipse();
  void slot_boult();
  void slot_brush();
  void slot_font();
  void slot_revocation();
  void slot_radioBtn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit fullScreenLabel(QWidget* parent = nullptr);
  ~fullScreenLabel() override;

  void createWidgets();
  void createConnects();
  void setCutLabelPixmap();
  // Shows the option row with the pen widths (page 0) or the text size (page 1).
  void showDrawingOptions(int page);
  void moveSizeBox(QPoint corner);
  // Hides the tool without finishing: the asking window and its file are forgotten, so a
  // later shot never goes to a window that did not ask for it.
  void closeWithoutFinishing();
  void forgetTarget();

  static fullScreenLabel* m_pFullScreenLabel;

  QRubberBand* rubberBand_ = nullptr;
  bool pressing_ = false;
  bool cutFrozen_ = false;
  QPoint startPoint_;
  QPoint endPoint_;
  QPixmap desktop_;
  QPixmap cut_;
  int infoX_ = 50;
  int infoY_ = 50;
  int penWidth_ = 1;
  std::unique_ptr<kitvel::ScreenshotForm> ui_;
  QPointer<QWidget> target_;
  QString targetPath_;
  DesktopGrabber grabDesktop_;
  SaveNameAsker askSaveName_;
};
