// The working state of the settings and call families, beside what PhoneData holds: where the
// phone's clock stands and the call in progress.
#pragma once

#include <cstdint>
#include <string>

namespace phonesim {

struct SettingsSession {
  // The clock runs from the scenario's time, which it shows when the phone wakes up (the first
  // command it runs): clock_seconds (since 2000-01-01 00:00:00) at clock_at_ms.
  bool clock_started = false;
  int64_t clock_seconds = 0;
  int64_t clock_at_ms = 0;
  std::string call;  // the number of the voice call in progress; empty: none
};

}  // namespace phonesim
