/*
 * Lays out the head in code and ties it to the view by signals, so requests go out through view_
 * and answers come back later to the slots. Flags such as cardWanted_ and infoWanted_ remember
 * what an own-card request was for until the card arrives. ownCard_ keeps the full nickname and
 * signature, because the edits show shortened text while they lack focus. A chosen state is shown
 * at once and becomes the fallback when the service confirms it. The form must exist before the
 * slots are connected by name, since that step looks the child widgets up by object name.
 */
#include "fronvel/panel/main_head.h"

#include "fronvel/login/online_state.h"
#include "fronvel/login/user_login_state_menu.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/panel/expire_remind.h"
#include "fronvel/panel/search_result_widget.h"
#include "glimra/notify_manager.h"
#include "glimra/skin_selector.h"
#include "glimra/user_info_card_widget.h"
#include "glimra/window_mgr.h"
#include "kitvel/head_widgets.h"
#include "kitvel/tool_buttons.h"
#include "paneva/main_head_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/gift_table_view.h"
#include "stagery/skin_view.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPanel = QStringLiteral(":/vyMainPanel/Resources/vymainPanel/");
const QString kLogin = QStringLiteral(":/loginWindow/Resources/loginWindow/");

// The four values go in with one arg call, so %1 is filled in all three rules in a single pass and
// a percent sign inside a path is not taken for a placeholder. With the selector QPushButton, the
// second rule starts "QPushButton:hover".
QString threeStates(const QString& selector, const QString& normal, const QString& hover, const QString& pressed) {
  return QStringLiteral(
             "%1{border:none;background-image:url(%2);}%1:hover{background-image:url(%3);}"
             "%1:pressed{background-image:url(%4);}")
      .arg(selector, normal, hover, pressed);
}

// The object name is more than a label: connectSlotsByName pairs "closeButton" with
// on_closeButton_clicked. Renaming one side alone still compiles, but the click no longer arrives.
QPushButton* button(QWidget* parent, const char* name, const QSize& size, const QString& style) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedSize(size);
  b->setStyleSheet(style);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

QString lineEditLook() {
  return QStringLiteral(
             "QLineEdit{color:white;border-width:3px;border-image:url(%1lineEditBg.png) 3 3 3 3 stretch;"
             "font:10pt \"微软雅黑\";}"
             "QLineEdit:hover{color:black;border-image:url(%1lineEditBghov.png) 3 3 3 3 stretch;}"
             "QLineEdit:focus{color:black;border-image:url(%1lineEditBgFocus.png) 3 3 3 3 stretch;}")
      .arg(kPanel);
}

}  // namespace

// view_ and card_ get no parent here, so the destructor has to release them. buildForm comes first
// because connectSlotsByName finds only children that already exist and carry their names.
MainHead::MainHead(QWidget* parent) : QWidget(parent), view_(new MainHeadView()), card_(new UserInfoCardWidget()) {
  buildForm();
  QMetaObject::connectSlotsByName(this);
  connect(view_, &MainHeadView::sig_onGetSelfVcard, this, &MainHead::slot_onGetSelfVcard);
  connect(view_, &MainHeadView::sig_updateSelfPicture, this, &MainHead::slot_updateSelfPicture);
  connect(view_, &MainHeadView::sig_updateOnlineStateError, this, &MainHead::slot_updateOnlineStateError);
  connect(view_, &MainHeadView::sig_onlineStateUpdated, this, &MainHead::slot_onlineStateUpdated);
  connect(view_, &MainHeadView::sig_searchChannel, this, &MainHead::slot_searchChannel);
  connect(skinSelBtn_, &QPushButton::clicked, this, &MainHead::slot_skinSel);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this, &MainHead::slot_skinChanged);
  for (QObject* watched :
       {static_cast<QObject*>(headImage_), static_cast<QObject*>(nickname_), static_cast<QObject*>(sign_)})
    watched->installEventFilter(this);
  // A skin set before this point was announced before the connection above existed, so it is
  // fetched and applied directly.
  if (SkinView::instance()->hasCurrentSkin()) applySkin(SkinView::instance()->getCurrentSkin());
  NotifyManager::instance();
  GiftTableView::instance();
  ExpireRemindMgr::instance();
}

// The popup has no parent: without this it would outlive the head.
MainHead::~MainHead() {
  // deleteLater leaves the deletion to the event loop, so neither object is destroyed in the
  // middle of one of its own calls.
  view_->deleteLater();
  card_->deleteLater();
  delete popup_;
}

void MainHead::buildForm() {
  setObjectName(QStringLiteral("MainHead"));
  // The height is the sum of the three rows: 27 for the title, 102 for the card and 30 for the
  // search box.
  resize(284, 159);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  skinWidget_ = new QWidget(this);
  skinWidget_->setObjectName(QStringLiteral("skinWidget"));
  skinWidget_->setMinimumWidth(284);
  // Lets a click on the bare background take the focus, which ends editing in the nickname,
  // signature or search box.
  skinWidget_->setFocusPolicy(Qt::ClickFocus);
  // The selector names this one widget, so the children do not inherit the background picture.
  skinWidget_->setStyleSheet(
      QStringLiteral("QWidget#skinWidget{background-repeat:no-repeat;background-image:url(%1vyHeadskin.png);}")
          .arg(kPanel));
  grid->addWidget(skinWidget_);
  auto* rows = new QVBoxLayout(skinWidget_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);

  auto* title = new QWidget(skinWidget_);
  title->setObjectName(QStringLiteral("widget_4"));
  title->setFixedHeight(27);
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(10, 0, 0, 0);
  titleRow->setSpacing(0);
  auto* version = new QLabel(QStringLiteral("Vy 2.0"), title);
  version->setObjectName(QStringLiteral("versionLabel"));
  version->setStyleSheet(QStringLiteral("font: 14px \"宋体\";\ncolor: rgb(255, 255, 255);\n"));
  skinSelBtn_ =
      button(title, "skinSelBtn", {26, 24},
             threeStates("QPushButton", ":/skinSel/skin_nor", ":/skinSel/skin_hover", ":/skinSel/skin_press"));
  skinSelBtn_->setFlat(true);
  auto* min =
      button(title, "minButton", {26, 24},
             threeStates("QPushButton", kLogin + "min_nor.png", kLogin + "min_hover.png", kLogin + "min_pressed.png"));
  auto* close = button(
      title, "closeButton", {26, 24},
      threeStates("QPushButton", kLogin + "close_nor.png", kLogin + "close_hover.png", kLogin + "close_press.png"));
  titleRow->addWidget(version);
  titleRow->addStretch();
  titleRow->addWidget(skinSelBtn_);
  titleRow->addWidget(min);
  titleRow->addWidget(close);
  rows->addWidget(title);

  auto* card = new QWidget(skinWidget_);
  card->setObjectName(QStringLiteral("widget_2"));
  card->setMinimumHeight(102);
  headImage_ = new QHeadEllipseBtn(card);
  headImage_->setObjectName(QStringLiteral("headImageButton"));
  headImage_->setFlat(true);
  headImage_->setGeometry(12, 8, 86, 86);
  auto* expression = new ToolButton2(card);
  expression->setObjectName(QStringLiteral("expressionButton"));
  expression->setGeometry(265, 35, 16, 16);
  expression->setStyleSheet(QStringLiteral("border:none;\nbackground-image:url(%1icon_face_nor.png);").arg(kPanel));
  nickname_ = new QLineEdit(card);
  nickname_->setObjectName(QStringLiteral("nicknameLineEdit"));
  nickname_->setGeometry(110, 4, 133, 21);
  nickname_->setMaxLength(20);
  nickname_->setPlaceholderText(QStringLiteral("<单击此处输入昵称>"));
  sign_ = new QLineEdit(card);
  sign_->setObjectName(QStringLiteral("signLineEdit"));
  sign_->setGeometry(110, 33, 150, 20);
  sign_->setMinimumSize(150, 20);
  sign_->setMaxLength(40);
  sign_->setPlaceholderText(QStringLiteral("<单击此处输入签名>"));
  for (QLineEdit* edit : {nickname_, sign_}) edit->setStyleSheet(lineEditLook());
  auto* stateWidget = new QWidget(card);
  stateWidget->setObjectName(QStringLiteral("stateWidget"));
  // The 16 pixel button sits at (2, 2) in this 20 pixel square, which leaves a rim of 2 pixels
  // where the hover picture can show around it.
  stateWidget->setGeometry(248, 5, 20, 20);
  stateWidget->setStyleSheet(
      QStringLiteral("QWidget#stateWidget:hover{background-image:url(%1bg_icon_hov.png);}").arg(kLogin));
  stateButton_ =
      button(stateWidget, "stateButton", {16, 16},
             QStringLiteral("QPushButton{border:none;background-image:url(%1icon_onLine.png);}").arg(kLogin));
  stateButton_->move(2, 2);
  stateButton_->setIcon(QIcon(kLogin + onlinestate::iconName(Online)));
  const struct {
    const char* name;
    QRect at;
    const char* picture;
  } icons[] = {{"pushButton_3", {132, 71, 20, 20}, "icon_viper2_nor.png"},
               {"pushButton", {156, 71, 20, 20}, "icon_center_nor.png"},
               {"pushButton_2", {183, 72, 20, 20}, "icon_pay_nor.png"}};
  for (const auto& icon : icons) {
    auto* b =
        button(card, icon.name, icon.at.size(),
               QStringLiteral("border:none;background-image:url(%1%2);").arg(kPanel, QLatin1String(icon.picture)));
    b->move(icon.at.topLeft());
  }
  rows->addWidget(card);

  auto* bottom = new QWidget(skinWidget_);
  bottom->setObjectName(QStringLiteral("bottomWidget"));
  bottom->setFixedHeight(30);
  search_ = new QLineEdit(bottom);
  search_->setObjectName(QStringLiteral("searchLineEdit"));
  search_->setGeometry(0, 0, 284, 30);
  search_->setPlaceholderText(QStringLiteral("请输入频道名称或频道ID"));
  // The right padding keeps typed text clear of the two buttons laid over the box: the clear
  // button starts 51 pixels from the right edge, and the text stops at 54.
  search_->setStyleSheet(
      QStringLiteral("QLineEdit{border-image:url(%1box_search_nor.png);padding-left:6px;padding-right:54px;}"
                     "QLineEdit:hover{border-image:url(%1box_search_press.png);}")
          .arg(kPanel));
  // Created after search_, so both buttons are stacked above it. They get their positions in
  // resizeEvent.
  clear_ = button(bottom, "clearButton", {11, 11},
                  threeStates("QPushButton", kPanel + "icon_clear_nor.png", kPanel + "icon_clear_hov.png",
                              kPanel + "icon_clear_press.png"));
  enter_ = button(bottom, "enterButton", {20, 13},
                  threeStates("QPushButton", kPanel + "icon_enter_nor.png", kPanel + "icon_enter_hov.png",
                              kPanel + "icon_enter_press.png"));
  rows->addWidget(bottom);
}

void MainHead::getCurUserInfo() { view_->getCurUserInfo(); }

void MainHead::setLoginState(OnlineState state) {
  // The state chosen at sign-in is the one the service knows.
  acceptedState_ = state;
  // Takes the same path as a choice from the menu, so the signal, the icon and the request all
  // follow. With acceptedState_ set first, a refusal falls back to this same state.
  slot_loginState(state);
}

void MainHead::showElided(QLineEdit* edit, const QString& text, int room) {
  // room is the width in pixels kept free of text: a nickname edit 133 wide with room 30 leaves
  // 103. The result may end in an ellipsis, so the full value has to be kept in ownCard_ and not
  // read back from here.
  edit->setText(fontMetrics().elidedText(text, Qt::ElideRight, edit->width() - room));
}

void MainHead::slot_onGetSelfVcard(SHOW_USER_INFO vCardInfo) {
  ownCard_ = vCardInfo;
  // An edit with the focus is left alone, so a card that arrives late does not overwrite what the
  // user is typing.
  if (!nickname_->hasFocus()) showElided(nickname_, ownCard_.nickName, 30);
  if (!sign_->hasFocus()) showElided(sign_, ownCard_.sign, 46);
  // A click happens with the pointer on the picture, so both flags can be set; the click wins.
  // infoWanted_ is cleared after one use, while cardWanted_ lasts until the pointer leaves.
  if (infoWanted_) {
    WindowMgr::instance()->openUserInfo(ownCard_.userId);
    infoWanted_ = false;
  } else if (cardWanted_) {
    card_->setUserCardInfo(ownCard_);
    const QPoint at = mapToGlobal(headImage_->pos());
    // Puts the card to the left of the picture with a gap of 15: for a picture at x 1000 and a
    // card 300 wide, it runs from 685 to 985.
    card_->move(at.x() - card_->width() - 15, at.y() + 20);
    card_->show();
  }
}

void MainHead::slot_updateSelfPicture(QPixmap headPixmap) { headImage_->setHeadPixmap(headPixmap); }

void MainHead::on_headImageButton_clicked() {
  // The window opens when the card arrives in slot_onGetSelfVcard, so it shows fresh data; the
  // flag carries the wish until then.
  infoWanted_ = true;
  getCurUserInfo();
}

bool MainHead::eventFilter(QObject* watched, QEvent* event) {
  if (watched == headImage_) {
    if (event->type() == QEvent::Enter) {
      // The answer may come after the pointer has left. Leave clears the flag, and the late card
      // then stays hidden.
      cardWanted_ = true;
      getCurUserInfo();
    } else if (event->type() == QEvent::Leave) {
      cardWanted_ = false;
      card_->hide();
    }
  } else if (watched == nickname_ || watched == sign_) {
    auto* edit = static_cast<QLineEdit*>(watched);
    // Each edit has its own flag, so the first click after gaining focus selects the whole text
    // and later clicks can place the cursor. Losing the focus arms it again.
    bool& selected = watched == nickname_ ? nicknameSelected_ : signSelected_;
    if (event->type() == QEvent::MouseButtonRelease && !selected) {
      selected = true;
      // The filter runs before the edit handles the release, so the selection is queued to come
      // after it.
      QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusIn) {
      // Swaps the shortened text for the full value before editing starts; otherwise the ellipsis
      // would be edited and sent as part of the name.
      edit->setText(watched == nickname_ ? ownCard_.nickName : ownCard_.sign);
    } else if (event->type() == QEvent::FocusOut) {
      selected = false;
    }
  }
  // The watched events are observed and not consumed, so the widgets still handle them as usual.
  return QWidget::eventFilter(watched, event);
}

void MainHead::on_nicknameLineEdit_editingFinished() {
  const QString text = nickname_->text().trimmed().remove(QLatin1Char('\n'));
  // An empty nickname is not accepted: the former one is shown again and nothing is sent.
  if (text.isEmpty() || text == ownCard_.nickName) {
    showElided(nickname_, ownCard_.nickName, 30);
    return;
  }
  // The request carries both fields, so the unchanged signature goes along. ownCard_ takes the new
  // name without waiting for the answer, and a signature edit made right afterwards sends that
  // name too.
  view_->editSimpleUserInfo(text, ownCard_.sign);
  ownCard_.nickName = text;
  showElided(nickname_, text, 30);
}

void MainHead::on_signLineEdit_editingFinished() {
  const QString text = sign_->text().trimmed();
  // Unlike the nickname, an empty signature is a valid edit: clearing the box sends the empty
  // text.
  if (text == ownCard_.sign) {
    showElided(sign_, ownCard_.sign, 46);
    return;
  }
  view_->editSimpleUserInfo(ownCard_.nickName, text);
  ownCard_.sign = text;
  showElided(sign_, text, 46);
}

void MainHead::on_stateButton_clicked() {
  // Built on first use and connected once; as a child of the head it is deleted with it.
  if (!stateMenu_) {
    stateMenu_ = new UserLoginStateMenu(this);
    connect(stateMenu_, &UserLoginStateMenu::sig_loginState, this, &MainHead::slot_loginState);
  }
  // pos() is relative to the parent, so mapping it from the button adds its (2, 2) offset. With
  // the button's corner at (100, 50) this gives (102, 52), and the menu opens at (99, 69), just
  // under the button.
  const QPoint at = stateButton_->mapToGlobal(stateButton_->pos());
  stateMenu_->exec(at + QPoint(-3, stateButton_->height() + 1));
}

void MainHead::showState(int state) {
  shownState_ = state;
  // A state the user cannot choose is recorded, but the icon stays as it was.
  if (onlinestate::isChoosable(state)) stateButton_->setIcon(QIcon(kLogin + onlinestate::iconName(state)));
}

void MainHead::slot_loginState(OnlineState onlineState) {
  emit sig_loginState(onlineState);
  showState(onlineState);
  // Sent last, so a refusal handled during the call would not be overwritten by the new state.
  // acceptedState_ stays unchanged until slot_onlineStateUpdated.
  view_->updateOnlineState(static_cast<quint16>(onlineState));
}

void MainHead::slot_onlineStateUpdated(int state) { acceptedState_ = state; }

// The service kept the state it had: show that one again, in the tray too.
void MainHead::slot_updateOnlineStateError() {
  // Does not go through slot_loginState, which would send another request to the service.
  showState(acceptedState_);
  emit sig_loginState(static_cast<OnlineState>(acceptedState_));
}

void MainHead::on_closeButton_clicked() { emit sig_closeVy(); }

void MainHead::on_minButton_clicked() { emit sig_minVy(); }

void MainHead::on_searchLineEdit_textChanged(const QString& text) {
  // Built at the first change of text. slot_searchChannel also calls this slot with an empty
  // string just to get the popup made.
  if (!popup_) {
    popup_ = new SearchResultWidget();
    connect(popup_, &SearchResultWidget::sigClickedItem, this, &MainHead::slot_clickSearchItem);
  }
  if (text.isEmpty()) {
    popup_->hide();
    return;
  }
  // Placed anew at each change, because the panel may have been moved or resized since.
  popup_->move(search_->mapToGlobal(QPoint(0, search_->height())));
  popup_->setFixedWidth(search_->width());
  popup_->showSearchInfoList(text);
}

void MainHead::keyPressEvent(QKeyEvent* event) {
  // The line edit passes Return on to its parents, which brings it here. The focus check keeps
  // Return in the nickname or signature edit from starting a search.
  if (search_->hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    on_enterButton_clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainHead::on_enterButton_clicked() {
  // Closes the suggestions for the typed text; the service's answer opens the popup again in
  // slot_searchChannel.
  if (popup_) popup_->hide();
  if (!search_->text().isEmpty()) view_->searchChannel(search_->text());
}

void MainHead::on_searchLineEdit_editingFinished() {
  // A click into the popup ends the box's editing first; the rows still take it, since the
  // popup takes no focus and hides only once the press is over.
  if (popup_ && !popup_->underMouse()) popup_->hide();
}

void MainHead::on_clearButton_clicked() {
  // Without a popup the text has not changed yet, so the box is still empty.
  if (!popup_) return;
  search_->clear();
  // Clearing an already empty box emits no textChanged. If a late search answer opened the popup
  // over an empty box, this call is what closes it.
  popup_->hide();
}

void MainHead::slot_searchChannel(QList<CHANLLISTCELLINFO> searchList) {
  // A single hit opens its channel straight away. Two or more are added to the local list before
  // the popup is shown, since the popup is handed just the text. No hits still shows the popup.
  if (searchList.size() == 1) {
    emit SharedViewSigSender::instance()->sig_openChannel(searchList.first().channelId);
    return;
  }
  if (searchList.size() >= 2) LocalChannelList::instance()->addChannelList(searchList);
  if (!popup_) on_searchLineEdit_textChanged(QString());
  popup_->move(search_->mapToGlobal(QPoint(0, search_->height())));
  popup_->setFixedWidth(search_->width());
  popup_->showSearchInfoList(search_->text(), true);
}

void MainHead::slot_clickSearchItem(SearchInfo searchInfo) {
  if (popup_) popup_->hide();
  // Results of another kind close the popup and do nothing more here.
  if (searchInfo.kind == e_searchChannel) emit SharedViewSigSender::instance()->sig_openChannel(searchInfo.id);
}

void MainHead::slot_skinSel() {
  QMap<quint64, SkinData> skins;
  SkinView::instance()->getSkins(skins);
  QList<SkinChoice> choices;
  for (const SkinData& skin : skins) choices.append({skin.getId(), skin.getPackName(), skin.getBgColor()});
  SkinSelector* selector = SkinSelector::instance();
  // An id of 0 tells the selector that there is no current skin.
  selector->setSkins(choices,
                     SkinView::instance()->hasCurrentSkin() ? SkinView::instance()->getCurrentSkin().getId() : 0);
  // The selector is shared and this runs at every opening; without UniqueConnection a second
  // opening would make one choice run the slot twice.
  connect(selector, &SkinSelector::sig_skinChosen, this, &MainHead::slot_skinChosen, Qt::UniqueConnection);
  selector->showNormal();
  selector->activateWindow();
}

void MainHead::slot_skinChosen(quint64 id) {
  QMap<quint64, SkinData> skins;
  SkinView::instance()->getSkins(skins);
  // The skins are read again, so an id that has gone since the selector was filled is ignored.
  if (!skins.contains(id)) return;
  SkinData skin = skins.value(id);
  SkinView::instance()->saveSkinSetting(skin);
}

void MainHead::slot_skinChanged(QVariant vskindata) {
  // A variant holding something else would convert to a default SkinData, so it is dropped.
  if (vskindata.canConvert<SkinData>()) applySkin(vskindata.value<SkinData>());
}

void MainHead::applySkin(const SkinData& skin) {
  QString path = skin.getBigSkinPath();
  // A backslash is an escape character in a style sheet, so C:\skins\a.png has to become
  // C:/skins/a.png.
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  skinWidget_->setStyleSheet(
      QStringLiteral("QWidget#skinWidget{\n \tbackground-repeat: no-repeat;\n\tbackground-image: url(%1);\n\t\n}")
          .arg(path));
}

void MainHead::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The search row has no layout, so its parts follow the width here. At 284 the clear button
  // covers x 233 to 244 and the enter button 254 to 274, leaving 10 pixels at the right edge.
  search_->setFixedWidth(width());
  clear_->move(width() - 51, 12);
  enter_->move(width() - 30, 10);
}
