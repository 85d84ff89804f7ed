/*
 * Lays out the about box from top to bottom: title row, picture, white panel with version and
 * links, and button row. The constructor reads the version once, so a path set with setReadmePath
 * affects only boxes made later. A click on the site label opens the address it shows, and skin
 * changes reach setSkinData, which recolours the top band. Both buttons close the window, which
 * also deletes it.
 */
#include "fronvel/panel/vy_about_wgt.h"

#include "kitvel/vy_label.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"
#include "program_folder/program_folder.h"
#include "stagery/skin_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// A function-local static is built on first use, so the path does not depend on the start-up order
// of globals. Returning a reference lets setReadmePath write through it.
QString& readmeOverride() {
  static QString path;
  return path;
}

QLabel* label(QWidget* parent, const char* objectName, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(objectName));
  return l;
}

VyLabel* link(QWidget* parent, const char* objectName, const QString& text) {
  auto* l = new VyLabel(parent);
  l->setObjectName(QString::fromLatin1(objectName));
  l->setText(text);
  l->setCursor(Qt::PointingHandCursor);
  l->setBLinked(true);
  l->setStyleSheet(QStringLiteral("QLabel{font: 12px ;color:#37a0e8;}"));
  return l;
}

// The stretch takes the spare width, so the widget stays at the left instead of being widened. The
// row has no parent until the caller adds it to a layout.
QHBoxLayout* leftAligned(QWidget* widget) {
  auto* row = new QHBoxLayout();
  row->addWidget(widget);
  row->addStretch();
  return row;
}

}  // namespace

QString VyAboutWgt::readmePath() {
  // An empty override means the default file, so setting an empty path restores it.
  return readmeOverride().isEmpty() ? program_folder::file(QStringLiteral("readme.txt")) : readmeOverride();
}

void VyAboutWgt::setReadmePath(const QString& path) { readmeOverride() = path; }

VyAboutWgt::VyAboutWgt(QWidget* parent) : BaseWidget(parent) {
  setObjectName(QStringLiteral("VyAboutWgt"));
  setWindowTitle(QStringLiteral("关于Vy"));
  resize(380, 274);
  setFixedWidth(380);
  setMinimumHeight(274);
  // The ID selector limits the background to this widget and depends on the object name set above;
  // a rule without a selector would apply to the children as well.
  setStyleSheet(QStringLiteral("QWidget#VyAboutWgt{background-color:#e7efef;}"));

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(1, 1, 1, 2);

  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(10);
  titleRow->setContentsMargins(10, 0, 0, 0);
  QLabel* logo = label(this, "label_3", QString());
  logo->setMinimumSize(18, 32);
  logo->setStyleSheet(QStringLiteral("image: url(:/LogoIcon/btn_mainmenu_hov);"));
  QLabel* title = label(this, "label_4", QStringLiteral("关于Vy"));
  title->setMinimumHeight(32);
  title->setStyleSheet(QStringLiteral("color:white;"));
  auto* close = new QPushButton(this);
  close->setObjectName(QStringLiteral("pBtn_close"));
  close->setFixedSize(30, 30);
  close->setFlat(true);
  close->setStyleSheet(
      QStringLiteral("QPushButton{border:none;background-image:url(:/vyAbout/btn_close_nor);}"
                     "QPushButton:hover{background-image:url(:/vyAbout/btn_close_hov);}"));
  titleRow->addWidget(logo);
  titleRow->addWidget(title);
  titleRow->addStretch();
  titleRow->addWidget(close);
  layout->addLayout(titleRow);

  QLabel* picture = label(this, "label", QString());
  picture->setFixedHeight(76);
  picture->setStyleSheet(QStringLiteral("image: url(:/vyAbout/pic_about);"));
  layout->addWidget(picture);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("widget_2"));
  panel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setSpacing(5);
  panelLayout->setContentsMargins(10, 10, 0, 8);
  // A missing file or key gives an empty string and no error, and the caption then shows only the
  // build date after the name.
  const QString version =
      QSettings(readmePath(), QSettings::IniFormat).value(QStringLiteral("data/version")).toString();
  // __DATE__ is the day this source file was compiled, and it pads a one-digit day with an extra
  // space that simplified() removes. The two-argument arg fills both places in one pass, so a
  // percent sign in the version is not taken for a placeholder.
  QLabel* versionLabel =
      label(panel, "label_6", tr("Vy %1(%2)").arg(version, QString::fromLatin1(__DATE__).simplified()));
  panelLayout->addLayout(leftAligned(versionLabel));
  panelLayout->addLayout(leftAligned(label(panel, "label_7", QStringLiteral("Copyright © Vy. All rights reserved."))));
  panelLayout->addWidget(label(panel, "label_5", QStringLiteral("Vy 版权所有")));
  VyLabel* web = link(panel, "lbl_VyWeb", SiteAddresses::base(SiteAddresses::Live));
  QFont webFont(QStringLiteral("微软雅黑"));
  webFont.setBold(false);
  webFont.setUnderline(false);
  web->setFont(webFont);
  web->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
  panelLayout->addLayout(leftAligned(web));
  auto* thanks = new QHBoxLayout();
  thanks->addWidget(label(panel, "label_2", QStringLiteral("感谢：")));
  thanks->addWidget(link(panel, "lbl_qtWeb", QStringLiteral("qt-project开源社区")));
  thanks->addWidget(link(panel, "lbl_qtPermit", QStringLiteral("许可。")));
  thanks->addStretch();
  panelLayout->addLayout(thanks);
  panelLayout->addStretch();
  layout->addWidget(panel, 1);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(6);
  buttons->setContentsMargins(0, 10, 20, 10);
  buttons->addSpacing(162);
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("pBtn_ok"));
  ok->setMinimumSize(80, 24);
  ok->setStyleSheet(
      QStringLiteral("QPushButton{border-image: url(:/systemSetting/btn_function80_nor);}"
                     "QPushButton:hover{border-image: url(:/systemSetting/btn_function80_hov);}"));
  buttons->addWidget(ok);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Lets a caller create the box without a parent and keep no pointer to it. A pointer that is
  // kept must not be used after the box closes.
  setAttribute(Qt::WA_DeleteOnClose);
  connect(web, &VyLabel::sigClickLabel, this, &VyAboutWgt::openLiveUrl);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, &VyAboutWgt::slot_skinChanged);
  // The signal reports only later changes, so the skin already in use is applied here.
  if (SkinView::instance()->hasCurrentSkin()) setSkinData(SkinView::instance()->getCurrentSkin());
}

void VyAboutWgt::openLiveUrl() {
  // The label's text doubles as the address, so changing the caption also changes the page that
  // opens.
  if (auto* web = findChild<VyLabel*>(QStringLiteral("lbl_VyWeb"))) QDesktopServices::openUrl(QUrl(web->text()));
}

void VyAboutWgt::setSkinData(SkinData skindata) {
  skin_ = skindata;
  setTopColor(QColor(skin_.getBgColorName()));
}

void VyAboutWgt::slot_skinChanged(QVariant vskindata) {
  setSkinData(vskindata.value<SkinData>());
  update();
}
