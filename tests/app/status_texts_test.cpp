#include "app/bars/status_texts.h"

#include <gtest/gtest.h>

namespace tavoli {
namespace {

TEST(StatusTexts, DateAndTimeAsTheStatusBarShowsThem) {
  EXPECT_EQ(StatusDateText(QDate(2004, 3, 5)), QStringLiteral("  5.3.2004"));
  EXPECT_EQ(StatusDateText(QDate(2024, 12, 31)), QStringLiteral("31.12.2024"));
  EXPECT_EQ(StatusTimeText(QTime(9, 7)), QStringLiteral(" 9:07"));
  EXPECT_EQ(StatusTimeText(QTime(0, 0)), QStringLiteral(" 0:00"));
  EXPECT_EQ(StatusTimeText(QTime(23, 59)), QStringLiteral("23:59"));
}

// The date is the tick's own, so a window left open past midnight shows the new day.
TEST(StatusTexts, TheDateIsTodaysAtEveryTick) {
  const auto before =
      StatusFieldTexts(QDateTime(QDate(2024, 1, 1), QTime(23, 59)), false, "Tavoli");
  const auto after = StatusFieldTexts(QDateTime(QDate(2024, 1, 2), QTime(0, 0)), true,
                                      "Pr\xE1"
                                      "ca");
  EXPECT_EQ(before[0], QStringLiteral("  1.1.2024"));
  EXPECT_EQ(after[0], QStringLiteral("  2.1.2024"));
  EXPECT_EQ(after[1], QStringLiteral(" 0:00"));
  EXPECT_EQ(after[2], QString());
  EXPECT_EQ(before[3], QString::fromUtf8("Odpojené"));
  EXPECT_EQ(after[3], QString::fromUtf8("Pripojené"));
  EXPECT_EQ(after[4], QString::fromUtf8("Práca")) << "the profile's cp1250 name";
}

}  // namespace
}  // namespace tavoli
