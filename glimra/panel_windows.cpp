// The windows of the main panel: the skin chooser, the service's notices, the head's user card
// and the settings window.
#include "gearbin/user_settings_ini.h"
#include "glimra/glimra_calls.h"
#include "glimra/notify_manager.h"
#include "glimra/prompt_widget.h"
#include "glimra/skin_selector.h"
#include "glimra/system_setting_widget.h"
#include "glimra/top_tittle.h"
#include "glimra/user_info_card_widget.h"
#include "glimra_frame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Builds and drives four parts of the main panel's surroundings: a grid of skin tiles, a corner
// prompt for the service's notices, a user card and a settings form. Two helpers supply plain-text
// labels and a title bar that hides its window. The skin grid is rebuilt from the list it is
// handed, and both that rebuild and a click end in the same function, which sets the marks and
// decides whether to announce. The settings form is filled from UserSettingsIni at each show; OK
// writes it back and announces the hot keys that changed, while Cancel just hides it.
QLabel* plainLabel(QWidget* parent, const char* name, const QString& style) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // QLabel guesses the format by default, so a nickname such as "<b>x</b>" would otherwise be
  // drawn as markup.
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(style);
  return label;
}

TopTittle* hidingTitle(const QString& text, QWidget* window) {
  auto* title = new TopTittle(window);
  title->setFixedHeight(30);
  title->setTitle(text);
  // The title bar only emits the signal. Hiding rather than deleting keeps the window and its
  // contents for the next show.
  QObject::connect(title, &TopTittle::sig_close, window, &QWidget::hide);
  return title;
}

}  // namespace

SkinSelector* SkinSelector::instance() {
  static SkinSelector* selector = new SkinSelector();
  return selector;
}

SkinSelector::SkinSelector(QWidget* parent) : QWidget(parent) {
  // The false is deleteOnClose: instance() hands out the same pointer for the whole run, and it
  // would dangle if closing deleted the window.
  glimra::frame(this, QStringLiteral("SkinSelector"), false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  layout->addWidget(hidingTitle(QStringLiteral("更换皮肤"), this));
  tiles_ = new QGridLayout();
  tiles_->setContentsMargins(12, 8, 12, 0);
  tiles_->setSpacing(8);
  layout->addLayout(tiles_);
  layout->addStretch();
}

// May be called again at any time between clicks to replace the tiles. If currentId is not among
// the skins, no tile is marked, but currentId() still returns it.
void SkinSelector::setSkins(const QList<SkinChoice>& skins, quint64 currentId) {
  skins_ = skins;
  // takeAt passes the item to the caller, and a layout item does not own its widget, so both are
  // deleted. Deleting at once also matters to choose(), which would still find old tiles by their
  // object names.
  while (QLayoutItem* item = tiles_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  int index = 0;
  for (const SkinChoice& skin : skins_) {
    auto* tile = new QPushButton(this);
    tile->setObjectName(QStringLiteral("skin_%1").arg(skin.id));
    tile->setFixedSize(56, 40);
    tile->setCheckable(true);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:2px solid white;}"
                                       "QPushButton:checked,QPushButton:hover{border:2px solid #37a0e8;}")
                            .arg(skin.colour.name()));
    // The id is copied into the lambda because skin refers to a loop element, while the click
    // comes long after the loop.
    connect(tile, &QPushButton::clicked, this, [this, id = skin.id] { choose(id); });
    auto* name = plainLabel(this, "skinName", QStringLiteral("font-size:12px;color:#474747;"));
    name->setText(skin.name);
    name->setAlignment(Qt::AlignHCenter);
    name->setFixedWidth(56);
    // Each line of four skins takes two grid rows, tiles above names. The sixth skin (index 5) has
    // its tile at row 2, column 1 and its name at row 3, column 1.
    tiles_->addWidget(tile, (index / 4) * 2, index % 4);
    tiles_->addWidget(name, (index / 4) * 2 + 1, index % 4);
    ++index;
  }
  // Set before choose() so that it sees no change: it marks the tile without emitting
  // sig_skinChosen for a skin the caller already knows.
  current_ = currentId;
  choose(currentId);
  // 64 is a 56-pixel tile plus the spacing of 8, and adding 3 rounds the line count up: 5 skins
  // give (5 + 3) / 4 = 2 lines, so 280 by 182 pixels.
  resize(4 * 64 + 24, 30 + ((skins_.size() + 3) / 4) * 64 + 24);
}

void SkinSelector::choose(quint64 id) {
  const bool changed = id != current_;
  current_ = id;
  // A click on the current tile has already unchecked it, so the marks are set again even when the
  // id is unchanged. The search also finds push buttons that are not tiles; setChecked does
  // nothing on one that is not checkable.
  for (auto* tile : findChildren<QPushButton*>())
    tile->setChecked(tile->objectName() == QStringLiteral("skin_%1").arg(id));
  if (changed) {
    GlimraCalls::record(QStringLiteral("SkinSelector::sig_skinChosen %1").arg(id));
    emit sig_skinChosen(id);
  }
}

NotifyManager* NotifyManager::instance() {
  static NotifyManager* manager = new NotifyManager();
  return manager;
}

void NotifyManager::showNotify(const QString& title, const QString& content) {
  GlimraCalls::record(QStringLiteral("NotifyManager::showNotify ") + title);
  auto* prompt = new PromptWidget();
  prompt->setTitle(title);
  prompt->setPromptContent(content);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect free = screen->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1. On a free area 1920 wide starting at 0, a
    // prompt 300 wide goes to x = 1620 and ends flush with the edge.
    prompt->move(free.right() + 1 - prompt->width(), free.bottom() + 1 - prompt->height());
  }
  prompt->show();
}

UserInfoCardWidget::UserInfoCardWidget(QWidget* parent) : QWidget(parent) {
  glimra::frame(this, QStringLiteral("UserInfoCardWidget"), false);
  setFixedSize(220, 110);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(4);
  nickname_ = plainLabel(this, "nickname", QStringLiteral("font-size:14px;color:#1c1c1c;"));
  numbers_ = plainLabel(this, "numbers", QStringLiteral("color:#474747;"));
  signature_ = plainLabel(this, "signature", QStringLiteral("color:#666666;"));
  signature_->setWordWrap(true);
  for (QLabel* label : {nickname_, numbers_, signature_}) layout->addWidget(label);
  layout->addStretch();
}

void UserInfoCardWidget::setUserCardInfo(const SHOW_USER_INFO& info) {
  GlimraCalls::record(QStringLiteral("UserInfoCardWidget::setUserCardInfo %1").arg(info.userId));
  nickname_->setText(info.nickName);
  numbers_->setText(QStringLiteral("Vy号：%1    等级：%2").arg(info.vyNum).arg(info.userLevel));
  signature_->setText(info.sign);
}

SystemSettingWidget::SystemSettingWidget(QWidget* parent) : QWidget(parent) {
  glimra::frame(this, QStringLiteral("SystemSettingWidget"), false);
  resize(360, 330);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 10);
  layout->addWidget(hidingTitle(QStringLiteral("系统设置"), this));
  auto* form = new QFormLayout();
  form->setContentsMargins(16, 10, 16, 0);
  auto keyEdit = [this](const char* name) {
    auto* edit = new QKeySequenceEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
  };
  popMain_ = keyEdit("popMainEdit");
  popHall_ = keyEdit("popHallEdit");
  cutScreen_ = keyEdit("cutScreenEdit");
  form->addRow(QStringLiteral("显示主面板"), popMain_);
  form->addRow(QStringLiteral("打开大厅"), popHall_);
  form->addRow(QStringLiteral("截图"), cutScreen_);
  autoReply_ = new QCheckBox(QStringLiteral("离开、忙碌时自动回复"), this);
  autoReply_->setObjectName(QStringLiteral("autoReplyCheck"));
  form->addRow(autoReply_);
  replies_ = new QPlainTextEdit(this);
  replies_->setObjectName(QStringLiteral("autoReplyEdit"));
  replies_->setPlaceholderText(QStringLiteral("每行一条回复"));
  form->addRow(replies_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(16, 6, 16, 0);
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] {
    save();
    hide();
  });
  connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void SystemSettingWidget::showEvent(QShowEvent* event) {
  // Reading at each show drops whatever was typed before a Cancel.
  load();
  QWidget::showEvent(event);
}

void SystemSettingWidget::setRefusedHotKeys(const QStringList& keys) {
  refused_ = keys;
  // The refusal marks are worked out in load(), so it runs again for them to change in a window
  // already open; the other fields are read again with them.
  load();
}

void SystemSettingWidget::load() {
  popMain_->setKeySequence(QKeySequence(UserSettingsIni::getPopVy()));
  popHall_->setKeySequence(QKeySequence(UserSettingsIni::getPopHall()));
  cutScreen_->setKeySequence(QKeySequence(UserSettingsIni::getCutScreen()));
  for (QKeySequenceEdit* edit : {popMain_, popHall_, cutScreen_}) {
    // Entries of refused_ must be in this portable notation, such as "Ctrl+Alt+V", to match. An
    // empty field is never marked, and the mark follows the stored key, not one being typed.
    const QString key = edit->keySequence().toString(QKeySequence::PortableText);
    const bool refused = !key.isEmpty() && refused_.contains(key);
    edit->setToolTip(refused ? QStringLiteral("该热键已被占用，未生效") : QString());
    edit->setStyleSheet(refused ? QStringLiteral("QKeySequenceEdit{border:1px solid #e04040;}") : QString());
  }
  autoReply_->setChecked(UserSettingsIni::getIsUseAutoReply());
  replies_->setPlainText(UserSettingsIni::getAutoReplyList().join(QLatin1Char('\n')));
}

void SystemSettingWidget::save() {
  // One row ties a field to its getter, setter and signal. Another hot key needs a row here and
  // its reading in load().
  struct Key {
    QKeySequenceEdit* edit;
    QString (*get)();
    void (*set)(const QString&);
    void (SystemSettingWidget::*announce)(QString);
  } keys[] = {{popMain_, UserSettingsIni::getPopVy, UserSettingsIni::setPopVy, &SystemSettingWidget::sig_popMain},
              {popHall_, UserSettingsIni::getPopHall, UserSettingsIni::setPopHall, &SystemSettingWidget::sig_popHall},
              {cutScreen_, UserSettingsIni::getCutScreen, UserSettingsIni::setCutScreen,
               &SystemSettingWidget::sig_shortCutScreen}};
  for (const Key& key : keys) {
    const QString text = key.edit->keySequence().toString(QKeySequence::PortableText);
    // An untouched key is neither written nor announced. A cleared one gives an empty text, which
    // differs from the stored key and so is announced as empty.
    if (text == key.get()) continue;
    // Stored before the signal, so a slot that reads the settings finds the new key.
    key.set(text);
    GlimraCalls::record(QStringLiteral("SystemSettingWidget::hotKey ") + text);
    emit(this->*key.announce)(text);
  }
  UserSettingsIni::setIsUseAutoReply(autoReply_->isChecked());
  QStringList replies;
  // A reply is one line, as load() joins them. "  hi ", an empty line and "bye" are stored as "hi"
  // and "bye"; an empty field stores an empty list.
  for (const QString& line : replies_->toPlainText().split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) replies << line.trimmed();
  UserSettingsIni::setAutoReplyList(replies);
}
