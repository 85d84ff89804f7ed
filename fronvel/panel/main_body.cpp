/*
 * Holds the panel's tabbed middle and the bar at its foot. In MainBody a tab button and its page
 * share an index, 0 to 3, and select() is where the page changes and the other buttons are reset.
 * It does not mark the chosen button: a mouse press does that in ArrowPushButton, and code that
 * switches pages by itself has to call selectState() as well. MainBottom owns the settings window,
 * opens it and the search window, and passes the settings' hot-key signals to the shared hub,
 * through which settings can also be opened from elsewhere.
 */
#include "fronvel/panel/main_body.h"

#include "fronvel/groups/main_group_widget.h"
#include "fronvel/pages/main_channel_widget.h"
#include "fronvel/pages/main_friend_widget.h"
#include "fronvel/panel/main_app_widget.h"
#include "fronvel/panel/vy_menu.h"
#include "glimra/q_search_chanel.h"
#include "glimra/system_setting_widget.h"
#include "kitvel/link_buttons.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"
#include "stagery/skin_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kBody = QStringLiteral(":/mainbody/Resources/mainbody/");
const QString kPanel = QStringLiteral(":/vyMainPanel/Resources/vymainPanel/");

// Builds the style of a picture button from file names in the panel's folder. The pressed rule
// comes last because a pressed button is usually hovered too, and of two equally specific rules
// the later wins. Without a pressed picture that rule is left out and the hover picture stays.
QString pictureStates(const QString& normal, const QString& hover, const QString& pressed = QString()) {
  QString style = QStringLiteral(
                      "QPushButton{border:none;background-image:url(%1%2);}"
                      "QPushButton:hover{background-image:url(%1%3);}")
                      .arg(kPanel, normal, hover);
  if (!pressed.isEmpty())
    style += QStringLiteral("QPushButton:pressed{background-image:url(%1%2);}").arg(kPanel, pressed);
  return style;
}

}  // namespace

// Listens for later skin changes and also takes the present skin, since a button made after the
// skin was chosen would otherwise keep its initial colours until the next change.
ArrowPushButton::ArrowPushButton(QWidget* parent) : QPushButton(parent) {
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, &ArrowPushButton::slot_skinChanged);
  if (SkinView::instance()->hasCurrentSkin()) applySkin(SkinView::instance()->getCurrentSkin());
}

// Stores the path without asking for a repaint; the picture is loaded from it when the button is
// painted.
void ArrowPushButton::setIconPath(const QString& path) { picture_ = path; }

// Marks this button alone. Resetting the others is MainBody::select's task.
void ArrowPushButton::selectState() {
  selected_ = true;
  current_ = selectedColour_;
  update();
}

void ArrowPushButton::resetState() {
  selected_ = false;
  current_ = normalColour_;
  update();
}

// Replaces the three state colours and then picks the current one again, as it is a copy and would
// otherwise keep the old skin's colour. A hovered button shows the normal colour until the pointer
// enters it again.
void ArrowPushButton::applySkin(const SkinData& skin) {
  selectedColour_ = skin.getBgSelColorDark();
  hoverColour_ = skin.getBgHoverColor();
  normalColour_ = skin.getBgColor();
  current_ = selected_ ? selectedColour_ : normalColour_;
  update();
}

// A variant that cannot become a SkinData is ignored and the colours stay.
void ArrowPushButton::slot_skinChanged(QVariant variant) {
  if (variant.canConvert<SkinData>()) applySkin(variant.value<SkinData>());
}

// Selects at the press, ahead of the click that comes with the release. When MainBody then handles
// the click, this button is already marked and the others just need resetting.
void ArrowPushButton::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  current_ = selectedColour_;
  selected_ = true;
}

void ArrowPushButton::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  // A selected button keeps its colour under the pointer; leaveEvent makes the same test, so
  // leaving does not undo the selection.
  if (!selected_) current_ = hoverColour_;
}

void ArrowPushButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  if (!selected_) current_ = normalColour_;
}

// Paints over what the base class drew: a coloured block 34 high and a white strip of 8, together
// the fixed height of 42. The arrow comes after the strip, which would cover it otherwise.
void ArrowPushButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  const QPen edge(current_, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(edge);
  painter.setBrush(current_);
  painter.drawRect(0, 0, width(), 34);
  painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.setBrush(Qt::white);
  // The 1-pixel outline of the block above reaches row 34; the strip starts on that row and covers
  // it.
  painter.drawRect(0, 34, width(), 8);
  if (selected_) {
    painter.setPen(edge);
    painter.setBrush(current_);
    const int middle = width() / 2;
    // A triangle hanging from the block into the strip: at width 100 its corners are (44,34),
    // (56,34) and (50,40).
    const QPoint arrow[] = {{middle - 6, 34}, {middle + 6, 34}, {middle, 40}};
    painter.drawPolygon(arrow, 3, Qt::OddEvenFill);
  }
  // Centres the picture and fits it to 71 by 34: at width 100 it starts at x = 29 / 2 = 14.
  painter.drawPixmap(QRect((width() - 71) / 2, 0, 71, 34), QPixmap(picture_));
}

// Creates buttons and pages, names them, and connects and initialises them last. The pages are
// made without a parent; the stack takes ownership as they are added.
MainBody::MainBody(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainBody"));
  resize(400, 350);
  setStyleSheet(QStringLiteral("MainBody\n{\n\tbackground-color: rgba(255, 255, 255,0);\n}\n"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* tabs = new QWidget(this);
  tabs->setObjectName(QStringLiteral("widget"));
  tabs->setFixedHeight(42);
  tabs->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The order of this table fixes the index of the buttons. It has to match the order in which the
  // pages join the stack, because bringToFront uses a page's index to find its button.
  const struct {
    const char* name;
    const char* picture;
  } tabButtons[] = {{"channelButton", "icon_home_press.png"},
                    {"friendButton", "icon_friends_press.png"},
                    {"groupButton", "icon_group_press.png"},
                    {"appButton", "icon_more_press.png"}};
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new ArrowPushButton(tabs);
    buttons_[i]->setObjectName(QString::fromLatin1(tabButtons[i].name));
    buttons_[i]->setFixedHeight(42);
    buttons_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons_[i]->setStyleSheet(QStringLiteral("border:0px;"));
    row->addWidget(buttons_[i]);
  }
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("stackedWidget"));
  stack_->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget\n{\n\tbackground-color: rgb(255, 255, 255);\n}"));
  channelPage_ = new MainChannelWidget();
  friendPage_ = new MainFriendWidget();
  groupPage_ = new MainGroupWidget();
  appPage_ = new MainAppWidget();
  channelPage_->setObjectName(QStringLiteral("channelPage"));
  friendPage_->setObjectName(QStringLiteral("friendPage"));
  groupPage_->setObjectName(QStringLiteral("groupPage"));
  appPage_->setObjectName(QStringLiteral("appPage"));
  for (QWidget* page : {static_cast<QWidget*>(channelPage_), static_cast<QWidget*>(friendPage_),
                        static_cast<QWidget*>(groupPage_), static_cast<QWidget*>(appPage_)})
    stack_->addWidget(page);
  stack_->setCurrentWidget(appPage_);
  layout->addWidget(tabs);
  layout->addWidget(stack_);
  // Connects by object name, "channelButton" to on_channelButton_clicked and so on, so it has to
  // come after the naming above.
  QMetaObject::connectSlotsByName(this);

  for (int i = 0; i < 4; ++i) buttons_[i]->setIconPath(kBody + QLatin1String(tabButtons[i].picture));
  friendPage_->init();
  groupPage_->init();
  // Opens on the channel page, replacing the application page set above. No mouse press has marked
  // the button here, so the next line does it.
  on_channelButton_clicked();
  buttons_[0]->selectState();
}

void MainBody::select(QWidget* page, ArrowPushButton* button) {
  stack_->setCurrentWidget(page);
  for (ArrowPushButton* other : buttons_)
    if (other != button) other->resetState();
}

// Shows the tab that holds the widget, whether it is a page itself or lies deeper inside one. A
// widget that belongs to none of the pages changes nothing.
void MainBody::bringToFront(QWidget* widget) {
  for (int i = 0; i < stack_->count(); ++i) {
    QWidget* page = stack_->widget(i);
    // isAncestorOf is false for a widget and itself, hence the separate comparison.
    if (page != widget && !page->isAncestorOf(widget)) continue;
    buttons_[i]->selectState();
    select(page, buttons_[i]);
    return;
  }
}

void MainBody::on_channelButton_clicked() { select(channelPage_, buttons_[0]); }
void MainBody::on_friendButton_clicked() { select(friendPage_, buttons_[1]); }
void MainBody::on_groupButton_clicked() { select(groupPage_, buttons_[2]); }
void MainBody::on_appButton_clicked() { select(appPage_, buttons_[3]); }

// Lays out the bar: menu, channel caption and exit at the left, then notices, a divider, settings
// and search at the right. Caption, exit and notices start hidden; opening a channel brings out
// the first two.
MainBottom::MainBottom(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainBottom"));
  resize(285, 42);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* skin = new QWidget(this);
  skin->setObjectName(QStringLiteral("skinWidget"));
  skin->setMinimumSize(284, 42);
  skin->setStyleSheet(QStringLiteral(
      "QWidget#skinWidget{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgba(222,222,222,200),"
      "stop:0.05 rgba(255,255,255,190));border-bottom-left-radius:4px;border-bottom-right-radius:4px;border:none;}"));
  outer->addWidget(skin);
  auto* row = new QHBoxLayout(skin);
  row->setSpacing(9);
  row->setContentsMargins(10, 0, 10, 0);
  auto* menuButton = new QPushButton(skin);
  menuButton->setObjectName(QStringLiteral("pBtn_menu"));
  menuButton->setFixedSize(26, 22);
  menuButton->setIconSize(QSize(45, 40));
  menuButton->setToolTip(QStringLiteral("系统设置"));
  // The button gets a menu at the end of the constructor, and Qt would then draw a small arrow
  // over the picture; the added rule removes it.
  menuButton->setStyleSheet(
      pictureStates(QStringLiteral("icon_mainmenu_nor.png"), QStringLiteral("icon_mainmenu_hov.png")) +
      QStringLiteral("QPushButton::menu-indicator{image:none;}"));
  channelCaption_ = new VyLinkButton(skin);
  channelCaption_->setObjectName(QStringLiteral("enterChannelButton"));
  channelCaption_->setMinimumHeight(42);
  channelCaption_->setStyleSheet(
      QStringLiteral("QPushButton{border:none;font-size:12px;color:#37a0e8;}"
                     "QPushButton:hover{text-decoration:underline;}"));
  exit_ = new QPushButton(skin);
  exit_->setObjectName(QStringLiteral("pBtn_exit"));
  exit_->setFixedSize(22, 22);
  exit_->setToolTip(QStringLiteral("退出频道"));
  exit_->setStyleSheet(
      pictureStates(QStringLiteral("icon_closeLiving_nor.png"), QStringLiteral("icon_closeliving_hov.png")));
  notices_ = new QPushButton(skin);
  notices_->setObjectName(QStringLiteral("pBtn_notices"));
  notices_->setFixedHeight(22);
  notices_->setCursor(Qt::PointingHandCursor);
  notices_->setToolTip(QStringLiteral("未读消息"));
  notices_->setStyleSheet(
      QStringLiteral("QPushButton{border:none;border-radius:3px;padding:0 6px;font-size:12px;color:#ffffff;"
                     "background:#37a0e8;}QPushButton:hover{background:#4cb0f0;}"));
  auto* line = new QLabel(skin);
  line->setObjectName(QStringLiteral("label"));
  line->setFixedWidth(2);
  line->setStyleSheet(QStringLiteral("image:url(:/vyMainPanel/Resources/vymainPanel/pic_line.png);"));
  auto* set = new QPushButton(skin);
  set->setObjectName(QStringLiteral("pBtn_set"));
  set->setFixedSize(24, 24);
  set->setIconSize(QSize(30, 30));
  set->setToolTip(QStringLiteral("系统设置"));
  set->setStyleSheet(pictureStates(QStringLiteral("icon_set_nor.png"), QStringLiteral("icon_set_hov.png"),
                                   QStringLiteral("icon_set_press.png")));
  auto* find = new QPushButton(skin);
  find->setObjectName(QStringLiteral("pBtn_find"));
  find->setFixedSize(24, 24);
  find->setIconSize(QSize(30, 30));
  find->setToolTip(QStringLiteral("查找"));
  find->setStyleSheet(pictureStates(QStringLiteral("icon_search_nor.png"), QStringLiteral("icon_search_hov.png"),
                                    QStringLiteral("icon_search_press.png")));
  row->addWidget(menuButton);
  row->addWidget(channelCaption_);
  row->addWidget(exit_);
  // The expanding spacer takes the free width and so keeps the two groups at opposite ends.
  row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addWidget(notices_);
  row->addWidget(line);
  row->addWidget(set);
  row->addWidget(find);

  // Made without a parent, so that it is a window of its own; the destructor therefore has to
  // release it.
  if (!settings_) settings_ = new SystemSettingWidget();
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  // A request through the hub and the bar's own button end in the same slot and show the same
  // window.
  connect(hub, &SharedViewSigSender::sig_openSysWidget, this, &MainBottom::slot_openSystemSettingWidget);
  connect(set, &QPushButton::clicked, this, &MainBottom::slot_openSystemSettingWidget);
  connect(find, &QPushButton::clicked, this, &MainBottom::slot_openSearchWidget);
  connect(exit_, &QPushButton::clicked, this, &MainBottom::slot_closeChannel);
  // A hot key changed in the settings reaches the panel through the shared hub.
  connect(settings_, &SystemSettingWidget::sig_popMain, hub, &SharedViewSigSender::sig_popMain);
  // Signal is connected to signal, so the hub emits its own sig_popHall with the arguments it
  // receives.
  connect(settings_, &SystemSettingWidget::sig_popHall, hub, &SharedViewSigSender::sig_popHall);
  connect(settings_, &SystemSettingWidget::sig_shortCutScreen, hub, &SharedViewSigSender::sig_shortCutScreen);
  channelCaption_->hide();
  exit_->hide();
  notices_->hide();
  menu_ = new VyMenu(this, QStringLiteral("vyMenuButton"));
  menuButton->setMenu(menu_);
}

MainBottom::~MainBottom() {
  // deleteLater leaves the deletion to the event loop, so a settings window still handling an
  // event is not destroyed in the middle of it.
  if (settings_) settings_->deleteLater();
}

QString MainBottom::searchPage() {
  return SiteAddresses::base(SiteAddresses::LiveApi) + QStringLiteral("/Indexroom/searchfriend");
}

void MainBottom::slot_openSystemSettingWidget() {
  if (settings_) settings_->show();
}

// Uses the shared search window. showNormal brings it back if it was minimised, and activateWindow
// gives it the focus if it was already open behind others.
void MainBottom::slot_openSearchWidget() {
  QSearchChanel* window = QSearchChanel::instance(searchPage());
  window->showNormal();
  window->activateWindow();
}

// Leaving the room is the room window's; the bar's caption is not shown in this client.
void MainBottom::slot_closeChannel() {}

// The channel id is not needed here and stays unnamed; the text is shown as it is given.
void MainBottom::slot_channelOpened(quint64, QString channelInfo) {
  channelCaption_->setText(channelInfo);
  channelCaption_->show();
  exit_->show();
}

// Undoes slot_channelOpened and hides the notices button as well, so the bar is back to its
// initial state.
void MainBottom::slot_channelClosed() {
  channelCaption_->setText(QString());
  channelCaption_->hide();
  exit_->hide();
  notices_->hide();
}
