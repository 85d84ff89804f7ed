/*
 * Turns activity tag records from the util agent into what the hang tag shows. A record is
 * completed with gift names and pictures from the gift catalogue and emitted; the tag's layout is
 * read from a JSON file in the unpacked package and emitted separately. That file is read either
 * when the record already names its folder or when the agent reports a package unpacked.
 */
#include "stagery/tag_info_view.h"

#include "dorvant/agents/util_agent.h"
#include "dorvant/records/activity_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "hang_tag_layout.h"
#include "held_record.h"
#include "stagery/gift_table_view.h"

#include <QDir>
#include <QFile>

namespace {

const char kLayoutFile[] = "/hangtag.json";

// Each gift's picture and name from the catalogue; one it lacks shows no progress.
ChnlActivityInfo completed(ChnlActivityInfo info) {
  GiftTableView* catalogue = GiftTableView::instance();
  for (auto gift = info.gifts.begin(); gift != info.gifts.end(); ++gift) {
    gift->pictureLocalPath = catalogue->getGiftPngLocalPath(gift->giftId);
    gift->giftName = catalogue->getGiftName(gift->giftId);
    if (gift->pictureLocalPath.isEmpty()) {
      gift->count = 0;
      gift->total = 0;
      gift->progressText.clear();
    }
  }
  return info;
}

}  // namespace

// Gives the path of a picture inside the package folder, or an empty string when the name could
// lead out of it. With the folder "/pkg", "img/a.png" gives "/pkg/img/a.png", while "/a.png",
// "img\a.png" and "../a.png" give nothing. The test for two dots is a plain text search, so
// "a..b.png" is refused as well.
QString hangTagPicture(const QString& packageFolder, const QString& name) {
  if (name.isEmpty() || packageFolder.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char('\\')) ||
      name.contains(QLatin1String("..")))
    return QString();
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control) return QString();
  return QDir(packageFolder).filePath(name);
}

TagInfoView::TagInfoView(QObject* parent) : QObject(parent) {
  qRegisterMetaType<ChnlActivityPositionInfo>("ChnlActivityPositionInfo");
  UtilAgent* util = VyClient::instance()->getUtilAgent();
  if (!util) return;
  connect(util, &UtilAgent::sig_httpTagInfo, this, &TagInfoView::slot_httpTagInfo);
  connect(util, &UtilAgent::sig_updateShowNotifyTagInfo, this, &TagInfoView::slot_updateShowNotifyTagInfo);
  connect(util, &UtilAgent::sig_hideTag, this, &TagInfoView::sig_hideTag);
  connect(util, &UtilAgent::sig_afterDecompressParh, this, &TagInfoView::slot_afterDecompressParh);
}

TagInfoView::~TagInfoView() = default;

void TagInfoView::analysisConfigJson(QString path) {
  QFile file(path);
  // A layout file that cannot be opened sends no signal, so listeners keep whatever layout they
  // had.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  emit sig_activityPositionInfo(QVariant::fromValue(hang_tag_layout::read(file.readAll())));
}

void TagInfoView::slot_httpTagInfo(QVariant res) {
  VY_ASSERT_THREAD(thread());
  if (!holds<ChnlActivityInfo>(res)) return;
  const ChnlActivityInfo info = completed(res.value<ChnlActivityInfo>());
  emit sig_httpTagInfo(QVariant::fromValue(info));
  // The record goes out before its layout. With an empty folder no layout is read here;
  // slot_afterDecompressParh reads it once a path is reported.
  if (!info.unpackFolder.isEmpty()) analysisConfigJson(info.unpackFolder + QLatin1String(kLayoutFile));
}

void TagInfoView::slot_updateShowNotifyTagInfo(QVariant res) {
  VY_ASSERT_THREAD(thread());
  if (holds<ChnlActivityInfo>(res))
    emit sig_updateShowNotifyTagInfo(QVariant::fromValue(completed(res.value<ChnlActivityInfo>())));
}

void TagInfoView::slot_afterDecompressParh(QString strPath) {
  VY_ASSERT_THREAD(thread());
  analysisConfigJson(strPath + QLatin1String(kLayoutFile));
}
