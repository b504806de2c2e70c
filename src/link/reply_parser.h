// Taking the reply of the last command apart: its first line, its lines one by one, and the
// parenthesised groups of the answers to "=?" test commands. Pure functions over the received
// bytes; each result is a view into those bytes (at most 255 of them), so it stays valid only
// until the next command.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavoli {

// The longest text the program keeps in one piece (a line, a group, a field).
inline constexpr std::size_t kMaxText = 255;

// Returns the first line of a reply without its prefix: CR and LF are skipped; a line that
// starts with "+" or "^" and has ":" as its 5th or 6th byte loses everything up to the colon
// and the blanks after it; the line runs to the next CR. FirstReplyLine("\r\n+CSQ: 17,99\r\n")
// is "17,99"; "+CME ERROR: 10" keeps its prefix, as its colon comes later.
std::string_view FirstReplyLine(std::string_view store);

// Returns the next non-empty line from 0-based offset `pos`, which moves past the line's
// terminator. A line must be followed by at least one more byte (normally the LF of its
// CR LF), else the result is "". A line starting with "+" or "^" whose 5th or 6th character is
// ":" loses that prefix, the colon and the blank after it. "OK" comes back as "OK".
std::string_view NextLine(std::string_view store, int& pos);

// Returns the contents of the next parenthesised group from `pos`, inner groups included;
// `pos` lands after the byte that follows the closing ")". For "(1-250),(20),(14)" three calls
// give "1-250", "20", "14"; then "".
std::string_view NextGroup(std::string_view store, int& pos);

}  // namespace tavoli
