#include "sim/settings_scenario.h"

#include <algorithm>
#include <string_view>

#include "sim/phone_clock.h"
#include "sim/scenario.h"

namespace phonesim {
namespace {

bool IsNetworkCode(const std::string& code) {
  return code.size() >= 5 && code.size() <= 6 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsClassBit(int bit) { return bit == 1 || bit == 2 || bit == 4; }

std::string At(const char* list, std::size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

std::string CheckOperators(const Operators& ops) {
  if (ops.search_ms < 0) return "operators.search_ms: must not be negative";
  for (std::size_t i = 0; i < ops.visible.size(); ++i) {
    const VisibleNetwork& n = ops.visible[i];
    if (n.status < 0 || n.status > 3) return At("operators.visible", i) + ".status: 0 to 3";
    if (!IsNetworkCode(n.code)) return At("operators.visible", i) + ".code: five or six digits";
  }
  for (std::size_t i = 0; i < ops.known.size(); ++i) {
    if (!IsNetworkCode(ops.known[i].code)) {
      return At("operators.known", i) + ".code: five or six digits";
    }
  }
  if (ops.preferred_positions < 1 || ops.preferred_positions > 255) {
    return "operators.preferred_positions: 1 to 255";
  }
  int previous = 0;
  for (std::size_t i = 0; i < ops.preferred.size(); ++i) {
    const PreferredOperator& p = ops.preferred[i];
    if (p.position <= previous || p.position > ops.preferred_positions) {
      return At("operators.preferred", i) +
             ".position: ascending, each once, within preferred_positions";
    }
    if (!IsNetworkCode(p.code)) return At("operators.preferred", i) + ".code: five or six digits";
    previous = p.position;
  }
  return {};
}

std::string CheckSettings(const PhoneSettings& s) {
  if (!ParseClock(s.clock)) return "settings.clock: yy/MM/dd,hh:mm:ss of a real date";
  if (s.language < 0 || s.language > 255) return "settings.language: 0 to 255";
  if (s.ring_tones < 1 || s.ring_tone < 1 || s.ring_tone > s.ring_tones) {
    return "settings.ring_tone: 1 to ring_tones";
  }
  if (s.volume < 0 || s.volume > 5) return "settings.volume: 0 to 5";
  if (s.vibration < 0 || s.vibration > 1 || s.mute < 0 || s.mute > 1) {
    return "settings.vibration and settings.mute: 0 or 1";
  }
  if (s.alert_mode < 0 || s.alert_mode > 2) return "settings.alert_mode: 0 to 2";
  for (std::size_t i = 0; i < s.locks.barrings.size(); ++i) {
    const Barring& b = s.locks.barrings[i];
    constexpr std::string_view kBarrings[] = {"AO", "OI", "OX", "AI", "IR"};
    if (std::find(std::begin(kBarrings), std::end(kBarrings), b.facility) == std::end(kBarrings)) {
      return At("settings.locks.barrings", i) + ".facility: AO, OI, OX, AI or IR";
    }
    if (b.classes < 0 || b.classes > 7) return At("settings.locks.barrings", i) + ".classes: 0-7";
  }
  for (std::size_t i = 0; i < s.forwarding.size(); ++i) {
    const ForwardingRule& r = s.forwarding[i];
    const std::string where = At("settings.forwarding", i);
    if (r.reason < 0 || r.reason > 3) return where + ".reason: 0 to 3";
    if (!IsClassBit(r.class_bit)) return where + ".class: 1, 2 or 4";
    if (r.number.empty()) return where + ".number: a forwarding needs a number";
    if (r.time < 1 || r.time > 30) return where + ".time: 1 to 30";
    for (std::size_t j = 0; j < i; ++j) {
      if (s.forwarding[j].reason == r.reason && s.forwarding[j].class_bit == r.class_bit) {
        return where + ": a second rule for the same reason and class";
      }
    }
  }
  return {};
}

}  // namespace

std::string ValidateSettingsScenario(const Scenario& scenario) {
  if (std::string p = CheckOperators(scenario.phone.operators); !p.empty()) return p;
  return CheckSettings(scenario.phone.settings);
}

}  // namespace phonesim
