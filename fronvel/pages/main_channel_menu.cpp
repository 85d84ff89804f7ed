/*
 * Offers the actions for a channel or a section of the channel tree and turns the chosen one into
 * a signal or a window. One menu object is refilled for each opening according to the section's
 * name. The entry's text is the only link between filling and dispatch, and the signals carry no
 * channel, so the receiver must know which row the menu was opened for.
 */
#include "fronvel/pages/main_channel_menu.h"

#include "fronvel/pages/page_seams.h"
#include "fronvel/pages/page_texts.h"
#include "glimra/q_create_chanel.h"
#include "glimra/q_search_chanel.h"
#include "poolrix/site_addresses.h"

#include <QAction>

MainChannelMenu::MainChannelMenu(QWidget* parent) : fronvel::VyBaseMenu(parent) {
  connect(this, &QMenu::triggered, this, &MainChannelMenu::triggerMenu);
}

// Clearing first is what keeps the entries of the previous opening out of this one.
void MainChannelMenu::fill(const QStringList& entries) {
  clear();
  for (const QString& entry : entries) addAction(entry);
  pages::runMenu(this);
}

// The name must equal one of the page_texts constants to add anything; any other section gets just
// the two common entries. For kCollection the menu has four.
void MainChannelMenu::showChannelMenu(const QString& rootName) {
  QStringList entries{QStringLiteral("进入频道"), QStringLiteral("频道信息")};
  if (rootName == page_texts::kMyChannels) {
    entries << QStringLiteral("修改备注");
  } else if (rootName == page_texts::kCollection) {
    entries << QStringLiteral("修改备注") << QStringLiteral("取消收藏");
  } else if (rootName == page_texts::kRecentVisits) {
    entries << QStringLiteral("加入收藏") << QStringLiteral("从最近访问列表中移除");
  }
  fill(entries);
}

void MainChannelMenu::showRootMenu(const QString& rootName) {
  QStringList entries{QStringLiteral("创建频道"), QStringLiteral("查找频道")};
  if (rootName == page_texts::kRecentVisits) entries << QStringLiteral("清空最近访问频道");
  fill(entries);
}

// These literals must match the ones used for filling, character for character. An entry changed
// in one place only would still be shown, but a click on it would do nothing.
void MainChannelMenu::triggerMenu(QAction* action) {
  const QString text = action->text();
  if (text == QStringLiteral("创建频道")) {
    auto* create = new QCreateChanel(nullptr);
    // Signal is joined to signal, so a channel created in that window is announced as if by this
    // menu.
    connect(create, &QCreateChanel::sig_addCreateChannel, this, &MainChannelMenu::sig_addCreateChannel);
    create->showNormal();
  } else if (text == QStringLiteral("查找频道")) {
    QSearchChanel::instance(SiteAddresses::base(SiteAddresses::LiveApi) +
                            QStringLiteral("/Indexroom/searchchannenl_info"))
        ->showNormal();
  } else if (text == QStringLiteral("清空最近访问频道")) {
    emit sig_clearRecentVisit();
  } else if (text == QStringLiteral("进入频道")) {
    emit sig_enterChannel();
  } else if (text == QStringLiteral("频道信息")) {
    emit sig_searchChannelInfor();
  } else if (text == QStringLiteral("修改备注")) {
    emit sig_modifyChannelRemarkName();
  } else if (text == QStringLiteral("取消收藏")) {
    emit sig_removeCollect();
  } else if (text == QStringLiteral("加入收藏")) {
    emit sig_addCollect();
  } else if (text == QStringLiteral("从最近访问列表中移除")) {
    emit sig_removeRecentVisit();
  }
}
