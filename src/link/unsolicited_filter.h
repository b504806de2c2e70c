// Keeps unsolicited result codes, the echo of our own command and line noise out of replies.
// The phone may report a call (RING), a cell change (+CREG: after AT+CREG=2), a new message
// (+CMTI:, +CDSI:, or the message itself: +CMT: / +CDS: and its PDU line), a cell broadcast
// (+CBM: and its data line) or a full message store (^SMGO:) at any moment, also in the
// middle of a reply; such a line would otherwise become the answer of whatever command is
// running. Each such line is handed to a sink, whole, before it is cut out.
//
// The echo: a phone with echo on (every phone after power-on or ATZ) sends our command line
// back before its answer, byte by byte or as the whole line from its line buffer, with
// whatever stood in front of "AT" there (the ESC that ended a prompt, noise, a fragment).
// Knowing the line we wrote, the first line of the reply that ends with it is the echo and
// goes, whatever precedes it. An echo is never reply data and never damage.
//
// Line noise is kept out too. The phone writes every text in the 7-bit GSM alphabet with its
// control codes escaped (\00), so a control byte or a byte with the high bit set in a reply
// is what a glitch on the cable left there. A line without a single visible character
// (letter, digit or sign) is no line of a reply and is cut out; noise bytes inside a line
// that has some are taken out of it and make the reply count as damaged.
//
// The filter works in place on the receive store as chunks arrive: each line is judged once,
// when its LF has arrived, as a whole, also when it began before the command was written
// (those first `carried` bytes): such a line is no part of the reply whatever it says.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tavoli {

class UnsolicitedFilter {
 public:
  // Gets each whole unsolicited line (without CR LF), a two-line code as two calls.
  using Sink = std::function<void(std::string_view line)>;

  // Starts on a new reply. `creg_is_reply` is set while the command is AT+CREG?, whose answer
  // is a +CREG: line. `echo` is the command line written (without its CR), "" when no echo
  // is looked for; it must outlive the reply. The first `carried` bytes of the store began
  // before the command was written; `owed_lines` data lines of an unsolicited code that
  // began before are still to come.
  void Reset(bool creg_is_reply, std::string_view echo = {}, std::size_t carried = 0,
             int owed_lines = 0);
  // Lines of unsolicited codes go to `sink` (which must outlive the filter) from now on;
  // nullptr: they are only cut out.
  void SetSink(const Sink* sink) { sink_ = sink; }
  // Noise was taken out of a line that also held data: what that line says is in doubt.
  bool damaged() const { return damaged_; }
  // Data lines still owed by an unsolicited header (the PDU line after +CMT:).
  int owed_lines() const { return lines_to_drop_; }
  // Where the first line not judged yet starts: bytes from here on are a line in progress.
  std::size_t pending_start() const { return scan_; }
  // How much of the reply has arrived: the bytes of the lines kept so far (blank ones too)
  // and of the line in progress unless that may still become an unsolicited code or belongs
  // to the line carried over. A code, the echo or noise that arrive whole leave it as it is.
  std::size_t Progress(const char* store, std::size_t length) const;

  // `store` holds `length` bytes; those from the previous call's result on are new. Removes
  // every complete unsolicited, echoed, carried-over or noise line and returns the new
  // length. Bytes of an incomplete last line stay until their LF arrives.
  std::size_t Apply(char* store, std::size_t length);

  // Returns 0 when `line` (without CR LF) is part of a reply, else how many lines the
  // unsolicited code occupies, this one included (+CBM:, +CMT: and +CDS: are followed by
  // their data). While AT+CREG? runs, its answer "+CREG: 2,1,..." is reply and a cell report
  // "+CREG: 1,..." that happens to come with it is not: the report has no mode field, so its
  // second field is the quoted area code, or it has only one field.
  static int UnsolicitedLines(std::string_view line, bool creg_is_reply);
  // True while `start` (the visible start of a line in progress) may still grow into an
  // unsolicited code: "RI", "+CRE", "+CMTI: \"S".
  static bool MayBecomeUnsolicited(std::string_view start, bool creg_is_reply);

  // True for a byte that no reply line carries (see above); CR, which ends lines, is none.
  static bool IsNoise(char c);
  // True for a visible ASCII character: 0x21 to 0x7E.
  static bool IsVisible(char c);

 private:
  // True when `line` (noise taken out) is the echo of the command written.
  bool IsEcho(std::string_view raw) const;
  void Deliver(std::string_view line) const;

  std::size_t scan_ = 0;  // start of the first line not judged yet
  bool creg_is_reply_ = false;
  std::string_view echo_;
  std::size_t carried_ = 0;  // the line starting before this offset began before the write
  bool echo_possible_ = false;
  int lines_to_drop_ = 0;  // data lines still owed by an unsolicited header
  std::size_t kept_bytes_ = 0;
  bool damaged_ = false;
  const Sink* sink_ = nullptr;
};

}  // namespace tavoli
