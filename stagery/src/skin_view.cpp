/*
 * Holds the installed skins and the chosen one, and tells the views through the shared hub and the
 * hall through toHall(). At construction the skin list is loaded first, then the stored id is
 * looked up in it. A later choice comes in through saveSkinSetting(), which announces it and
 * writes the id to the settings file. The folders and the way to the hall can be replaced through
 * SkinViewPlaces.
 */
#include "stagery/skin_view.h"

#include "dorvant/agents/process_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "skin_list.h"

#include <QFile>
#include <QSettings>

namespace {

const char kSkinFolder[] = "skin/Skins/";
// Names the same entry that saveSkinSetting() writes as group and key, since QSettings drops the
// leading slash; change both together.
const char kSettingKey[] = "/SkinSetting/SkinId";

// The stored id in all 64 bits; a negative number written by hand counts too.
quint64 storedId(const QString& text) {
  bool ok = false;
  const quint64 id = text.toULongLong(&ok);
  // "-1" fails as an unsigned number and becomes 18446744073709551615 here, matching the ids
  // skin_list makes. Text that is no number gives 0, which readSkinSetting() takes as nothing
  // stored.
  return ok ? id : static_cast<quint64>(text.toLongLong());
}

}  // namespace

SkinView* SkinView::instance() {
  static SkinView* view = new SkinView(SkinViewPlaces());
  return view;
}

SkinView::SkinView(SkinViewPlaces places, QObject* parent) : QObject(parent), places_(std::move(places)) {
  qRegisterMetaType<SkinData>("SkinData");
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_getSkin, this, &SkinView::slot_getSkin);
  // Must come before readSkinSetting(), which can only choose among the loaded packs.
  initSkinData();
  readSkinSetting();
}

SkinView::~SkinView() = default;

void SkinView::initSkinData() {
  const QString folder =
      (places_.appFolder.isEmpty() ? FilePathMgr::instance()->getCurrentAppPath() : places_.appFolder) + kSkinFolder;
  QFile list(folder + QStringLiteral("Skins.xml"));
  // Without the file skins_ stays empty, and so no current skin is found afterwards.
  if (!list.open(QIODevice::ReadOnly)) return;
  skins_ = skin_list::read(list.readAll(), folder);
}

QString SkinView::settingFile() const {
  return (places_.settingFolder.isEmpty() ? FilePathMgr::instance()->getUserSettingPath() : places_.settingFolder) +
         QStringLiteral("skin.ini");
}

void SkinView::toHall(const SkinData& skin) const {
  // A function given in places_ takes the place of the process agent entirely.
  if (places_.toHall) {
    places_.toHall(skin);
  } else if (ProcessAgent* process = VyClient::instance()->getProcessAgent()) {
    process->setHallSkin(skin);
  }
}

bool SkinView::hasCurrentSkin() const { return hasCurrent_; }

SkinData SkinView::getCurrentSkin() const { return current_; }

void SkinView::getSkins(QMap<quint64, SkinData>& out) const { out = skins_; }

void SkinView::readSkinSetting() {
  const quint64 id = storedId(QSettings(settingFile(), QSettings::IniFormat).value(kSettingKey).toString());
  // A stored choice is announced to views and hall at once. The fallback to pack 1 is set
  // silently; the hall gets it when it is asked for through slot_getSkin().
  if (id != 0 && skins_.contains(id)) {
    current_ = skins_.value(id);
    hasCurrent_ = true;
    emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(current_));
    toHall(current_);
  } else if (skins_.contains(1)) {
    current_ = skins_.value(1);
    hasCurrent_ = true;
  } else {
    hasCurrent_ = false;
  }
}

void SkinView::saveSkinSetting(SkinData& skin) {
  // Choosing the current skin again neither signals nor writes.
  if (skin.getId() == current_.getId()) return;
  // Set before the signal, so that a listener calling getCurrentSkin() gets the new skin.
  current_ = skin;
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  QSettings setting(settingFile(), QSettings::IniFormat);
  toHall(current_);
  setting.beginGroup(QStringLiteral("SkinSetting"));
  setting.setValue(QStringLiteral("SkinId"), skin.getId());
  setting.endGroup();
}

void SkinView::slot_getSkin() {
  VY_ASSERT_THREAD(thread());
  if (hasCurrent_) toHall(current_);
}
