/*
 * Keeps the user's hotkeys and automatic replies in an INI file. Getters and setters go through
 * two helpers that open the file anew for each call, so no state is held between calls. A setting
 * that was not stored reads as an empty text, false or an empty list.
 */
#include "gearbin/user_settings_ini.h"

#include "gearbin/file_path_mgr.h"

#include <QSettings>

namespace {

QVariant valueOf(const char* key) {
  // A missing key gives an invalid QVariant, which the getters' conversions turn into their empty
  // values.
  const QSettings settings(UserSettingsIni::filePath(), QSettings::IniFormat);
  return settings.value(QLatin1String(key));
}

void setValueOf(const char* key, const QVariant& value) {
  // QSettings writes its changes out at the latest when it is destroyed, here at the end of the
  // call.
  QSettings settings(UserSettingsIni::filePath(), QSettings::IniFormat);
  if (value.isNull())
    settings.remove(QLatin1String(key));
  else
    settings.setValue(QLatin1String(key), value);
}

// An empty but non-null text would not count as null in setValueOf and would be stored, so it is
// turned into a null value, which removes the key.
void setKeys(const char* key, const QString& keys) { setValueOf(key, keys.isEmpty() ? QVariant() : QVariant(keys)); }

}  // namespace

QString UserSettingsIni::filePath() {
  // Joined without a separator, so the folder's path has to end in one.
  return FilePathMgr::instance()->getUserSettingPath() + QStringLiteral("usersetting.ini");
}

QString UserSettingsIni::getPopVy() { return valueOf("hotkey/popVy").toString(); }
QString UserSettingsIni::getPopHall() { return valueOf("hotkey/popHall").toString(); }
QString UserSettingsIni::getCutScreen() { return valueOf("hotkey/cutScreen").toString(); }
bool UserSettingsIni::getIsUseAutoReply() { return valueOf("autoReply/use").toBool(); }
QStringList UserSettingsIni::getAutoReplyList() { return valueOf("autoReply/list").toStringList(); }

void UserSettingsIni::setPopVy(const QString& keys) { setKeys("hotkey/popVy", keys); }
void UserSettingsIni::setPopHall(const QString& keys) { setKeys("hotkey/popHall", keys); }
void UserSettingsIni::setCutScreen(const QString& keys) { setKeys("hotkey/cutScreen", keys); }
void UserSettingsIni::setIsUseAutoReply(bool use) { setValueOf("autoReply/use", use); }
void UserSettingsIni::setAutoReplyList(const QStringList& replies) { setValueOf("autoReply/list", replies); }
