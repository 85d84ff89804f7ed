/*
 * Turns an expiry notice about a membership, title, car or number into a short HTML text and
 * passes it on by signal. The util agent's signal brings the record as a QVariant to the slot,
 * which unpacks it and looks up a car name where one is needed. remindHtml() then joins a greeting
 * to the paragraph that body() picks by the record's cmd. One shared object does this, made on the
 * first call of instance().
 */
#include "paneva/expire_remind_view.h"

#include "dorvant/agents/util_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/room_common_data_mgr.h"
#include "view_records.h"

#include <mutex>

namespace {

const QString kFont = QStringLiteral("微软雅黑");

// The templates' places are filled in this order, each everywhere, so a text put in one place
// is never read as another.
QString filled(QString node, const QString& font, const QString& colour, const QString& size,
               const QString& content = QString()) {
  node.replace(QStringLiteral("ziti"), font);
  node.replace(QStringLiteral("yanse"), colour);
  node.replace(QStringLiteral("daxiao"), size);
  // Texts from the record come in here, last, so a nickname holding "yanse" stays as it is. The
  // paragraph template has no such place, and there this replace changes nothing.
  node.replace(QStringLiteral("needreplace2"), content);
  return node;
}

// Leaves the paragraph open; the text built on it has to end with kEnd.
QString generatePNode(const QString& font, const QString& colour, const QString& size) {
  return filled(QStringLiteral("<p style=\"font-family:'ziti'; color:yanse; font-size:daxiao; margin:4px; \">"), font,
                colour, size);
}

// Puts the content in as it is, so texts from the record must be escaped before. With size "14px",
// "font-size:daxiao" becomes "font-size:14px".
QString generateSpanNode(const QString& font, const QString& colour, const QString& size, const QString& content) {
  return filled(
      QStringLiteral("<span style=\"font-family:'ziti'; color:yanse; font-size:daxiao; \">needreplace2</span>"), font,
      colour, size, content);
}

QString paragraph() { return generatePNode(kFont, QStringLiteral("#666666"), QStringLiteral("12px")); }

// A highlighted part; `html` is already escaped.
QString highlight(const QString& html) {
  return generateSpanNode(kFont, QStringLiteral("#c34488"), QStringLiteral("12px"), html);
}

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

const QString kEnd = QStringLiteral("</p>");

// Picks the second paragraph by an exact, case-sensitive match on cmd: the ER commands speak of
// something still to come, the Expire ones of something that has happened. endTime and goodNumber
// are escaped once at the top, but `car` comes in raw and is escaped where it is used.
QString body(const VIPREMINDINFO& r, const QString& car) {
  const QString& cmd = r.cmd;
  const QString endTime = escaped(r.endTime);
  const QString goodNumber = escaped(r.goodNumber);
  const QString p = paragraph();
  // Starts with a comma because it continues the sentence begun in the vipER and vipExpire
  // branches.
  const QString vipPerks = QStringLiteral(
      "，为了不影响您的正常使用，请尽快续费，续费后您将拥有尊贵图标、等级加速、红名标识、排名靠前等特权。");
  if (cmd == QLatin1String("vipER"))
    return p + QStringLiteral("您的") + highlight(QStringLiteral("会员将于") + endTime + QStringLiteral("到期")) +
           vipPerks + kEnd;
  if (cmd == QLatin1String("nobleER"))
    return p + QStringLiteral("您的") + highlight(QStringLiteral("爵位将于") + endTime + QStringLiteral("到期")) +
           QStringLiteral(
               "，为了不影响您的正常使用，请尽快续费，续费后您将拥有贵族专属豪华座驾、免费喊话、贵宾席位、满员房间直接"
               "进等特权。") +
           kEnd;
  // arg() fills the literal before endTime is added, so a percent sign in the time is never taken
  // for a place to fill.
  if (cmd == QLatin1String("carER"))
    return p + QStringLiteral("您的") +
           highlight(QStringLiteral("豪车（%1）将于").arg(escaped(car)) + endTime + QStringLiteral("到期")) +
           QStringLiteral("，到期后可在《Vy商城》购买，购买后您将拥有炫酷进场特效，凸显您的尊贵身份。") + kEnd;
  if (cmd == QLatin1String("numberER"))
    return p + QStringLiteral("您的") +
           highlight(QStringLiteral("靓号（%1）连续30日处于未绑定将会被系统自动回收").arg(goodNumber)) +
           QStringLiteral(",请尽快绑定使用。") + kEnd;
  if (cmd == QLatin1String("vipBindNumberER"))
    return p + QStringLiteral("您的") + highlight(QStringLiteral("会员将于") + endTime + QStringLiteral("到期")) +
           QStringLiteral("，为了不影响您") +
           highlight(QStringLiteral("会员和已绑定靓号（") + goodNumber + QStringLiteral("）")) +
           QStringLiteral("的正常使用，请尽快续费，续费后您将拥有尊贵图标、等级加速、红名标识、排名靠前等特权。") +
           kEnd;
  if (cmd == QLatin1String("vipExpire")) return p + QStringLiteral("您的会员已到期") + vipPerks + kEnd;
  if (cmd == QLatin1String("nobleExpire"))
    return p +
           QStringLiteral(
               "您的爵位已到期，为了不影响您的正常使用，请尽快续费，续费后您将拥贵族专属豪华座驾、免费喊话、贵宾席位、"
               "满员房间直接进等特权。") +
           kEnd;
  if (cmd == QLatin1String("carExpire"))
    return p +
           QStringLiteral(
               "您的豪车（%1）已到期，到期后可在《Vy商城》购买，购买后您将拥炫酷进场特效，凸显您的尊贵身份。")
               .arg(escaped(car)) +
           kEnd;
  if (cmd == QLatin1String("numberExpire"))
    return p + QStringLiteral("您的靓号（%1）由于连续30日处于未绑定状态已被系统自动回收。").arg(goodNumber) + kEnd;
  // The two neighbouring literals join into one, so "%" and "1" form the place %1 that arg()
  // fills.
  if (cmd == QLatin1String("vipBindNumberExpire"))
    return p +
           QStringLiteral(
               "您的会员已到期，为了不影响您会员和已绑定靓号（%"
               "1）的正常使用，请尽快续费，续费后您将拥有靓号使用、尊贵图标、等级加速、红名标识、排名靠前等特权。")
               .arg(goodNumber) +
           kEnd;
  // An unknown cmd adds no second paragraph, and remindHtml() returns the greeting alone.
  return QString();
}

}  // namespace

ExpireRemindView* ExpireRemindView::m_pInstance = nullptr;

ExpireRemindView* ExpireRemindView::instance() {
  // The object belongs to the thread that calls first, and the slot's thread check is made against
  // that one.
  static std::once_flag once;
  std::call_once(once, [] { m_pInstance = new ExpireRemindView; });
  return m_pInstance;
}

ExpireRemindView::ExpireRemindView(QObject* parent) : QObject(parent) {
  registerViewRecords();
  connect(VyClient::instance()->getUtilAgent(), &UtilAgent::sig_vipRemindInfo, this,
          &ExpireRemindView::slot_vipRemindInfo);
}

ExpireRemindView::~ExpireRemindView() = default;

// An id that is missing from the catalogue, or has an empty name there, is shown as its number: 7
// gives "7".
QString ExpireRemindView::carName(int carId) {
  QMap<int, CARCONFIG> cars;
  RoomCommonDataMgr::instance()->getCarConfig(cars);
  const QString name = cars.value(carId).carName;
  return name.isEmpty() ? QString::number(carId) : name;
}

// Expects raw texts: escaping is done here and in body(), and a caller that escaped first would
// have it done twice.
QString ExpireRemindView::remindHtml(const VIPREMINDINFO& remind, const QString& carName) {
  const QString greeting = paragraph() + QStringLiteral("尊敬的") +
                           generateSpanNode(kFont, QStringLiteral("#3daef2"), QStringLiteral("14px"),
                                            escaped(remind.nickName) + QStringLiteral("（") +
                                                escaped(remind.accountNumber) + QStringLiteral("）")) +
                           kEnd;
  return greeting + body(remind, carName);
}

void ExpireRemindView::slot_vipRemindInfo(QVariant variant) {
  VY_ASSERT_THREAD(thread());
  // A variant that cannot give this record is dropped without a signal.
  if (!variant.canConvert<VIPREMINDINFO>()) return;
  const VIPREMINDINFO remind = variant.value<VIPREMINDINFO>();
  // Only the car reminders name a car: the catalogue is not asked for the others.
  const bool aboutACar = remind.cmd == QLatin1String("carER") || remind.cmd == QLatin1String("carExpire");
  emit vipremindInfo(remindHtml(remind, aboutACar ? carName(remind.carId) : QString()), remind.cmd);
}
