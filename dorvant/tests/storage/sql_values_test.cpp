// Stored times are written as the general formatter writes "yyyy-MM-dd hh:mm:ss": in the time's
// own zone, to the second, with the formatter's text where a year has other than four digits.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "sql_values.h"

namespace {

TEST(SqlValues, TimeTextIsTheFormattersText) {
  const QDate date(2024, 2, 29);
  const QTime time(23, 59, 58, 765);
  const QDateTime times[] = {
      QDateTime(date, time),
      QDateTime(date, time, Qt::UTC),
      QDateTime(date, time, Qt::OffsetFromUTC, -(9 * 3600 + 30 * 60)),
      QDateTime(date, time, QTimeZone("Asia/Kathmandu")),
      QDateTime(QDate(1000, 1, 1), QTime(0, 0)),
      QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
      QDateTime(QDate(999, 3, 4), QTime(5, 6, 7)),
      QDateTime(QDate(10000, 1, 2), QTime(3, 4, 5)),
      QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
      QDateTime::currentDateTime(),
      QDateTime(),
  };
  for (const QDateTime& t : times) {
    SCOPED_TRACE(t.toString(Qt::ISODateWithMs).toStdString());
    EXPECT_EQ(timeToColumn(t), t.toString(timeFormat()));
    EXPECT_EQ(timeToColumn(t).isNull(), t.toString(timeFormat()).isNull());
  }
  EXPECT_EQ(timeToColumn(QDateTime(date, time)), QStringLiteral("2024-02-29 23:59:58"));
}

}  // namespace
