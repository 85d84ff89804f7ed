#include "sql_values.h"

namespace {

// Writes `value` as `width` decimal digits ending just before `end`.
void writeDigits(QChar* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = QLatin1Char(static_cast<char>('0' + value % 10));
}

}  // namespace

QString timeToColumn(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  // Years of other than four digits (and an invalid time) keep the general formatter's text.
  if (!time.isValid() || date.year() < 1000 || date.year() > 9999) return time.toString(timeFormat());
  QString text(19, Qt::Uninitialized);
  QChar* out = text.data();
  writeDigits(out + 4, date.year(), 4);
  out[4] = QLatin1Char('-');
  writeDigits(out + 7, date.month(), 2);
  out[7] = QLatin1Char('-');
  writeDigits(out + 10, date.day(), 2);
  out[10] = QLatin1Char(' ');
  writeDigits(out + 13, clock.hour(), 2);
  out[13] = QLatin1Char(':');
  writeDigits(out + 16, clock.minute(), 2);
  out[16] = QLatin1Char(':');
  writeDigits(out + 19, clock.second(), 2);
  return text;
}
