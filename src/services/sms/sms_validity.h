// The relative validity period octet of an SMS-SUBMIT, both ways.
#pragma once

#include <cstdint>

namespace tavoli {

// Returns the octet for a validity of `minutes`: 5-minute steps up to 12 hours, 30-minute
// steps up to a day, days up to 30 days, weeks up to 63 weeks, each rounded up, except that
// the half-hour steps round down unless a minute short of the next (751 gives 750 minutes,
// 749 too). Whole hours and days are always exact. EncodeValidity(60) is 11, EncodeValidity(4320)
// (3 days) is 169; 0 or less gives 0 (5 minutes), more than 63 weeks gives 255.
std::uint8_t EncodeValidity(std::int32_t minutes);

// The period an octet stands for; only the unit that applies is non-zero.
struct RelativeValidity {
  std::uint16_t minutes = 0;
  std::uint16_t days = 0;
  std::uint16_t weeks = 0;
};

// DecodeValidity(11) is 60 minutes, DecodeValidity(169) is 3 days, DecodeValidity(255) 63
// weeks.
RelativeValidity DecodeValidity(std::uint8_t octet);

}  // namespace tavoli
