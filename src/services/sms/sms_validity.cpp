#include "services/sms/sms_validity.h"

namespace tavoli {
namespace {

constexpr std::int32_t kHalfDay = 12 * 60;
constexpr std::int32_t kDay = 24 * 60;
constexpr std::int32_t kThirtyDays = 30 * kDay;
constexpr std::int32_t kWeek = 7 * kDay;
constexpr std::int32_t kSixtyThreeWeeks = 63 * kWeek;

// The last octet of each range: 143 is 12 hours, 167 one day, 196 thirty days.
constexpr int kLastFiveMinuteStep = 143;
constexpr int kLastHalfHourStep = 167;
constexpr int kLastDayStep = 196;

}  // namespace

std::uint8_t EncodeValidity(std::int32_t minutes) {
  if (minutes <= 0) return 0;
  if (minutes <= kHalfDay) return static_cast<std::uint8_t>((minutes + 4) / 5 - 1);
  if (minutes <= kDay) return static_cast<std::uint8_t>((minutes - 719) / 30 + 143);
  if (minutes <= kThirtyDays) return static_cast<std::uint8_t>((minutes + 1439) / kDay + 166);
  if (minutes <= kSixtyThreeWeeks)
    return static_cast<std::uint8_t>((minutes + 10079) / kWeek + 192);
  return 255;
}

RelativeValidity DecodeValidity(std::uint8_t octet) {
  RelativeValidity v;
  if (octet <= kLastFiveMinuteStep) {
    v.minutes = static_cast<std::uint16_t>((octet + 1) * 5);
  } else if (octet <= kLastHalfHourStep) {
    v.minutes = static_cast<std::uint16_t>(30 * octet - 3570);  // 12 hours + 30-minute steps
  } else if (octet <= kLastDayStep) {
    v.days = static_cast<std::uint16_t>(octet - 166);
  } else {
    v.weeks = static_cast<std::uint16_t>(octet - 192);
  }
  return v;
}

}  // namespace tavoli
