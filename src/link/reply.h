// What one command came to: the outcome of its reply and views of the reply's lines.
//
//   const Reply reply = link.Execute("AT+CPBS=\"SM\"", Boxes::kQuiet);
//   if (reply.status == ReplyStatus::kError) ...the session picks its own box...
//   const Reply csq = link.Query("AT+CSQ").line;   // csq.line == "17,99"
//
// A reply is a handful of views and a status: making one allocates nothing. Its views point
// into the link's receive store and hold until the next command (or Close).
#pragma once

#include <cstdint>
#include <string_view>

namespace tavoli {

enum class ReplyStatus : uint8_t {
  kOk,          // a final OK, or the awaited prompt
  kError,       // ERROR, +CME ERROR or +CMS ERROR (error_line holds it), or a damaged reply
  kTimeout,     // the phone fell silent before the reply was complete
  kOverflow,    // the reply did not fit the store; its beginning is kept
  kDeviceLost,  // no phone to ask: the device went away, the link is closed or no phone found
  kRefused,     // started from inside a wait of the operation in flight: nothing was written
  kCancelled,   // Esc ended the wait, or the operation was given up
};

// Whether the engine shows its own box for a failed reply. kQuiet leaves a phone's refusal
// (kError) to the caller; a time-out, an overflow and a lost device are always told.
enum class Boxes : uint8_t { kShow, kQuiet };

struct Reply {
  ReplyStatus status = ReplyStatus::kDeviceLost;
  std::string_view line;        // the first reply line without its prefix (Query's answer)
  std::string_view lines;       // the whole reply, for NextLine and NextGroup
  std::string_view error_line;  // the final error line, whole; "" unless kError

  bool ok() const { return status == ReplyStatus::kOk; }
};

// A value a service read from the phone, with the outcome of the command that gave it: the
// caller tells a refusal from an empty answer without asking the link afterwards.
//   const Answer<std::string> centre = ReadServiceCentre(link);
//   if (!centre.ok()) return false;
template <typename T>
struct Answer {
  T value{};
  ReplyStatus status = ReplyStatus::kDeviceLost;

  bool ok() const { return status == ReplyStatus::kOk; }
};

}  // namespace tavoli
