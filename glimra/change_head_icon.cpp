#include "glimra/change_head_icon.h"

#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "glimra/glimra_calls.h"
#include "glimra/top_tittle.h"
#include "glimra_frame.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTile = 48;

ChangeHeadIcon::FileAsker& fileAsker() {
  static ChangeHeadIcon::FileAsker asker = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择图片"), CommonFun::userPicturesFolder(),
                                        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
  };
  return asker;
}

}  // namespace

ChangeHeadIcon* ChangeHeadIcon::groupIconInstance(quint64 groupId) {
  static QHash<quint64, QPointer<ChangeHeadIcon>> pickers;
  QPointer<ChangeHeadIcon>& picker = pickers[groupId];
  if (!picker) picker = new ChangeHeadIcon(groupId);
  GlimraCalls::record(QStringLiteral("ChangeHeadIcon::groupIconInstance %1").arg(groupId));
  return picker;
}

QStringList ChangeHeadIcon::readyMadeNames() {
  QStringList names;
  for (int i = 1; i <= 8; ++i) names << QStringLiteral("grp%1.png").arg(i);
  return names;
}

void ChangeHeadIcon::setFileAsker(FileAsker asker) { fileAsker() = std::move(asker); }

ChangeHeadIcon::ChangeHeadIcon(quint64 groupId) : groupId_(groupId) {
  glimra::frame(this, QStringLiteral("ChangeHeadIcon"), false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  auto* title = new TopTittle(this);
  title->setFixedHeight(30);
  title->setTitle(QStringLiteral("更改群图标"));
  connect(title, &TopTittle::sig_close, this, &QWidget::close);
  layout->addWidget(title);
  auto* grid = new QGridLayout();
  grid->setContentsMargins(12, 8, 12, 4);
  grid->setSpacing(8);
  const QStringList names = readyMadeNames();
  for (int i = 0; i < names.size(); ++i) {
    auto* tile = new QPushButton(this);
    tile->setObjectName(names[i]);
    tile->setToolTip(names[i]);
    tile->setFixedSize(kTile + 6, kTile + 6);
    tile->setIconSize(QSize(kTile, kTile));
    connect(tile, &QPushButton::clicked, this, [this, name = names[i]] { chooseReadyMade(name); });
    grid->addWidget(tile, i / 4, i % 4);
    tiles_ << tile;
  }
  layout->addLayout(grid);
  auto* file = new QPushButton(QStringLiteral("选择文件…"), this);
  file->setObjectName(QStringLiteral("btn_chooseFile"));
  connect(file, &QPushButton::clicked, this, &ChangeHeadIcon::chooseFile);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(12, 0, 12, 0);
  row->addStretch(1);
  row->addWidget(file);
  layout->addLayout(row);
  refreshPictures();
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, &ChangeHeadIcon::refreshPictures);
}

// A picture not at hand yet shows its name.
void ChangeHeadIcon::refreshPictures() {
  for (QPushButton* tile : tiles_) {
    const QPixmap picture = CommonFun::downloadPixmap(tile->objectName(), CommonFun::GroupHeadPicture, nullptr);
    tile->setIcon(picture);
    tile->setText(picture.isNull() ? tile->objectName() : QString());
  }
}

void ChangeHeadIcon::chooseReadyMade(const QString& name) {
  emit sig_headIconChanged(name, CommonFun::downloadPixmap(name, CommonFun::GroupHeadPicture, nullptr), groupId_);
  hide();
}

// A file that is not a picture is not offered: the caller would upload nothing.
void ChangeHeadIcon::chooseFile() {
  const QString path = fileAsker()(this);
  if (path.isEmpty()) return;
  const QPixmap picture = CommonFun::getSuitablePixmap(path);
  if (picture.isNull()) {
    GlimraCalls::record(QStringLiteral("ChangeHeadIcon::refused ") + path);
    return;
  }
  emit sig_headIconChanged(path, picture, groupId_);
  hide();
}
