// When is a reply complete? The tests the engine runs on the received bytes after every chunk.
// Pure functions: the engine applies what they find to the link's flags.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavoli {

// How many of the last received bytes the engine keeps as the tail (and as ErrorText).
inline constexpr std::size_t kTailSize = 30;

// Returns the last min(30, size) bytes of `store`.
std::string_view TailOf(std::string_view store);

// The final-OK test: nullopt while the tail is shorter than 4 bytes or does not end in CR LF
// (no outcome yet); otherwise whether the last line is exactly "OK". A data line that merely ends
// in "OK" ("NOTEBOOK" of an ATI answer) is data: taking it for the end would leave the rest of the
// reply to answer the next command. The phone always answers in words (the initialisation sets
// ATV1), so the whole line can be asked for. FinalOk("\r\nOK\r\n") is true, FinalOk("BOOK\r\n") is
// false, FinalOk("\r\nO") is nullopt.
std::optional<bool> FinalOk(std::string_view tail);

// Returns the last line of `store` when the store ends in CR LF (without leading CR or LF
// and without its CR LF), else "". LastCompleteLine("\r\n+CSQ: 1,2\r\n\r\nOK\r\n") is "OK".
std::string_view LastCompleteLine(std::string_view store);

// True for a final error result line: "ERROR", "+CME ERROR: ..." or "+CMS ERROR: ...".
bool IsFinalErrorLine(std::string_view line);

// The error test: the store ends in CR LF and its last line that is not empty is a final
// error line of any length, so a verbose "+CME ERROR: operation not supported" ends the wait
// as well as a plain "ERROR". "ERROR" inside a line of data (a phonebook name "MY ERROR")
// is data: ending the wait there would fail the command and leave its final OK on the line
// to be taken for the answer to the next one.
bool IsErrorReply(std::string_view store);

// Returns how many bytes of `store` are the reply: all of them, except when the last line
// that holds anything is a final result ("OK", "ERROR", "+CME ERROR: ...", "+CMS ERROR: ...")
// ended by CR LF and only blank lines or a fragment without a line end follow it. Nothing of
// a reply comes after its final result, so what follows in the same read is the start of the
// stream's next line (a code on its way, line noise), and the reply ends before it.
// ReplyLength("\r\nOK\r\n\xFF\x7F") is 6, and so is ReplyLength("\r\nOK\r\n\r\n+CR").
std::size_t ReplyLength(std::string_view store);

// The prompt test: true when `prompt` is not empty and occurs in `tail`.
bool IsPromptSeen(std::string_view tail, std::string_view prompt);

}  // namespace tavoli
