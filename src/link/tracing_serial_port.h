// A serial port that writes down every byte it passes on: the line trace a user attaches to
// a report when the phone and the program disagree. It sits between the engine and the real
// port and changes nothing of what goes over the line.
//
//   PosixSerialPort device;
//   TracingSerialPort port(device, "/tmp/tavoli.trace");
//   PhoneLink link(port, clock, ui);
//
// One line per write or read, with the wall-clock time to the millisecond and the direction:
//
//   12:04:31.207 >  AT+CPIN="****"\r
//   12:04:31.342 <  \r\nOK\r\n
//
// Control bytes and bytes above 0x7E appear as escapes (\r, \n, \t, \\, \x1a), so the file
// stays plain ASCII whatever the phone sends. The codes of AT+CPIN, AT+CPIN2, AT+CLCK and
// AT+CPWD are masked in both directions, since the phone may echo the command back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/serial_port.h"

namespace tavoli {

// Hides the codes in one direction of the line. It keeps state from one call to the next,
// so a command split over two writes is masked all the same.
//
//   CodeMasker masker;
//   masker.Mask("AT+CLCK=\"SC\",1,\"1234\"\r")   // "AT+CLCK=\"SC\",1,\"****\"\r"
class CodeMasker {
 public:
  // Returns `bytes` with every code replaced by "****" (one run of four stars per code,
  // whatever its length, so the trace does not tell how long a code is either).
  std::string Mask(std::string_view bytes);

 private:
  void StartLine();
  bool MaskedParameter() const;

  std::string head_;  // the command up to its "=", upper-cased; cut at 16 characters
  bool in_parameters_ = false;
  bool in_quotes_ = false;
  int parameter_ = 0;     // which parameter after the "=" we are in, from 0
  bool starred_ = false;  // the stars of the current parameter are out
  uint32_t masked_ = 0;   // bit n: parameter n of this command is a code
};

// Returns `bytes` as one line of text: printable ASCII as it is, "\" as "\\", CR, LF and TAB
// as \r, \n and \t, every other byte as \xHH. Escape("OK\r\n") is "OK\\r\\n".
std::string EscapeTraceBytes(std::string_view bytes);

class TracingSerialPort final : public SerialPort {
 public:
  // Milliseconds since the epoch, wall-clock time: the trace is read beside other logs.
  using WallClock = std::function<int64_t()>;

  // Passes everything on to `inner`, which must outlive this port. With an empty `path`
  // nothing is written. The file is appended to (an earlier trace stays) and created
  // readable by its owner only, since it holds numbers and messages; `Ready` says whether
  // it could be opened.
  TracingSerialPort(SerialPort& inner, const std::string& path, WallClock wall_clock = {});
  ~TracingSerialPort() override;
  TracingSerialPort(const TracingSerialPort&) = delete;
  TracingSerialPort& operator=(const TracingSerialPort&) = delete;

  // Returns false when a trace was asked for and its file could not be opened (the
  // path and the system's reason in `Error`).
  bool Ready() const { return path_.empty() || fd_ >= 0; }
  const std::string& Error() const { return error_; }

  int Open(std::string_view device, int32_t speed) override;
  void Close() override;
  bool IsOpen() const override { return inner_.IsOpen(); }
  bool Write(std::string_view bytes) override;
  ReadResult Read(char* out, std::size_t max) override;
  int PollFd() const override { return inner_.PollFd(); }

 private:
  void Line(std::string_view direction, std::string_view text);

  SerialPort& inner_;
  std::string path_;
  WallClock wall_clock_;
  int fd_ = -1;
  std::string error_;
  CodeMasker sent_;
  CodeMasker received_;
  bool loss_traced_ = false;
  std::string line_;  // reused for every line written
};

}  // namespace tavoli
