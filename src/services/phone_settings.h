// The phone's own settings: the ringer (tone, volume, vibration, muting, alert mode), the menu
// language, the clock, switching off and deleting the dialled numbers. Each operation sends
// one command and reads the first reply line; without a phone the reads give 0.
//
// The maker's commands (AT^S...) go out only while the phone accepted them at connection;
// the ringer falls back to the standard AT+CRSL without them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/field_tokenizer.h"
#include "link/phone_link.h"
#include "services/phone_work.h"

namespace tavoli {

// --- Ringer ----------------------------------------------------------------------------------

struct RingerRanges {
  Range tone;  // 0-0 without the maker's commands
  Range volume;
};
struct RingerState {
  int32_t tone = 0;
  int32_t volume = 0;
  bool playing = false;  // the test tone is sounding
};

// Starts or stops the phone's current ring tone (AT^SRTC); nothing without the maker's set.
void RingToneTest(PhoneLink& link);
// Returns the ranges of AT^SRTC=? ((1-42),(0-5)), else the volume range of AT+CRSL=?.
RingerRanges ReadRingerRanges(PhoneLink& link);
// Returns AT^SRTC? (3,4,0), else the volume of AT+CRSL? with tone 0, not playing.
RingerState ReadRinger(PhoneLink& link);
// Sets tone and volume (AT^SRTC=3,4), else the volume alone (AT+CRSL=4).
void SetRinger(PhoneLink& link, int tone, int volume);

// The first number of AT+CVIB?, AT+CMUT?, AT+CALM?; the setters send "=" and the number.
int32_t ReadVibration(PhoneLink& link);
void SetVibration(PhoneLink& link, int mode);
int32_t ReadMute(PhoneLink& link);
void SetMute(PhoneLink& link, int mode);
int32_t ReadAlertMode(PhoneLink& link);
void SetAlertMode(PhoneLink& link, int mode);

// --- Language --------------------------------------------------------------------------------

// Returns the menu language's code (AT^SLNG?: 107) with the outcome of the query; 0 and
// kError without the maker's commands (nothing is sent).
Answer<int32_t> ReadLanguage(PhoneLink& link);
// Sets the menu language (AT^SLNG=107). When the phone does not answer OK, text 11 "Jazyk nie
// je podporovaný" is shown and the result is false. Without the maker's commands nothing is
// sent and the language counts as unsupported.
bool SetLanguage(PhoneLink& link, int code);

// The language dialog's logic: the list offers every language the name table knows, in code
// order, with the phone's current language selected (the first item when it has no name);
// OK sends the chosen language when it differs from the one read at the start.
class LanguageChoice {
 public:
  // Reads the current language.
  explicit LanguageChoice(PhoneLink& link);

  // The codes of the list's items, in item order; each item's text is LanguageName(code).
  std::span<const int> codes() const;
  int selected_item() const { return selected_item_; }
  int current_code() const { return current_code_; }
  int chosen_code() const { return chosen_code_; }

  // The list's selection changed to the item with `text`: the code of that name is chosen.
  void SelectText(std::string_view text);
  // OK: sends the chosen code when it differs from the current one. Returns false only when
  // the phone refused it.
  bool Accept(PhoneLink& link) const;

 private:
  int current_code_;
  int chosen_code_;
  int selected_item_ = 0;
};

// --- Clock, switching off, dialled numbers ---------------------------------------------------

struct ClockTime {
  int year = 0;  // four digits; the phone keeps two
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Returns the computer's local date and time.
ClockTime LocalClockTime();
// Returns the text AT+CCLK takes: "04/03/05,09:07:03" for 5 March 2004 9:07:03 (each part
// modulo 100, two digits).
std::string ClockText(const ClockTime& time);
// Sets the phone's clock; true when the answer line holds OK.
bool SetClock(PhoneLink& link, const ClockTime& time);

// Switches the phone off (AT^SMSO); nothing without the maker's commands. The phone answers
// no more afterwards: the caller disconnects. True when the phone confirmed it.
bool SwitchOff(PhoneLink& link);

// Deletes the phone's list of dialled numbers (AT^SDLD); true when the answer line holds OK,
// and true unsent without the maker's commands (there is nothing the program can delete).
bool DeleteDialledNumbers(PhoneLink& link);

}  // namespace tavoli
