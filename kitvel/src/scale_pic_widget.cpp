/*
 * Shows one picture at a time in a frameless viewer that fits, zooms, pans, turns and saves it and
 * steps through a list. setPicPathList() stores the list and hands the current path to setPic(),
 * which decodes the file, fits it to the screen and places the window and its floating parts.
 * Later zooming goes through scalePic(), which resizes window and label and then centres the
 * picture or lets it overflow the scroll area. m_baseSize, the size at 100 percent, and
 * m_zoomPercent are shared by these paths and have to change together. Closing deletes the widget.
 */
#include "kitvel/scale_pic_widget.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QTransform>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "kitvel/pic_preview_parts.h"
#include "kitvel/pic_viewer_math.h"
#include "kitvel/scaled_png_reader.h"
#include "kitvel/shadow_panels.h"

namespace {

// Pictures larger than this are decoded straight to the size they are shown at, so that a
// small file claiming huge dimensions never gets its full size allocated; a kind of picture
// that cannot be read that way is refused above it.
constexpr qint64 kLargestFullDecode = 100'000'000;

// This and the next three functions each hand out one function-local static, which is built on
// first use, so the setters do not depend on static initialization order. An empty value selects
// the default: the real screen, the system clock, the file dialog or the picRec/ folder.
std::function<QSize()>& screenSizeSource() {
  static std::function<QSize()> source;
  return source;
}

std::function<QDateTime()>& clockSource() {
  static std::function<QDateTime()> clock;
  return clock;
}

ScalePicWidget::SaveNameAsker& saveNameAsker() {
  static ScalePicWidget::SaveNameAsker asker;
  return asker;
}

QString& receivedPicturesFolder() {
  static QString folder;
  return folder;
}

QDateTime now() { return clockSource() ? clockSource()() : QDateTime::currentDateTime(); }

// Paths may come as local file URLs.
QString withoutFileScheme(QString path) { return path.remove(QStringLiteral("file://")); }

// Builds a hidden strip, 40 pixels wide, for one edge of the viewer and returns its button through
// the reference parameter; the parent owns both. The height stays open because showBtnWidget() and
// updateDialog() stretch the strip to the window.
QWidget* sideStrip(QWidget* parent, const char* name, const char* layoutName, QPushButton*& button,
                   const char* buttonName) {
  auto* strip = new QWidget(parent);
  strip->setObjectName(QString::fromLatin1(name));
  strip->setMinimumSize(40, 0);
  strip->setMaximumSize(40, QWIDGETSIZE_MAX);
  auto* layout = new QHBoxLayout(strip);
  layout->setObjectName(QString::fromLatin1(layoutName));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  button = new QPushButton(strip);
  button->setObjectName(QString::fromLatin1(buttonName));
  button->setFixedSize(40, 40);
  button->setAutoDefault(true);
  button->setDefault(false);
  button->setFlat(true);
  layout->addWidget(button);
  strip->hide();
  return strip;
}

}  // namespace

ScalePicWidget* ScalePicWidget::m_instance = nullptr;

// Creates the viewer on first use and again after the last one was closed, because closing deletes
// the widget and the destructor clears m_instance. Do not keep the returned pointer beyond a
// close.
ScalePicWidget* ScalePicWidget::instance() {
  if (!m_instance) m_instance = new ScalePicWidget;
  return m_instance;
}

void ScalePicWidget::setScreenSizeSource(std::function<QSize()> source) { screenSizeSource() = std::move(source); }

void ScalePicWidget::setClock(std::function<QDateTime()> clock) { clockSource() = std::move(clock); }

void ScalePicWidget::setSaveNameAsker(SaveNameAsker asker) { saveNameAsker() = std::move(asker); }

void ScalePicWidget::setReceivedPicturesFolder(const QString& folder) { receivedPicturesFolder() = folder; }

// m_lastRotation starts at the construction time, so slot_rotate() also ignores a request in the
// first 200 ms. The clock is read here already; a replacement has to be set before the viewer is
// created to count for this value.
ScalePicWidget::ScalePicWidget(QWidget* parent) : QWidget(parent), m_tipTimer(new QTimer(this)), m_lastRotation(now()) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ScalePicWidget"));
  resize(666, 393);
  setWindowTitle(QStringLiteral("ScalePicWidget"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);

  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  m_panel = new QWidget(this);
  m_panel->setObjectName(QStringLiteral("widget"));
  m_panel->setStyleSheet(QStringLiteral(
      "QWidget#widget\n{\n\tborder: 1px solid rgb(8, 8, 8);\n    border-radius:4px;\n\tbackground-color: rgba(0, 0, "
      "0, 170);\n}"));
  layout->addWidget(m_panel);

  m_scrollArea = new CScrollArea(m_panel);
  m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
  m_scrollArea->setGeometry(49, 29, 261, 251);
  m_scrollArea->setFocusPolicy(Qt::NoFocus);
  m_scrollArea->setFrameShape(QFrame::NoFrame);
  // The bars are never shown, but their ranges and values still do the panning for dragging, for
  // zooming and for the navigator.
  m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A resizable widget would be squeezed into the view, but setFixedSize() on the label sets its
  // minimum too. The scroll ranges are therefore above zero only while the label is larger than
  // the view.
  m_scrollArea->setWidgetResizable(true);
  m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea#scrollArea{background:transparent;}"));
  m_picLabel = new QLabel;
  m_picLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
  // With the size hint ignored and the contents scaled, the label's fixed size alone decides how
  // large the picture appears.
  m_picLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  m_picLabel->setScaledContents(true);
  m_scrollArea->setWidget(m_picLabel);

  m_leftWidget = sideStrip(m_panel, "leftWidget", "horizontalLayout", m_btnLeft, "btnLeft");
  m_rightWidget = sideStrip(m_panel, "rightWidget", "horizontalLayout_2", m_btnRight, "btnRight");
  m_btnClose = new QPushButton(m_panel);
  m_btnClose->setObjectName(QStringLiteral("btnClose"));
  m_btnClose->setFixedSize(30, 30);
  m_btnClose->setFocusPolicy(Qt::NoFocus);
  m_btnClose->setStyleSheet(kitvel::viewerCloseButtonStyle(QStringLiteral("btnClose")));
  m_percentWidget = new CPercentWidget(m_panel);
  m_percentWidget->hide();
  m_previewWidget = new PicPreviewWidget(m_panel);
  m_previewWidget->hide();
  m_funWidget = new PicPreviewFunWidget(m_panel);
  m_funWidget->hide();
  m_tipLabel = new QLabel(this);
  m_tipLabel->setStyleSheet(QStringLiteral("margin:4px;border-radius:4px;background-color:white;"));
  m_tipLabel->hide();
  m_funAnimation = new QPropertyAnimation(m_funWidget, "geometry", this);

  // While no button is down, Qt delivers moves only to widgets with tracking on. The side strips
  // depend on such moves reaching mouseMoveEvent().
  for (QWidget* w :
       {static_cast<QWidget*>(this), m_panel, static_cast<QWidget*>(m_scrollArea), static_cast<QWidget*>(m_picLabel)}) {
    w->setMouseTracking(true);
  }

  connect(m_btnClose, &QPushButton::clicked, this, &ScalePicWidget::slot_close);
  connect(m_previewWidget, &PicPreviewWidget::signal_closePreview, this, &ScalePicWidget::slot_closePreview);
  connect(m_previewWidget, &PicPreviewWidget::signal_movePicLable, this, &ScalePicWidget::slot_movePicLable);
  connect(m_btnLeft, &QPushButton::clicked, this, &ScalePicWidget::slot_priviousPic);
  connect(m_btnRight, &QPushButton::clicked, this, &ScalePicWidget::slot_nextPic);
  connect(m_funWidget, &PicPreviewFunWidget::signal_oneToOne, this, &ScalePicWidget::slot_oneToOne);
  connect(m_funWidget, &PicPreviewFunWidget::signal_fullScreen, this, &ScalePicWidget::slot_fullScreen);
  connect(m_funWidget, &PicPreviewFunWidget::signal_save, this, &ScalePicWidget::slot_save);
  connect(m_funWidget, &PicPreviewFunWidget::signal_sendPic, this, &ScalePicWidget::slot_sendPic);
  connect(m_funWidget, &PicPreviewFunWidget::signal_rotate, this, &ScalePicWidget::slot_rotate);
  connect(m_funAnimation, &QPropertyAnimation::finished, this, &ScalePicWidget::slot_funWidgetAnimateFinished);
  // The timer repeats, but hiding a hidden label changes nothing, and showTip() restarts the full
  // second.
  connect(m_tipTimer, &QTimer::timeout, m_tipLabel, &QWidget::hide);
}

ScalePicWidget::~ScalePicWidget() {
  // A viewer that is not the registered one must leave the pointer alone.
  if (m_instance == this) m_instance = nullptr;
}

QSize ScalePicWidget::screenSize() const {
  if (screenSizeSource()) return screenSizeSource()();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

// Tries the reader Qt picks for the path first and, if that gives nothing, the format found by
// CommonFun::getImageType(). suffix goes in as the assumed type and is rewritten only for that
// second try; setPic() then uses it to decide whether the file is an animation. The result is a
// null pixmap when both fail.
QPixmap ScalePicWidget::readPicture(const QString& path, QString& suffix) const {
  const auto read = [this, &path](QImageReader& reader) {
    const QSize size = reader.size();
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion and would overflow an int. A
    // reader that cannot tell the size beforehand goes straight to the full read.
    if (!size.isValid() || qint64(size.width()) * size.height() <= kLargestFullDecode) {
      return QPixmap::fromImage(reader.read());
    }
    const QSize screen = screenSize();
    // Fits the picture into the screen less 24 pixels each way. On a 1920 x 1080 screen, 20000 x
    // 10000 is over the limit and comes out as 1896 x 948. The lower bound of 1 keeps the box
    // valid on a tiny screen.
    const QSize shown = size.scaled(qMax(1, screen.width() - 24), qMax(1, screen.height() - 24), Qt::KeepAspectRatio);
    const QByteArray format = reader.format();
    // Qt's PNG reader accepts a scaled size but decodes the full picture first.
    if (format == "png") {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? QPixmap::fromImage(kitvel::readScaledPng(file, shown)) : QPixmap();
    }
    if (format == "jpeg" || format == "jpg") {
      reader.setScaledSize(shown);
      return QPixmap::fromImage(reader.read());
    }
    Logger::instance()->LogError(QStringLiteral("picture viewer: %1 is a %2 picture of %3 x %4 pixels, too large to "
                                                "open and not readable at a smaller size")
                                     .arg(path, QString::fromLatin1(format))
                                     .arg(size.width())
                                     .arg(size.height()));
    return QPixmap();
  };
  QImageReader byName(path);
  QPixmap picture = read(byName);
  if (!picture.isNull()) return picture;
  const QString format = CommonFun::getImageType(path);
  // A second try with the same format would only repeat the failure; picture is null here.
  if (format == suffix) return picture;
  suffix = format;
  QImageReader byContent(path, format.toLatin1());
  return read(byContent);
}

// QLabel does not take ownership of a movie, so the viewer is made its parent. m_animated stops
// wheel zooming and keeps setPic() from feeding the navigator.
void ScalePicWidget::playAnimation(const QString& path) {
  auto* movie = new QMovie(path, "gif", this);
  m_picLabel->setMovie(movie);
  movie->start();
  m_animated = true;
}

void ScalePicWidget::setPic(QString path) {
  path = withoutFileScheme(path);
  const QFileInfo file(path);
  // A missing file leaves the picture now shown, and its state, untouched.
  if (!file.exists()) return;
  // Files whose name starts with burn_ can be neither saved nor sent from the viewer.
  const bool burnt = file.fileName().startsWith(QStringLiteral("burn_"));
  m_funWidget->setSaveEnabled(!burnt);
  m_funWidget->setSendEnabled(!burnt);
  m_loading = false;
  m_currentPath = path;
  QString suffix = file.suffix().isEmpty() ? QStringLiteral("jpg") : file.suffix();

  // An animation is read here too: its still picture supplies the size for the fitting below. The
  // suffix may come back changed, so it is tested only after this call.
  m_fittedPixmap = readPicture(path, suffix);
  const QSize screen = screenSize();
  if (suffix == QLatin1String("gif")) {
    playAnimation(path);
    m_funWidget->setRotateEnable(false);
  } else {
    m_picLabel->setPixmap(m_fittedPixmap);
    m_animated = false;
    m_funWidget->setRotateEnable(true);
  }
  m_nRotate = 0;
  // 100 percent refers to the picture as decoded. One that was read at a reduced size therefore
  // counts that reduced size as its full size.
  m_baseSize = m_fittedPixmap.size();
  const kitvel::PictureFit fit = kitvel::fitPictureToScreen(m_baseSize, screen);
  // The empty check skips scaling for a picture that could not be read.
  if (fit.fitted != m_baseSize && !fit.fitted.isEmpty()) {
    m_fittedPixmap = m_fittedPixmap.scaled(fit.fitted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  m_zoomPercent = fit.percent;

  int w = fit.window.width();
  int h = fit.window.height();
  if (m_firstShow) {
    resize(w, h);
  } else {
    m_previewWidget->hide();
    // While stepping through the list the window only grows, each side on its own: at 800 x 600, a
    // picture that needs 700 x 700 makes it 800 x 700. On the first show it takes exactly the size
    // the fit asks for.
    if (width() >= w && height() >= h) {
      w = width();
      h = height();
    } else {
      w = qMax(width(), w);
      h = qMax(height(), h);
      resize(w, h);
    }
  }
  const QSize fitted = fit.fitted;
  m_picLabel->setFixedSize(fitted);
  m_scrollArea->setGeometry((w - fitted.width()) / 2, (h - fitted.height()) / 2, fitted.width(), fitted.height());
  m_btnClose->move(w - (m_btnClose->width() + 2), 2);
  m_funWidget->setGeometry(0, height() - 40, width(), 40);
  // An animated label holds a movie and no pixmap, so there is nothing to copy into the navigator.
  if (!m_animated) {
    m_previewWidget->setGeometryEx(w, h);
    m_previewWidget->setPixMap(m_picLabel->pixmap(Qt::ReturnByValue));
  }
  // Each new picture centres the window again, even if the user has dragged it elsewhere.
  move((screen.width() - w) / 2, (screen.height() - h) / 2);
  // An unreadable picture has no size to give a percentage of.
  if (!m_baseSize.isEmpty()) showPercentWidget();
  if (m_firstShow) show();
  activateWindow();
}

// The entries of list have to be absolute paths, spelled as QFileInfo spells them, for current to
// be found. Otherwise the index is -1 and the next step forward shows the first entry.
void ScalePicWidget::setPicPathList(const QStringList& list, const QString& current) {
  m_picList = list;
  m_picCount = list.size();
  QString path = withoutFileScheme(current);
  // Percent decoding is tried only when the path does not exist as given, so a file that really
  // has %20 in its name is still found.
  if (!QFile::exists(path)) path = QUrl::fromPercentEncoding(path.toUtf8());
  path = QFileInfo(path).absoluteFilePath();
  m_currentIndex = list.indexOf(path);
  setPic(path);
  if (m_picCount == 1) {
    m_leftWidget->hide();
    m_rightWidget->hide();
    // With a single picture the viewer counts as newly opened, so the next setPic() sizes the
    // window to its picture instead of only growing it.
    m_firstShow = true;
  } else {
    showBtnWidget(m_currentIndex);
  }
}

// Shows the loading animation in a 600 x 400 window until slot_downPicSucced() brings the file;
// the arguments are not used. m_loading holds back wheel zooming and the function bar, and a count
// of 1 turns off the side strips and arrow keys.
void ScalePicWidget::downLoadPic(const QString&, const QString&, const QString&) {
  m_loading = true;
  m_picCount = 1;
  playAnimation(QStringLiteral("://image/vy_Loading.gif"));
  resize(600, 400);
  // playAnimation() has started the movie, so its first frame is already there to be measured.
  const QSize animation = m_picLabel->movie()->currentPixmap().size();
  m_picLabel->setFixedSize(animation);
  m_scrollArea->setGeometry((600 - animation.width()) / 2, (400 - animation.height()) / 2, animation.width(),
                            animation.height());
  m_btnClose->move(600 - m_btnClose->width() - 2, 2);
  const QSize screen = screenSize();
  move((screen.width() - 600) / 2, (screen.height() - 400) / 2);
  show();
  activateWindow();
}

void ScalePicWidget::closeImageWindow() {
  // While the save dialog is open, a request to close from outside is ignored.
  if (m_saving) return;
  Logger::instance()->LogDebug(QStringLiteral("QApplication path:") + QCoreApplication::applicationDirPath());
  slot_close();
}

QString ScalePicWidget::getCurrentPicName() { return QFileInfo(m_currentPath).fileName(); }

QString ScalePicWidget::getCurrentPicPath() { return m_currentPath; }

void ScalePicWidget::slot_downPicSucced(const QString& picPath) {
  // The caller names a file it received; it must not lead out of the folder.
  const QString name = QFileInfo(picPath).fileName();
  // fileName() strips leading folders, so the separators have to be looked for in the whole
  // argument: x/a.png would yield a.png and yet is refused.
  if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".") || picPath.contains('/') ||
      picPath.contains('\\')) {
    return;
  }
  QString folder = receivedPicturesFolder();
  if (folder.isEmpty()) folder = FilePathMgr::instance()->getRootPath() + QStringLiteral("picRec/");
  if (!folder.endsWith('/')) folder += '/';
  setPic(folder + name);
}

// Slides the window up by 80 pixels and fades it out in 200 ms. Until the fade ends and close()
// runs, the viewer is alive and still the one instance() returns. Both animations are its children
// and go with it.
void ScalePicWidget::slot_close() {
  auto* slide = new QPropertyAnimation(this, "pos", this);
  slide->setDuration(200);
  slide->setStartValue(pos());
  slide->setEndValue(pos() - QPoint(0, 80));
  auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
  fade->setDuration(200);
  fade->setStartValue(1.0);
  fade->setEndValue(0.0);
  connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
  slide->start();
  fade->start();
}

// From now on placeOverflowing() leaves the navigator hidden, however large the picture gets.
void ScalePicWidget::slot_closePreview() { m_previewAllowed = false; }

// Both arguments are fractions of the scroll range, not percentages: 0.5 with a maximum of 400
// scrolls to 200.
void ScalePicWidget::slot_movePicLable(float xPercent, float yPercent) {
  QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
  QScrollBar* vertical = m_scrollArea->verticalScrollBar();
  horizontal->setValue(qRound(horizontal->maximum() * xPercent));
  vertical->setValue(qRound(vertical->maximum() * yPercent));
}

void ScalePicWidget::showTip(const QString& text, QPoint at) {
  m_tipLabel->setText(text);
  m_tipLabel->adjustSize();
  m_tipLabel->move(at);
  m_tipLabel->show();
  m_tipTimer->start(1000);
}

void ScalePicWidget::slot_priviousPic() {
  if (m_currentIndex > 0) {
    m_tipLabel->hide();
    m_btnLeft->clearFocus();
    // Tells setPic() to keep the open window and let it grow at most.
    m_firstShow = false;
    --m_currentIndex;
    setPic(m_picList.value(m_currentIndex));
    showBtnWidget(m_currentIndex);
    return;
  }
  showTip(QStringLiteral("已经是第一张"), QPoint(m_btnLeft->x() + 2, height() / 2 + m_btnLeft->height()));
}

void ScalePicWidget::slot_nextPic() {
  if (m_currentIndex + 1 == m_picCount) {
    // The text is set and measured first because the tip is aligned to the right edge and its
    // position depends on its width.
    m_tipLabel->setText(QStringLiteral("已经是最后一张"));
    m_tipLabel->adjustSize();
    showTip(m_tipLabel->text(), QPoint(width() - m_tipLabel->width() - 2, height() / 2 + m_btnRight->height()));
    return;
  }
  m_tipLabel->hide();
  m_btnRight->clearFocus();
  m_firstShow = false;
  ++m_currentIndex;
  setPic(m_picList.value(m_currentIndex));
  showBtnWidget(m_currentIndex);
}

void ScalePicWidget::slot_oneToOne() { scalePic(100); }

// Places the scroll area for a picture that is too large in at least one direction. An overflowing
// direction fills the view less 2 pixels at each end, the other is centred: 1000 x 500 in an 800 x
// 600 view gives x 2, width 796, y 50, height 500. The ratios are the visible shares of the
// picture, for the navigator.
void ScalePicWidget::placeOverflowing(int viewW, int viewH, QSize shown, bool updateNavigator, float wRatio,
                                      float hRatio) {
  int x = 2;
  int w = viewW - 4;
  if (shown.width() + 4 <= viewW) {
    x = (viewW - shown.width()) / 2;
    w = shown.width();
  }
  int y = 2;
  int h = viewH - 4;
  if (shown.height() + 4 <= viewH) {
    y = (viewH - shown.height()) / 2;
    h = shown.height();
  }
  // Has to come before the scroll bars are read below, since the size of the area determines their
  // ranges.
  m_scrollArea->setGeometry(x, y, w, h);
  if (!updateNavigator || !m_previewAllowed) return;
  if (m_previewWidget->isHidden()) m_previewWidget->show();
  QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
  QScrollBar* vertical = m_scrollArea->verticalScrollBar();
  float xPos = 1.0f;
  float yPos = 1.0f;
  // A direction without a scroll range is fully visible: its share becomes 1, and its position
  // stays at 1 instead of being divided by zero.
  if (horizontal->maximum() == 0) {
    wRatio = 1.0f;
  } else {
    xPos = horizontal->value() / static_cast<float>(horizontal->maximum());
  }
  if (vertical->maximum() == 0) {
    hRatio = 1.0f;
  } else {
    yPos = vertical->value() / static_cast<float>(vertical->maximum());
  }
  m_previewWidget->showVisibleArea(true, wRatio, xPos, hRatio, yPos);
}

// The whole picture is visible here, so the navigator has no use and is hidden and reset.
void ScalePicWidget::placeFitting(int viewW, int viewH, QSize shown) {
  m_scrollArea->setGeometry((viewW - shown.width()) / 2, (viewH - shown.height()) / 2, shown.width(), shown.height());
  if (m_previewWidget->isVisible()) {
    m_previewWidget->hide();
    m_previewWidget->showVisibleArea(false, 0, 0, 0, 0);
  }
}

void ScalePicWidget::scalePic(int percent) {
  if (m_zoomPercent <= 0) return;  // an unreadable picture has nothing to zoom
  // r is the change relative to the present zoom; going from 100 to 200 percent gives 2.
  const float r = percent / static_cast<float>(m_zoomPercent);
  // Zooming changes only the label's size; the label scales its picture when it paints.
  if (m_picLabel->pixmap(Qt::ReturnByValue).isNull()) return;
  // Computed from the base size and not from the present one, so rounding does not add up over
  // many zoom steps: 640 x 480 at 150 percent is 960 x 720.
  const QSize shown = m_baseSize * percent / 100.0;
  if (shown.isEmpty()) return;
  if (!m_fullScreen) {
    const QSize dialog = getDialogSizeByImageSize(shown);
    const QRect target = getNewDialogGeometry(geometry(), dialog);
    // Zooming in leaves a window alone that is already larger both ways than the new picture asks
    // for. Otherwise the window follows the picture, and updateDialog() moves the floating parts
    // along.
    if (!(r > 1 && width() > dialog.width() && height() > dialog.height())) {
      setGeometry(target);
      updateDialog();
    }
  }
  m_zoomPercent = percent;
  m_picLabel->setFixedSize(shown);
  if (shown.width() + 4 > width() || shown.height() + 4 > height()) {
    for (QScrollBar* bar : {m_scrollArea->horizontalScrollBar(), m_scrollArea->verticalScrollBar()}) {
      // Keeps the point in the middle of the view in the middle. With value 100, page 400 and r 2,
      // the middle moves from 300 to 600 and the new value is 200 + 200 = 400. setValue() clamps
      // the result to the range.
      bar->setValue(static_cast<int>(bar->value() * r + (r - 1) * bar->pageStep() / 2));
    }
    placeOverflowing(width(), height(), shown, true, (width() - 4) / static_cast<float>(shown.width()),
                     (height() - 4) / static_cast<float>(shown.height()));
  } else {
    placeFitting(width(), height(), shown);
  }
  showPercentWidget();
}

// Switches between the normal window and one that covers the screen, keeping the zoom; only the
// placement is worked out again.
void ScalePicWidget::slot_fullScreen() {
  m_fullScreen = !m_fullScreen;
  const QSize screen = screenSize();
  QRect target;
  if (m_fullScreen) {
    m_horizontalAtFullScreen = m_horizontal;
    m_normalGeometry = geometry();
    // The window reaches past the screen on every side, so its border is out of sight: 1920 x 1080
    // gives 1926 x 1086 at (-2, -2).
    target = QRect(-2, -2, screen.width() + 6, screen.height() + 6);
    m_funWidget->setFullSreen(true);
  } else {
    m_funWidget->setFullSreen(false);
    // The picture was turned while in full screen, so the saved geometry belongs to the other
    // orientation. m_fullScreen is already false, which lets scalePic() size the window anew.
    if (m_horizontal != m_horizontalAtFullScreen) {
      slot_oneToOne();
      return;
    }
    target = m_normalGeometry;
  }
  setGeometry(target);
  const int tw = target.width();
  const int th = target.height();
  const QSize shown = m_picLabel->size();
  if (shown.width() + 4 > tw || shown.height() + 4 > th) {
    placeOverflowing(tw, th, shown, true, (tw - 4) / static_cast<float>(shown.width()),
                     (th - 4) / static_cast<float>(shown.height()));
  } else {
    placeFitting(tw, th, shown);
  }
  m_btnClose->move(tw - m_btnClose->width() - 2, 2);
  m_funWidget->setGeometry(0, th - 40, tw, 40);
  m_previewWidget->setGeometryEx(tw, th);
}

// Saves by copying the file itself, so zoom and rotation do not reach the copy.
void ScalePicWidget::slot_save() {
  QString suffix = QFileInfo(m_currentPath).suffix();
  if (suffix.isEmpty()) suffix = QStringLiteral("jpg");
  const QString filter = CommonFun::getPicSaveSuffixes(suffix);
  const QString proposed =
      QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).absoluteFilePath() +
      QStringLiteral("/Vy图片") + now().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + '.' + suffix;
  m_saving = true;
  // The dialog runs its own event loop: this viewer may be closed, and another opened, meanwhile.
  QPointer<ScalePicWidget> self(this);
  const QString chosen = saveNameAsker()
                             ? saveNameAsker()(QStringLiteral("另存为"), proposed, filter)
                             : QFileDialog::getSaveFileName(nullptr, QStringLiteral("另存为"), proposed, filter);
  // self has to be tested before a member is touched, as this object may be gone. If another
  // viewer has taken over, the save is dropped.
  if (!self || m_instance != this) return;
  m_saving = false;
  // The file can vanish while the dialog is open; the viewer then closes, even if the dialog was
  // cancelled.
  if (!QFile::exists(m_currentPath)) {
    slot_close();
    return;
  }
  if (chosen.isEmpty()) return;
  if (QFile::exists(chosen)) QFile::remove(chosen);
  QFile::copy(QFileInfo(m_currentPath).absoluteFilePath(), chosen);
  activateWindow();
}

void ScalePicWidget::slot_sendPic() {}

void ScalePicWidget::slot_rotate() {
  const QDateTime time = now();
  if (m_lastRotation.msecsTo(time) < 200) {
    Logger::instance()->LogDebug(QStringLiteral("time = ") + time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz")));
    return;
  }
  m_lastRotation = time;
  // Successive turns give 90, 180, 270, 360 and then 90 again, because 360 % 360 starts over.
  const int angle = m_nRotate % 360 + 90;
  Logger::instance()->LogDebug(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz")) +
                               QStringLiteral(" m_nRotate = %1 nTmpRotate = %2").arg(m_nRotate).arg(angle));
  QSize turned = m_fittedPixmap.size();
  // True means turned by 0 or 180 degrees, not that the picture is wider than high. At 90 and 270
  // the sides swap, so 800 x 600 becomes 600 x 800.
  m_horizontal = angle % 180 == 0;
  if (!m_horizontal) turned.transpose();
  m_previewWidget->setHorizontalShow(m_horizontal);
  m_picLabel->setFixedSize(turned);
  // Each turn starts from the unrotated pixmap with the total angle, so smoothing losses do not
  // build up.
  m_picLabel->setPixmap(m_fittedPixmap.transformed(QTransform().rotate(angle), Qt::SmoothTransformation));
  // From here on 100 percent means the fitted picture as turned, no longer the decoded size.
  m_baseSize = turned;
  // An unreadable picture has width 0 and must not be divided by.
  if (turned.width() > 0)
    m_zoomPercent = static_cast<int>(m_picLabel->width() / static_cast<float>(turned.width()) * 100);
  m_previewWidget->setGeometryEx(width(), height());
  m_previewWidget->setPixMap(m_picLabel->pixmap(Qt::ReturnByValue));
  m_scrollArea->setGeometry((width() - turned.width()) / 2, (height() - turned.height()) / 2, turned.width(),
                            turned.height());
  // The label already has this size, so the factor is 1; the call is there to size the window and
  // place the picture for the new orientation.
  scalePic(100);
  m_nRotate = angle;
}

// The end value was fixed when the slide began. If the window was resized since then, this puts
// the bar where it belongs now.
void ScalePicWidget::slot_funWidgetAnimateFinished() { m_funWidget->setGeometry(0, height() - 40, width(), 40); }

// Lays out both strips and picks their pictures, but does not show them; mouseMoveEvent() does. At
// either end of the list only the picture looks disabled: the button still works and brings up the
// tip.
void ScalePicWidget::showBtnWidget(int index) {
  m_leftWidget->setGeometry(5, 0, m_leftWidget->width(), height());
  m_leftWidget->setFixedHeight(height());
  m_rightWidget->setGeometry(width() - m_rightWidget->width() - 5, 0, m_rightWidget->width(), height());
  m_rightWidget->setFixedHeight(height());
  const auto picture = [](const char* button, const char* name) {
    return QStringLiteral("QPushButton#%1{border-image:url(:/image/%2.png);}")
        .arg(QLatin1String(button), QLatin1String(name));
  };
  if (index == 0) {
    m_btnLeft->setStyleSheet(picture("btnLeft", "left_disable"));
    m_btnRight->setStyleSheet(picture("btnRight", "right_normal"));
  } else if (m_picCount == index + 1) {
    m_btnLeft->setStyleSheet(picture("btnLeft", "left_normal"));
    m_btnRight->setStyleSheet(picture("btnRight", "right_disable"));
  } else {
    m_btnLeft->setStyleSheet(picture("btnLeft", "left_normal"));
    m_btnRight->setStyleSheet(picture("btnRight", "right_normal"));
  }
}

// The position is worked out once per call, so callers run this after the window has its final
// size.
void ScalePicWidget::showPercentWidget() {
  m_percentWidget->setText(QStringLiteral("%1%").arg(m_zoomPercent));
  m_percentWidget->move((width() - m_percentWidget->width()) / 2, (height() - m_percentWidget->height()) / 2);
  m_percentWidget->showWidget();
}

// The close button, function bar, navigator and strips are placed by hand and not by a layout, so
// they have to be moved after the window is resized.
void ScalePicWidget::updateDialog() {
  m_btnClose->move(width() - m_btnClose->width() - 2, 2);
  m_funWidget->setGeometry(0, height() - 40, width(), 40);
  m_previewWidget->setGeometryEx(width(), height());
  m_leftWidget->move(5, 0);
  m_leftWidget->setFixedHeight(height());
  m_rightWidget->move(width() - m_rightWidget->width() - 5, 0);
  m_rightWidget->setFixedHeight(height());
}

QSize ScalePicWidget::getDialogSizeByImageSize(const QSize& size) { return kitvel::dialogSizeForImage(size); }

QRect ScalePicWidget::getNewDialogGeometry(const QRect& cur, const QSize& want) {
  return kitvel::zoomedWindowGeometry(cur, want, screenSize());
}

bool ScalePicWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        slot_close();
      } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // With one picture the arrow keys are consumed here, without a tip about the first or last
        // picture.
        if (m_picCount == 1) return true;
        if (key == Qt::Key_Left) {
          slot_priviousPic();
        } else {
          slot_nextPic();
        }
      }
      break;
    }
    case QEvent::Leave:
      m_leftWidget->hide();
      m_rightWidget->hide();
      // In full screen the function bar stays when the pointer leaves.
      if (m_funWidget->isVisible() && !m_fullScreen) m_funWidget->hide();
      break;
    case QEvent::Enter:
      // The bar slides up from the bottom edge, from height 0 to 40. While loading there is no
      // picture for it to act on.
      if (m_funWidget->isHidden() && !m_loading) {
        m_funWidget->show();
        m_funAnimation->stop();
        m_funAnimation->setDuration(250);
        m_funAnimation->setStartValue(QRect(0, height(), width(), 0));
        m_funAnimation->setEndValue(QRect(0, height() - 40, width(), 40));
        m_funAnimation->start();
      }
      break;
    default: break;
  }
  return QWidget::event(event);
}

void ScalePicWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  activateWindow();
  if (event->button() != Qt::LeftButton) return;
  m_pressPos = event->globalPos();
  setCursor(Qt::ClosedHandCursor);
  const QSize picture = m_picLabel->size();
  const QSize view = m_scrollArea->size();
  // Decides what a drag does: it pans when it starts on a picture larger than its view, and
  // otherwise moves the window. The panel fills the viewer without margins, so the event position
  // can be compared with the scroll area's geometry directly.
  if (m_scrollArea->frameGeometry().contains(event->pos()) &&
      (picture.width() > view.width() || picture.height() > view.height())) {
    m_movingPicture = true;
    m_lastPos = event->globalPos();
  } else {
    m_movingPicture = false;
    // The distance from the window's corner to the pointer. Pressed at (500, 400) with the window
    // at (300, 200) it is (200, 200), and moving to (520, 410) puts the window at (320, 210).
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
  }
}

void ScalePicWidget::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (m_movingPicture) {
    const QPoint delta = event->globalPos() - m_lastPos;
    m_lastPos = event->globalPos();
    QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    // Subtracting makes the picture follow the pointer: a drag of 10 pixels to the right lowers
    // the horizontal value by 10.
    vertical->setValue(vertical->value() - delta.y());
    horizontal->setValue(horizontal->value() - delta.x());
    if (m_previewWidget->isVisible()) {
      const float xPos = horizontal->maximum() == 0 ? 1.0f : horizontal->value() / float(horizontal->maximum());
      const float yPos = vertical->maximum() == 0 ? 1.0f : vertical->value() / float(vertical->maximum());
      m_previewWidget->moveVisibleArea(xPos, yPos);
    }
    return;
  }
  // A null offset means that no window drag is under way; the release resets it. In full screen
  // the drag is swallowed and the window stays.
  if (!m_dragOffset.isNull()) {
    if (!m_fullScreen) {
      const QPoint to = event->globalPos() - m_dragOffset;
      if (!to.isNull()) move(to);
    }
    return;
  }
  const int x = event->pos().x();
  // A strip appears within 10 pixels beyond its own width: at a window width of 800, up to x 50 on
  // the left and from 750 on the right.
  if (x >= 0 && x <= m_leftWidget->width() + 10 && m_picCount > 1) {
    m_leftWidget->show();
    m_rightWidget->hide();
    showBtnWidget(m_currentIndex);
  } else if (x >= width() - m_rightWidget->width() - 10 && x <= width() && m_picCount > 1) {
    m_rightWidget->show();
    m_leftWidget->hide();
    showBtnWidget(m_currentIndex);
  } else {
    m_leftWidget->hide();
    m_rightWidget->hide();
  }
}

void ScalePicWidget::mouseReleaseEvent(QMouseEvent* event) {
  setCursor(Qt::ArrowCursor);
  if (event->button() == Qt::LeftButton) {
    // A left click without movement closes the viewer, except in full screen. The positions have
    // to be equal, so a shift of one pixel already counts as a drag.
    if (event->globalPos() == m_pressPos && !m_fullScreen) slot_close();
    m_pressPos = QPoint();
    m_lastPos = QPoint();
    m_dragOffset = QPoint();
    m_movingPicture = false;
  }
  QWidget::mouseReleaseEvent(event);
}

void ScalePicWidget::wheelEvent(QWheelEvent* event) {
  if (m_animated || m_loading) return;
  // A negative delta means the wheel was turned towards the user. A target that is not positive
  // leaves the zoom as it is.
  const int target = kitvel::wheelZoomTarget(m_zoomPercent, event->angleDelta().y() < 0);
  if (target > 0) scalePic(target);
}
