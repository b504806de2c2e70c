// What the main window's timer writes into status fields 1-5 every second.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <string_view>

namespace tavoli {

// Field 1: the date as day.month.year without leading zeros, right-aligned in 10 characters
// (" 5.3.2004" is "  5.3.2004"). The date is today's at every tick, so a window left open past
// midnight shows the new day.
QString StatusDateText(const QDate& date);
// Field 2: the time as hours blank-padded to 2, ":" and two-digit minutes (" 9:07").
QString StatusTimeText(const QTime& time);

// Fields 1-5 for `now`: date, time, an empty field 3 (the progress texts' field), the
// connection state ("Pripojené" / "Odpojené") and the profile's name (cp1250).
std::array<QString, 5> StatusFieldTexts(const QDateTime& now, bool connected,
                                        std::string_view profile);

}  // namespace tavoli
