// Keeps unsolicited result codes out of replies. The phone may report a call (RING), a cell
// change (+CREG: after AT+CREG=2), a new message (+CMTI:, +CDSI:), a cell broadcast (+CBM: and
// its data line) or a full message store (^SMGO:) at any moment, also in the middle of a
// reply; such a line would otherwise become the answer of whatever command is running.
//
// The filter works in place on the receive store as chunks arrive: each line is judged once,
// when its LF has arrived, and an unsolicited line is cut out together with its own framing.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavoli {

class UnsolicitedFilter {
 public:
  // Starts on a new reply. `creg_is_reply` is set while the command is AT+CREG?, whose answer
  // is a +CREG: line.
  void Reset(bool creg_is_reply);

  // `store` holds `length` bytes; those from the previous call's result on are new. Removes
  // every complete unsolicited line and returns the new length. Bytes of an incomplete last
  // line stay until their LF arrives.
  std::size_t Apply(char* store, std::size_t length);

  // Returns 0 when `line` (without CR LF) is part of a reply, else how many lines the
  // unsolicited code occupies, this one included (+CBM: is followed by its data).
  static int UnsolicitedLines(std::string_view line, bool creg_is_reply);

 private:
  std::size_t scan_ = 0;  // start of the first line not judged yet
  bool creg_is_reply_ = false;
  int lines_to_drop_ = 0;  // data lines still owed by an unsolicited header
};

}  // namespace tavoli
