// The rules of composing a message in the SMS dialog that do not need a window: the
// diacritics removal, the number taken from the recipient's text, the counter.
//
//   RemoveSmsDiacritics("Ťažký škrt §")      -> "Tazky skrt §"
//   RecipientFromText("Jana Nová  0900 123 456")  -> "0900123456"
//   SmsCounterText(SmsCount(text, false, false))  -> "161/760/2"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoli {

// The longest message text the dialog takes: five parts of 152 characters.
inline constexpr std::size_t kMaxSmsDialogCharacters = 760;

// A cp1250 text with the Czech and Slovak letters of the removal table replaced by their
// plain letters (Á Ä -> A, č -> c, Ľ Ĺ -> L, ô ö ó -> o, ...); every other character stays.
std::string RemoveSmsDiacritics(std::string_view text);

// The number at the end of the recipient's text: scanning backwards, digits, "+" and "#"
// are collected, blanks and "-" skipped; another character drops what was collected when
// it is fewer than 4 characters and the scan goes on, else the scan stops. The text is cut
// to 50 characters first. "ab12cd0900" -> "0900"; "Peter 12 0900123456" -> "120900123456";
// "x1y" -> "".
std::string RecipientFromText(std::string_view text);

// What the counter of the dialog shows: the characters typed (line breaks not counted) and
// the parts the message will be sent in, as the splitter cuts it for the options chosen.
struct SmsCount {
  std::size_t characters = 0;
  std::size_t parts = 1;
};

// Counts `text` (cp1250, line breaks included or not) for the options: with
// `remove_diacritics` the parts are those of the text after the removal, with `unicode`
// those of UCS-2 when SmsGoesAsUcs2 says so. "€" takes two septets of the default alphabet.
SmsCount CountSms(std::string_view text, bool unicode, bool remove_diacritics);

// "161/760/2".
std::string SmsCounterText(const SmsCount& count);

// The text as it goes: line breaks (CR, LF) dropped, then the diacritics removed when asked.
std::string SmsTextToSend(std::string_view text, bool remove_diacritics);

}  // namespace tavoli
