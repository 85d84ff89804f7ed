// A gift notice through the gift event view, per notice, against the same lines made by bare calls
// of the line maker: 2000 gifts sent at once (200 lines of 10 gifts), and one gift. The view reads
// the notice out of its QVariant, names sender and receiver, looks the gift up in a catalogue of
// 50 gifts, cuts the count into runs and makes and emits each line; the baseline makes the same
// lines from a record filled beforehand. "ratio p50" is the view's time over the baseline's.
#include "dorvant/records/room_converted_records.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "interleaved.h"
#include "service_records/gift_records.h"
#include "stagery/gift_area_view.h"
#include "stagery/gift_table_view.h"
#include "webmule/webmule.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// A catalogue of 50 gifts with three count tiers each, as the room service sends it.
QString catalogue() {
  QString gifts;
  for (int id = 1; id <= 50; ++id)
    gifts += QStringLiteral(R"(%1{"id":"%2","name":"Gift %2","vymoney":"%2","pic":"g%2.png","pic_gif":"g%2.gif",)"
                            R"("group":"[\"1\",\"2\",\"3\"]","effect":"[\"1\",\"2\",\"3\"]"})")
                 .arg(id == 1 ? QString() : QStringLiteral(","))
                 .arg(id);
  return QStringLiteral(
             R"({"globalgifteffect":[{"id":"1"},{"id":"2"},{"id":"3"}],)"
             R"("globalgiftgroup":[{"id":"1","counts":"1"},{"id":"2","counts":"10"},{"id":"3","counts":"99"}],)"
             R"("globalgiftconf":[)") +
         gifts + QStringLiteral("]}");
}

SendGiftNotify notice(quint32 count) {
  SendGiftNotify gift;
  gift._uid = (quint64(1) << 32) + 10003;
  gift._calias = QStringLiteral("  Carol <b>the bold</b> ");
  gift._vyid = 880003;
  gift._usr_noble_level = 5;
  gift._ancher_uid = (quint64(1) << 32) + 10001;
  gift._ancher_calias = QStringLiteral("Alice");
  gift._gift_id = 37;  // late in the catalogue, as lookups scan it
  gift._count = count;
  return gift;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  QGuiApplication app(argc, argv);
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
  // No service: the pictures and the popular anchors are asked of a closed port.
  ServerBases nowhere = ServerBases::defaults();
  nowhere.imageServer = nowhere.liveApi = QStringLiteral("http://127.0.0.1:1/");
  Webmule::instance()->setServerBases(nowhere);
  QMetaObject::invokeMethod(GiftTableView::instance(), "slot_onGetGift", Qt::DirectConnection,
                            Q_ARG(QString, catalogue()), Q_ARG(int, 1), Q_ARG(int, 0), Q_ARG(QString, QString()));
  GiftAreaView* view = GiftAreaView::instance();
  std::size_t kept = 0;  // keeps the work from being optimised away
  QObject::connect(
      view, &GiftAreaView::sig_infoToHtml, view, [&](const QString& line) { kept += line.size(); },
      Qt::DirectConnection);

  for (const quint32 count : {2000u, 1u}) {
    const QVariant sent = QVariant::fromValue(notice(count));
    // The baseline's record and runs, made once: what the view works out per notice.
    ReciveGiftInfo record;
    record.senderId = notice(count)._uid;
    record.senderName = notice(count)._calias.trimmed();
    record.senderNoble = marquis_lvl;
    record.receiverId = notice(count)._ancher_uid;
    record.receiverName = QStringLiteral("Alice");
    record.giftId = 37;
    record.giftGifPath = GiftTableView::instance()->getGiftGifLocalPath(37);
    record.count = count;
    const qint64 step = count >= 1000 ? 10 : 1;
    const std::string name =
        "gift notice of " + std::to_string(count) + (count == 1 ? " gift" : " gifts") + ", per notice";
    vybench::CompareInterleaved(
        name.c_str(), 300, 1,
        [&](int) {
          QMetaObject::invokeMethod(view, "slot_onNotifyReciveGift", Qt::DirectConnection, Q_ARG(QVariant, sent),
                                    Q_ARG(int, 0), Q_ARG(QString, QString()));
        },
        [&](int) {
          for (qint64 first = 1; first <= count; first += step) {
            const qint64 rest = step > 1 && count - first <= step ? count - first + 1 : 0;
            kept += CommonFun::generateRecvGiftHtml(record, first, step, rest, false, QString()).size();
            if (rest != 0) break;
          }
        });
  }
  std::printf("(%zu characters made)\n", kept);
  return 0;
}
