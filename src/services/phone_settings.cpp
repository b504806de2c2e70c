#include "services/phone_settings.h"

#include <algorithm>
#include <ctime>

#include "texts/message_text.h"
#include "texts/name_tables.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr int kLanguageNotSupported = 11;  // "Jazyk nie je podporovaný"

int32_t FirstNumber(std::string_view line) {
  int pos = 1;
  return NextNumber(line, pos);
}

bool HoldsOk(std::string_view line) { return line.find("OK") != std::string_view::npos; }

void Send(PhoneLink& link, std::string_view command, int value) {
  link.Query(std::string(command) + std::to_string(value));
}

std::string TwoDigits(int value) {
  const int v = ((value % 100) + 100) % 100;  // a negative part would print a sign
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

// --- Ringer ----------------------------------------------------------------------------------

void RingToneTest(PhoneLink& link) {
  if (link.ExtendedCommands()) link.Query("AT^SRTC").line;
}

RingerRanges ReadRingerRanges(PhoneLink& link) {
  RingerRanges ranges;
  int pos = 0;
  if (link.ExtendedCommands()) {
    link.Execute("AT^SRTC=?");  // (1-42),(0-5)
    ranges.tone = ParseRange(link.NextGroup(pos));
    ranges.volume = ParseRange(link.NextGroup(pos));
  } else {
    link.Execute("AT+CRSL=?");  // (0-4)
    ranges.volume = ParseRange(link.NextGroup(pos));
  }
  return ranges;
}

RingerState ReadRinger(PhoneLink& link) {
  RingerState state;
  if (link.ExtendedCommands()) {
    const std::string_view line = link.Query("AT^SRTC?").line;  // 3,4,0
    int pos = 1;
    state.tone = NextNumber(line, pos);
    state.volume = NextNumber(line, pos);
    state.playing = NextNumber(line, pos) != 0;
  } else {
    state.volume = FirstNumber(link.Query("AT+CRSL?").line);
  }
  return state;
}

void SetRinger(PhoneLink& link, int tone, int volume) {
  if (link.ExtendedCommands()) {
    link.Query("AT^SRTC=" + std::to_string(tone) + "," + std::to_string(volume));
  } else {
    Send(link, "AT+CRSL=", volume);
  }
}

int32_t ReadVibration(PhoneLink& link) { return FirstNumber(link.Query("AT+CVIB?").line); }
void SetVibration(PhoneLink& link, int mode) { Send(link, "AT+CVIB=", mode); }
int32_t ReadMute(PhoneLink& link) { return FirstNumber(link.Query("AT+CMUT?").line); }
void SetMute(PhoneLink& link, int mode) { Send(link, "AT+CMUT=", mode); }
int32_t ReadAlertMode(PhoneLink& link) { return FirstNumber(link.Query("AT+CALM?").line); }
void SetAlertMode(PhoneLink& link, int mode) { Send(link, "AT+CALM=", mode); }

// --- Language --------------------------------------------------------------------------------

Answer<int32_t> ReadLanguage(PhoneLink& link) {
  if (!link.ExtendedCommands()) return {0, ReplyStatus::kError};
  const Reply reply = link.Query("AT^SLNG?");
  return {FirstNumber(reply.line), reply.status};
}

bool SetLanguage(PhoneLink& link, int code) {
  // The maker's command is the only way to the language: without it no answer holds OK.
  const bool ok =
      link.ExtendedCommands() && HoldsOk(link.Query("AT^SLNG=" + std::to_string(code)).line);
  if (!ok) link.ui().ShowError(MessageText(kLanguageNotSupported));
  return ok;
}

LanguageChoice::LanguageChoice(PhoneLink& link)
    : current_code_(ReadLanguage(link).value), chosen_code_(current_code_) {
  const std::span<const int> all = codes();
  const auto it = std::find(all.begin(), all.end(), current_code_);
  selected_item_ = it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

std::span<const int> LanguageChoice::codes() const { return LanguageCodes(); }

void LanguageChoice::SelectText(std::string_view text) {
  for (const int code : codes()) {
    if (LanguageName(code) == text) {
      chosen_code_ = code;
      return;
    }
  }
}

bool LanguageChoice::Accept(PhoneLink& link) const {
  if (chosen_code_ == current_code_) return true;
  return SetLanguage(link, chosen_code_);
}

// --- Clock, switching off, dialled numbers ---------------------------------------------------

ClockTime LocalClockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string ClockText(const ClockTime& t) {
  return TwoDigits(t.year) + "/" + TwoDigits(t.month) + "/" + TwoDigits(t.day) + "," +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

bool SetClock(PhoneLink& link, const ClockTime& time) {
  return HoldsOk(link.Query("AT+CCLK=\"" + ClockText(time) + "\"").line);
}

bool SwitchOff(PhoneLink& link) { return link.ExtendedCommands() && link.Query("AT^SMSO").ok(); }

bool DeleteDialledNumbers(PhoneLink& link) {
  if (!link.ExtendedCommands()) return true;
  return HoldsOk(link.Query("AT^SDLD").line);
}

}  // namespace tavoli
