/*
 * Formats the clock, the connection state and the profile as five texts, each at the index of its
 * status field's number minus one.
 */
#include "app/bars/status_texts.h"

#include "app/qt_text.h"
#include "texts/name_tables.h"

namespace tavoli {

QString StatusDateText(const QDate& date) {
  // A date such as 31.12.2004 fills the 10 characters exactly; shorter ones get blanks in front.
  return QStringLiteral("%1.%2.%3")
      .arg(date.day())
      .arg(date.month())
      .arg(date.year())
      .rightJustified(10, QLatin1Char(' '));
}

QString StatusTimeText(const QTime& time) {
  return QStringLiteral("%1:%2").arg(time.hour(), 2).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::array<QString, 5> StatusFieldTexts(const QDateTime& now, bool connected,
                                        std::string_view profile) {
  return {StatusDateText(now.date()), StatusTimeText(now.time()), QString(),
          ToQString(ConnectionName(connected)), ToQString(profile)};
}

}  // namespace tavoli
