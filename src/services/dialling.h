// Dialling and hanging up: ATD with a voice call's ";", AT+CHUP, the choice of the number the
// call command dials, and the check that keeps a number from carrying anything but dial
// characters into a command line (a ";" would append a command of its own).
//
//   std::optional<std::string> number = ChooseDialNumber(selection, connect, ask);
//   if (number) DialNumber(connection, *number);   // ATD0905 123; inside the busy box
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/phone_link.h"
#include "services/phone_work.h"
#include "texts/cp1250.h"

namespace tavoli {

inline constexpr int kDialReplyTimeout = 800;  // hundredths: the call is being set up
inline constexpr std::size_t kDialNumberMax = 64;

// Shown when a number to dial holds other characters; nothing is sent then.
inline constexpr std::string_view kDialCharactersText =
    "Číslo môže obsahovať len číslice, medzery a znaky + * # , p w"_cp;

// True when `number` holds only dial characters: digits, "+", "*", "#", "," (a pause), "p" and
// "w" in either case (pause, wait for the tone) and blanks, which the phone skips.
bool IsDialString(std::string_view number);

// Dials `number` as typed ("ATD" + number + ";", blanks kept) with a reply time-out of 8 s;
// returns whether the phone said OK. An empty number or one with other characters is refused
// unsent, the latter with kDialCharactersText.
bool Dial(PhoneLink& link, std::string_view number);
// Ends the call (AT+CHUP); returns whether the phone said OK.
bool HangUp(PhoneLink& link);

// Returns `number` without leading blanks and tabs and trailing blanks, cut to 64 characters.
std::string TrimDialNumber(std::string_view number);

// Calendar entries of this type are calls; their text is the number.
inline constexpr int kCalendarCallType = 4;

// What is selected when the call command comes: at most one of these is set.
struct DialSelection {
  std::optional<std::string> phonebook_number;  // the selected entry of a phonebook view
  std::optional<std::string> message_number;    // the selected short message
  struct CalendarItem {
    int type = 0;  // CalendarCode of the entry's type
    std::string text;
  };
  std::optional<CalendarItem> calendar_entry;  // the selected calendar entry
};

// The input box (caption 126 "Číslo", prompt 127 "Zadajte číslo", up to 64 characters);
// nothing when the user cancels.
using AskNumberFn = std::function<std::optional<std::string>()>;

// Returns the number the call command dials, trimmed and cut to 64 characters: the selected
// phonebook entry's, else the selected message's, else the text of a selected calendar call,
// else what the user types. The link comes up first (for a calendar entry only once it is a
// call); nothing when it does not, when the user cancels or when the number is empty.
std::optional<std::string> ChooseDialNumber(const DialSelection& selection,
                                            const ConnectFn& connect, const AskNumberFn& ask);

// Dials a chosen number inside the busy box (the call command's last step); returns Dial's
// result, false for a number that is empty once trimmed.
bool DialNumber(Connection& connection, std::string_view number);

}  // namespace tavoli
