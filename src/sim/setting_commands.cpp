// The phone's own settings: the clock (AT+CCLK), the menu language (AT^SLNG), the ringer
// (AT^SRTC, AT+CRSL, AT+CVIB, AT+CMUT, AT+CALM) and switching off (AT^SMSO).
#include <algorithm>
#include <array>
#include <optional>

#include "sim/command_families.h"
#include "sim/phone_clock.h"

namespace phonesim {
namespace {

// The menu languages this phone has (codes of AT^SLNG).
constexpr std::array kLanguages = {0,  1,  2,  3,  4,  5,  6,   7,   8,   9,
                                   10, 11, 12, 13, 14, 32, 104, 105, 107, 108};
constexpr int kMaxVolume = 5;

// The clock started at the scenario's time when the phone first heard a command.
void StartClock(PhoneState& state) {
  SettingsSession& s = state.settings;
  if (s.clock_started) return;
  s.clock_started = true;
  s.clock_seconds = ParseClock(state.data.settings.clock).value_or(0);
  s.clock_at_ms = state.now_ms;
}

int64_t ClockNow(const PhoneState& state) {
  const SettingsSession& s = state.settings;
  // After 2099 the phone starts again from 2000.
  return (s.clock_seconds + (state.now_ms - s.clock_at_ms) / 1000) % kClockSeconds;
}

void Cclk(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  switch (cmd.form) {
    case CommandForm::kTest:
      return;
    case CommandForm::kRead:
      return reply.Line("+CCLK: \"" + ClockText(ClockNow(state)) + "\"");
    case CommandForm::kSet: {
      const auto text = cmd.String(0);
      const auto seconds = text ? ParseClock(*text) : std::nullopt;
      if (cmd.Count() != 1 || !seconds) return reply.Error(kOperationNotAllowed);
      state.settings.clock_seconds = *seconds;
      state.settings.clock_at_ms = state.now_ms;
      return;
    }
    case CommandForm::kAction:
      return reply.Error();
  }
}

// --- Language and ringer ---------------------------------------------------------------------

void Slng(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  switch (cmd.form) {
    case CommandForm::kTest: {
      std::string list;
      for (int code : kLanguages) list += (list.empty() ? "" : ",") + std::to_string(code);
      return reply.Line("^SLNG: (" + list + ")");
    }
    case CommandForm::kRead:
      return reply.Line("^SLNG: " + std::to_string(state.data.settings.language));
    case CommandForm::kSet: {
      const auto code = cmd.Number(0);
      if (cmd.Count() != 1 || !code ||
          std::find(kLanguages.begin(), kLanguages.end(), *code) == kLanguages.end()) {
        return reply.Error(kOperationNotSupported);
      }
      state.data.settings.language = static_cast<int>(*code);
      return;
    }
    case CommandForm::kAction:
      return reply.Error();
  }
}

void Srtc(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  PhoneSettings& s = state.data.settings;
  switch (cmd.form) {
    case CommandForm::kTest:
      return reply.Line("^SRTC: (1-" + std::to_string(s.ring_tones) + "),(0-" +
                        std::to_string(kMaxVolume) + ")");
    case CommandForm::kRead:
      return reply.Line("^SRTC: " + std::to_string(s.ring_tone) + "," + std::to_string(s.volume) +
                        "," + (s.tone_playing ? "1" : "0"));
    case CommandForm::kAction:  // the bare command starts or stops the test tone
      s.tone_playing = !s.tone_playing;
      return;
    case CommandForm::kSet: {
      const auto tone = cmd.Number(0);
      const auto volume = cmd.Has(1) ? cmd.Number(1) : std::optional<int64_t>(s.volume);
      if (cmd.Count() > 2 || !tone || *tone < 1 || *tone > s.ring_tones || !volume ||
          *volume > kMaxVolume) {
        return reply.Error(kOperationNotAllowed);
      }
      s.ring_tone = static_cast<int>(*tone);
      s.volume = static_cast<int>(*volume);
      return;
    }
  }
}

// A setting read with "?", set with "=n" for n from 0 to `max`, and listed with "=?".
void AddValueCommand(CommandTable& table, const char* name, int PhoneSettings::*field, int max) {
  table.Add(name, [name = std::string(name), field, max](const AtCommand& cmd, PhoneState& state,
                                                         ReplyWriter& reply) {
    int& value = state.data.settings.*field;
    switch (cmd.form) {
      case CommandForm::kTest:
        return reply.Line(name + ": (0-" + std::to_string(max) + ")");
      case CommandForm::kRead:
        return reply.Line(name + ": " + std::to_string(value));
      case CommandForm::kSet: {
        const auto n = cmd.Number(0);
        if (cmd.Count() != 1 || !n || *n > max) return reply.Error(kOperationNotAllowed);
        value = static_cast<int>(*n);
        return;
      }
      case CommandForm::kAction:
        return reply.Error();
    }
  });
}

}  // namespace

void RegisterSettingCommands(CommandTable& table) {
  table.Add("+CCLK", Cclk);
  table.Observe([](const AtCommand&, PhoneState& state) { StartClock(state); });
  table.Add("^SLNG", Slng);
  table.Add("^SRTC", Srtc);
  AddValueCommand(table, "+CRSL", &PhoneSettings::volume, kMaxVolume);
  AddValueCommand(table, "+CVIB", &PhoneSettings::vibration, 1);
  AddValueCommand(table, "+CMUT", &PhoneSettings::mute, 1);
  AddValueCommand(table, "+CALM", &PhoneSettings::alert_mode, 2);
  table.Add("^SMSO", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (cmd.form == CommandForm::kTest) return;
    if (cmd.form != CommandForm::kAction) return reply.Error();
    reply.Line("^SMSO: MS OFF");
    state.switched_off = true;  // the OK still goes out; then the phone is silent
  });
}

}  // namespace phonesim
