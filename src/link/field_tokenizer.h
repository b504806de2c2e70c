// Reading the fields of one reply line: comma-separated, optionally quoted, with the phone's
// \XX escapes and its GSM alphabet. Positions are 1-based character indexes that the caller
// starts at 1 and the tokenizer advances past each separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

struct Range {
  int16_t first = 0;
  int16_t last = 0;
};

// Returns the next field of `line` from 1-based position `pos`, decoded to cp1250; `pos`
// ends after the separator. A field ends at a "," outside double quotes (also at ";" when
// `semicolons` is set, as in the local list file). A "\" and two hex digits stand for that
// byte; every character and escaped byte goes through GsmToAnsi. Leading blanks and tabs and
// trailing blanks are cut, then one pair of enclosing quotes. At most 255 characters.
// On `"+421905123456",145,"Jano"` it gives +421905123456, then 145, then Jano.
std::string NextField(std::string_view line, int& pos, bool semicolons = false);

// Returns the next field read as a decimal number (an optional sign and digits, within 32
// bits); 0 when the field is empty or not wholly a number.
int32_t NextNumber(std::string_view line, int& pos, bool semicolons = false);

// Returns the bounds of "a-b" as a and b, of a plain number n as n and n, and 0 and 0 for text
// that is not a number. ParseRange("1-250") is {1, 250}.
Range ParseRange(std::string_view text);

}  // namespace tavoli
