#include "gearbin/user_settings_ini.h"

#include "gearbin/file_path_mgr.h"

#include <QSettings>

namespace {

QVariant valueOf(const char* key) {
  const QSettings settings(UserSettingsIni::filePath(), QSettings::IniFormat);
  return settings.value(QLatin1String(key));
}

}  // namespace

QString UserSettingsIni::filePath() {
  return FilePathMgr::instance()->getUserSettingPath() + QStringLiteral("usersetting.ini");
}

QString UserSettingsIni::getPopVy() { return valueOf("hotkey/popVy").toString(); }
QString UserSettingsIni::getPopHall() { return valueOf("hotkey/popHall").toString(); }
QString UserSettingsIni::getCutScreen() { return valueOf("hotkey/cutScreen").toString(); }
bool UserSettingsIni::getIsUseAutoReply() { return valueOf("autoReply/use").toBool(); }
QStringList UserSettingsIni::getAutoReplyList() { return valueOf("autoReply/list").toStringList(); }
