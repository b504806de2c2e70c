// The phone's clock as AT+CCLK writes it: "yy/MM/dd,hh:mm:ss", the years 2000 to 2099, held
// as seconds since 2000-01-01 00:00:00.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace phonesim {

// One hundred years of seconds: the clock shows 99/12/31,23:59:59 last.
inline constexpr int64_t kClockSeconds = int64_t{36525} * 86400;

// Returns the seconds of "04/03/05,09:07:03"; a time zone "+zz" after it is accepted and
// ignored. Nothing for another form or a date that does not exist (02/02/30).
std::optional<int64_t> ParseClock(std::string_view text);
// Returns the text of seconds in 0 .. kClockSeconds - 1.
std::string ClockText(int64_t seconds);

}  // namespace phonesim
