/*
 * Builds its buttons from one table and lays them out in a grid three wide. The connection to the
 * slots is made by name: the button "vyLiveButton" calls on_vyLiveButton_clicked, so a name in the
 * table and its slot must be changed together. The slots hand a site and a path to
 * fronvel::openPage.
 */
#include "fronvel/panel/main_app_widget.h"

#include "fronvel/panel/menu_entries.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

MainAppWidget::MainAppWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainAppWidget"));
  resize(276, 479);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(11, 11, 11, 11);
  grid->setSpacing(6);
  auto* buttons = new QGridLayout();
  buttons->setSpacing(6);
  buttons->setHorizontalSpacing(20);
  // Each tile names its page in the strip under its picture and in its tooltip, with the names
  // the main menu gives the same sites.
  static const struct {
    const char* name;
    const char* picture;
    const char* caption;
  } kButtons[] = {{"vyLiveButton", "icon_live_nor.png", "娱乐直播"},
                  {"channelRankButton", "icon_charts_nor.png", "排行榜"},
                  {"myVyButton", "icon_myvy_nor.png", "我的Vy"},
                  {"gameCenterButton", "icon_gamecenter_nor.png", "游戏世界"},
                  {"payCenterButton", "icon_paycenter_nor.png", "充值Vy币"},
                  {"vyVideoButton", "icon_vyvideo_nor.png", "Vy视频"}};
  int at = 0;
  for (const auto& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setToolTip(button->text());
    button->setFixedSize(72, 82);
    button->setCursor(Qt::PointingHandCursor);
    // The 64 pixels of top padding push the caption below the picture; of the button's 82 they
    // leave 18 for the text.
    button->setStyleSheet(
        // A rule of the button alone: its tooltip would take a bare one too.
        QStringLiteral("QPushButton{border:none;background-image:url(:/mainbody/Resources/mainbody/%1);"
                       "background-repeat:no-repeat;padding-top:64px;color:#454545;font-size:12px;}")
            .arg(QString::fromLatin1(b.picture)));
    // Fills the rows from the left: the fifth button has at = 4 and lands in row 4 / 3 = 1, column
    // 4 % 3 = 1.
    buttons->addWidget(button, at / 3, at % 3);
    ++at;
  }
  grid->addLayout(buttons, 0, 0);
  // Takes up spare height, so the tiles stay at the top when the page grows.
  grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
  // Finds the children that exist and are named at this moment, so it must follow the loop; a
  // button made later would stay unconnected.
  QMetaObject::connectSlotsByName(this);
}

void MainAppWidget::on_vyLiveButton_clicked() {
  fronvel::openPage(SiteAddresses::Live, QStringLiteral("/Liveshow/index"));
}

void MainAppWidget::on_channelRankButton_clicked() {
  fronvel::openPage(SiteAddresses::Live, QStringLiteral("/Order/index"));
}

void MainAppWidget::on_myVyButton_clicked() { fronvel::openPage(SiteAddresses::UserCentre, QStringLiteral("/live/")); }

void MainAppWidget::on_gameCenterButton_clicked() { fronvel::openPage(SiteAddresses::Game, QStringLiteral("/")); }

void MainAppWidget::on_payCenterButton_clicked() {
  fronvel::openPage(SiteAddresses::Pay, QStringLiteral("/index/pay/"));
}

void MainAppWidget::on_vyVideoButton_clicked() { fronvel::openPage(SiteAddresses::Home, QStringLiteral("/")); }
