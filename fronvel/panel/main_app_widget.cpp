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
  static const struct {
    const char* name;
    const char* picture;
  } kButtons[] = {{"vyLiveButton", "icon_live_nor.png"},         {"channelRankButton", "icon_charts_nor.png"},
                  {"myVyButton", "icon_myvy_nor.png"},           {"gameCenterButton", "icon_gamecenter_nor.png"},
                  {"payCenterButton", "icon_paycenter_nor.png"}, {"vyVideoButton", "icon_vyvideo_nor.png"}};
  int at = 0;
  for (const auto& b : kButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setFixedSize(72, 82);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("border:none;background-image:url(:/mainbody/Resources/mainbody/%1);")
                              .arg(QString::fromLatin1(b.picture)));
    buttons->addWidget(button, at / 3, at % 3);
    ++at;
  }
  grid->addLayout(buttons, 0, 0);
  grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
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
