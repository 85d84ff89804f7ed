/*
 * Carries an expiry notice from ExpireRemindView to a window, and the user's choice back. The
 * manager reads the stored choice once, when it is constructed, and from then on tests its own
 * copy at each notice. A window holds a further copy that its check box changes; closing the
 * window writes that value to the ini file and signals it to the manager, so the next notice obeys
 * it without reading the file again. The manager hears notices from its construction on, so
 * instance() has to be called before the first one is announced.
 */
#include "fronvel/panel/expire_remind.h"

#include "gearbin/file_path_mgr.h"
#include "paneva/expire_remind_view.h"
#include "poolrix/site_addresses.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The manager reads the entry as "Remind/noRemind" and the window writes it through beginGroup;
// both forms name the same entry, so both sides must keep using these constants.
const char kGroup[] = "Remind";
const char kKey[] = "noRemind";

// The reminder's HTML comes from the service's notice: it may name pictures of our own
// resources, but a file or a remote address would let a notice read the user's disk or reveal
// that he looked, so anything outside the bundle loads as nothing (the document itself would
// otherwise read any file a name points to, and the picture painter tries a bare path itself
// when handed nothing, so a transparent dot stands in).
class BundleOnlyDocument : public QTextDocument {
 public:
  using QTextDocument::QTextDocument;

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    const bool bundled =
        name.scheme() == QLatin1String("qrc") || (name.scheme().isEmpty() && name.path().startsWith(QLatin1Char(':')));
    if (bundled) return QTextDocument::loadResource(type, name);
    // A style sheet or other non-image resource can simply come back empty; the dot is needed for
    // pictures alone.
    if (type != QTextDocument::ImageResource) return QVariant();
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill the dot could show as a stray
    // pixel.
    nothing.fill(Qt::transparent);
    return nothing;
  }
};

// The style strings passed in select by "#name", so the name given here must match the one in the
// style or the rule applies to nothing.
QWidget* part(QWidget* parent, const char* name, const QString& style) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setStyleSheet(style);
  return w;
}

}  // namespace

ExpireRemindMgr* ExpireRemindMgr::m_pInstance = nullptr;

ExpireRemindMgr* ExpireRemindMgr::instance() {
  if (!m_pInstance) m_pInstance = new ExpireRemindMgr();
  return m_pInstance;
}

// The two strings are joined as they are, so the folder path has to end with its separator.
QString ExpireRemindMgr::settingsFile() {
  return FilePathMgr::instance()->getUserSettingPath() + QStringLiteral("remindinfo.ini");
}

ExpireRemindMgr::ExpireRemindMgr(QObject* parent) : QObject(parent) {
  connect(ExpireRemindView::instance(), &ExpireRemindView::vipremindInfo, this, &ExpireRemindMgr::vipremindInfo);
  const QSettings settings(settingsFile(), QSettings::IniFormat);
  // A missing file or entry gives 0, and so does text that is no number; reminders are then shown.
  noRemind_ = settings.value(QStringLiteral("%1/%2").arg(QLatin1String(kGroup), QLatin1String(kKey)), 0).toInt();
}

// Opens a new window for the notice, with no parent; it deletes itself on closing. The content is
// set before the window is shown, so the pay button is already in its final state when it appears.
void ExpireRemindMgr::vipremindInfo(QString strRemindContent, QString strCmd) {
  if (noRemind_ == 1) return;
  auto* window = new SysWarnWgt(noRemind_, nullptr);
  connect(window, &SysWarnWgt::sig_SetNoRemind, this, &ExpireRemindMgr::slot_SetNoRemind);
  window->setVipRemindInfo(strRemindContent, strCmd);
  window->showNormal();
  window->activateWindow();
}

// Takes effect from the next notice on; windows already open are left as they are.
void ExpireRemindMgr::slot_SetNoRemind(int nState) { noRemind_ = nState; }

// Stacks head, content and bottom strip in a one-column grid. The box starts unticked whatever
// noRemind holds, which agrees with the manager: it opens no window while its flag is 1.
SysWarnWgt::SysWarnWgt(int noRemind, QWidget* parent) : VyMoveWidget(parent), noRemind_(noRemind) {
  setObjectName(QStringLiteral("SysWarnWgt"));
  resize(340, 200);
  setLayoutDirection(Qt::LeftToRight);
  setStyleSheet(
      QStringLiteral("QWidget#SysWarnWgt{background-color:white;border-radius:5px;border:1px solid #a0a0a0;}"));

  auto* grid = new QGridLayout(this);
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);

  QWidget* head = part(this, "m_headWidget",
                       QStringLiteral("QWidget#m_headWidget{background-color:rgba(183,95,142,255);"
                                      "border:1px solid rgba(183,95,142,255);border-top:1px solid #a0a0a0;"
                                      "border-top-left-radius:3px;border-top-right-radius:3px;}"));
  auto* headRow = new QHBoxLayout(head);
  headRow->setSpacing(6);
  headRow->setContentsMargins(10, 0, 0, 0);
  auto* pic = new QLabel(head);
  pic->setObjectName(QStringLiteral("m_picLabel"));
  pic->setFixedSize(24, 20);
  pic->setStyleSheet(QStringLiteral("border-image:url(:/expireRemind/icon_prompt);"));
  auto* title = new QLabel(QStringLiteral("续费提醒"), head);
  title->setObjectName(QStringLiteral("m_titleLabel"));
  title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  title->setMaximumHeight(30);
  title->setStyleSheet(QStringLiteral("font:12px \"微软雅黑\";color:#f7edf2;"));
  auto* close = new QPushButton(head);
  close->setObjectName(QStringLiteral("m_closeBtn"));
  close->setFixedSize(30, 30);
  close->setStyleSheet(QStringLiteral(
      "QPushButton{border:none;background-image:url(:/vyliveNotify/Resources/vyliveNotify/btn_close_nor.png);}"
      "QPushButton:hover{background-image:url(:/vyliveNotify/Resources/vyliveNotify/btn_close_hov.png);}"
      "QPushButton:pressed{background-image:url(:/vyliveNotify/Resources/vyliveNotify/btn_close_press.png);}"));
  headRow->addWidget(pic);
  headRow->addWidget(title);
  headRow->addWidget(close);

  QWidget* centre = part(this, "m_centerWidget",
                         QStringLiteral("QWidget#m_centerWidget{background-color:white;"
                                        "border:1px solid rgba(232,237,240,255);}"));
  // The content is the part that expands, so it takes the height the head and the bottom strip
  // leave.
  centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* centreRow = new QHBoxLayout(centre);
  centreRow->setSpacing(0);
  centreRow->setContentsMargins(20, 30, 20, 30);
  content_ = new QTextEdit(centre);
  // Must be in place before setHtml, since pictures are resolved through the document the edit
  // holds at that time. The edit is its parent and so frees it.
  content_->setDocument(new BundleOnlyDocument(content_));
  content_->setObjectName(QStringLiteral("Content_EDT"));
  content_->setReadOnly(true);
  content_->setContextMenuPolicy(Qt::NoContextMenu);
  // Comes after setReadOnly, which resets these flags. Text can be selected and copied, but links
  // do not react to the mouse.
  content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  content_->setStyleSheet(QStringLiteral("QTextEdit{border:none;background:transparent;}"));
  centreRow->addWidget(content_);

  QWidget* bottom = part(this, "m_bottomWidget",
                         QStringLiteral("QWidget#m_bottomWidget{background-color:rgba(232,237,240,255);"
                                        "border:1px solid rgba(232,237,240,255);"
                                        "border-bottom-left-radius:3px;border-bottom-right-radius:3px;}"));
  bottom->setMinimumSize(35, 34);
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setSpacing(0);
  bottomRow->setContentsMargins(10, 0, 10, 0);
  neverAgain_ = new QCheckBox(QStringLiteral("不再提示"), bottom);
  neverAgain_->setObjectName(QStringLiteral("neveragin_ckb"));
  neverAgain_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  neverAgain_->setStyleSheet(
      QStringLiteral("QCheckBox{font:12px \"微软雅黑\";color:rgb(127,138,143);spacing:6px;}"
                     "QCheckBox::indicator{width:15px;height:15px;}"
                     "QCheckBox::indicator:unchecked{image:url(:/expireRemind/but_mchoice_nor);}"
                     "QCheckBox::indicator:unchecked:hover{image:url(:/expireRemind/but_mchoice_hot);}"
                     "QCheckBox::indicator:checked{image:url(:/expireRemind/but_mchoiceready_nor);}"
                     "QCheckBox::indicator:checked:hover{image:url(:/expireRemind/but_mchoiceready_hot);}"));
  payButton_ = new QPushButton(QStringLiteral("立即续费"), bottom);
  payButton_->setObjectName(QStringLiteral("m_funcBtn"));
  payButton_->setMinimumSize(70, 24);
  payButton_->setStyleSheet(QStringLiteral(
      "QPushButton{font:12px \"微软雅黑\";color:white;border-radius:3px;background-color:rgb(33,168,246);}"
      "QPushButton:hover,QPushButton:pressed{background-color:rgb(16,124,187);}"));
  bottomRow->addWidget(neverAgain_);
  bottomRow->addSpacerItem(new QSpacerItem(178, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  bottomRow->addWidget(payButton_);

  grid->addWidget(head, 0, 0);
  grid->addWidget(centre, 1, 0);
  grid->addWidget(bottom, 2, 0);

  setWindowTitle(QStringLiteral("续费提醒"));
  // The deletion follows closeEvent, so the choice is saved and signalled while the window still
  // exists.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // Set before the first show, because changing the flags of a visible widget hides it.
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
  // Lets the desktop show through outside the rounded corners; on Windows this needs the frameless
  // flag set above.
  setAttribute(Qt::WA_TranslucentBackground);

  connect(close, &QPushButton::clicked, this, &SysWarnWgt::slot_close);
  connect(payButton_, &QPushButton::clicked, this, &SysWarnWgt::slot_pay);
  connect(neverAgain_, &QCheckBox::stateChanged, this, &SysWarnWgt::slot_neveragain);

  content_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Stays hidden unless setVipRemindInfo is given one of the membership keys.
  payButton_->hide();
}

// The match is exact and case-sensitive: "vipER" offers payment, "viper" does not.
bool SysWarnWgt::offersPayment(const QString& cmd) {
  static const QStringList membership{QStringLiteral("vipER"), QStringLiteral("vipBindNumberER"),
                                      QStringLiteral("vipExpire"), QStringLiteral("vipBindNumberExpire")};
  return membership.contains(cmd);
}

// The button is shown here but not hidden again, which fits a window that serves a single notice.
void SysWarnWgt::setVipRemindInfo(QString content, QString cmd) {
  if (offersPayment(cmd)) payButton_->show();
  content_->setHtml(content);
}

// The box reports Qt::Checked as 2, while the stored flag is 0 or 1. Nothing is saved yet, so
// unticking before closing takes the choice back.
void SysWarnWgt::slot_neveragain(int state) { noRemind_ = state == Qt::Checked ? 1 : 0; }

// The address is built from the site table and a fixed path, not from the notice. The reminder
// stays open.
void SysWarnWgt::slot_pay() {
  QDesktopServices::openUrl(SiteAddresses::page(SiteAddresses::Shop, QStringLiteral("/vip?biz=1")));
}

// Goes through close(), so the button saves the choice in closeEvent just as closing the window by
// the system does.
void SysWarnWgt::slot_close() { close(); }

// The one place where the choice is written. With the box ticked, 1 goes to the file and to the
// manager, whose vipremindInfo then returns at its first line.
void SysWarnWgt::closeEvent(QCloseEvent* event) {
  VyMoveWidget::closeEvent(event);
  QSettings settings(ExpireRemindMgr::settingsFile(), QSettings::IniFormat);
  settings.beginGroup(QLatin1String(kGroup));
  const int stored = noRemind_ == 1 ? 1 : 0;
  settings.setValue(QLatin1String(kKey), stored);
  // Writes the file at once, so the value is on disk before the signal goes out.
  settings.sync();
  emit sig_SetNoRemind(stored);
}
