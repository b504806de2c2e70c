// Keeps unsolicited result codes out of replies. The phone may report a call (RING), a cell
// change (+CREG: after AT+CREG=2), a new message (+CMTI:, +CDSI:), a cell broadcast (+CBM: and
// its data line) or a full message store (^SMGO:) at any moment, also in the middle of a
// reply; such a line would otherwise become the answer of whatever command is running.
//
// Line noise is kept out the same way. The phone writes every text in the 7-bit GSM alphabet
// with its control codes escaped (\00), so a control byte or a byte with the high bit set in a
// reply is what a glitch on the cable left there. A line without a single visible character
// (letter, digit or sign) is no line of a reply and is cut out; noise bytes inside a line
// that has some are taken out of it and make the reply count as damaged.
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
  // Noise was taken out of a line that also held data: what that line says is in doubt.
  bool damaged() const { return damaged_; }

  // `store` holds `length` bytes; those from the previous call's result on are new. Removes
  // every complete unsolicited line and returns the new length. Bytes of an incomplete last
  // line stay until their LF arrives.
  std::size_t Apply(char* store, std::size_t length);

  // Returns 0 when `line` (without CR LF) is part of a reply, else how many lines the
  // unsolicited code occupies, this one included (+CBM: is followed by its data). While
  // AT+CREG? runs, its answer "+CREG: 2,1,..." is reply and a cell report "+CREG: 1,..." that
  // happens to come with it is not: the report has no mode field, so its second field is the
  // quoted area code, or it has only one field.
  static int UnsolicitedLines(std::string_view line, bool creg_is_reply);

  // True for a byte that no reply line carries (see above); CR, which ends lines, is none.
  static bool IsNoise(char c);
  // True for a visible ASCII character: 0x21 to 0x7E.
  static bool IsVisible(char c);

 private:
  std::size_t scan_ = 0;  // start of the first line not judged yet
  bool creg_is_reply_ = false;
  int lines_to_drop_ = 0;  // data lines still owed by an unsolicited header
  bool damaged_ = false;
};

}  // namespace tavoli
