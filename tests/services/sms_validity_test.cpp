#include "services/sms/sms_validity.h"

#include <gtest/gtest.h>

namespace tavoli {
namespace {

TEST(EncodeValidity, Table) {
  constexpr std::int32_t kHour = 60;
  constexpr std::int32_t kDay = 24 * kHour;
  struct Case {
    std::int32_t minutes;
    int octet;
  } cases[] = {
      {-5, 0},
      {0, 0},
      {1, 0},
      {5, 0},
      {6, 1},
      {kHour, 11},
      {2 * kHour, 23},
      {12 * kHour, 143},
      {721, 143},
      {748, 143},
      {749, 144},
      {751, 144},
      {779, 145},
      {13 * kHour, 145},
      {kDay, 167},
      {kDay + 1, 168},
      {3 * kDay, 169},
      {30 * kDay, 196},
      {30 * kDay + 1, 197},
      {31 * kDay, 197},
      {100 * kDay, 207},
      {441 * kDay, 255},
      {441 * kDay + 1, 255},
      {9999 * kDay, 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeValidity(c.minutes), c.octet) << "row: " << c.minutes << " minutes";
  }
}

TEST(DecodeValidity, EveryOctetEncodesBackToItself) {
  for (int octet = 0; octet < 256; ++octet) {
    const RelativeValidity v = DecodeValidity(static_cast<std::uint8_t>(octet));
    EXPECT_EQ((v.minutes != 0) + (v.days != 0) + (v.weeks != 0), 1) << octet;
    const std::int32_t minutes = v.minutes + v.days * 1440 + v.weeks * 10080;
    EXPECT_EQ(EncodeValidity(minutes), octet) << octet;
  }
  EXPECT_EQ(DecodeValidity(11).minutes, 60);
  EXPECT_EQ(DecodeValidity(144).minutes, 750);
  EXPECT_EQ(DecodeValidity(169).days, 3);
  EXPECT_EQ(DecodeValidity(197).weeks, 5);
}

}  // namespace
}  // namespace tavoli
