// A SerialPort whose phone is a script: per written line, the reply chunks and the gaps
// between them on the fake clock; bytes at fixed times whatever was written (unsolicited
// codes, late answers); a hang-up at a fixed time. It is also the Waiter of its test, so the
// fake clock jumps straight to the next byte the script holds.
//
//   ScriptedPort port(clock);
//   port.Answer("AT+CSQ", {{0, "\r\n+CSQ: 17,99\r\n"}, {3000, "\r\nOK\r\n"}});
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "support/fake_clock.h"

namespace tavoli::testing {

class ScriptedPort final : public SerialPort, public Waiter {
 public:
  struct Chunk {
    int64_t gap_ms;  // after the line was written, or after the previous chunk
    std::string bytes;
  };

  explicit ScriptedPort(FakeClock& clock) : clock_(clock) {}

  // Each time `line` is written (a CR or Ctrl-Z ends a line), the phone answers `chunks`.
  // `times` limits how often this answer is given (-1: always); earlier answers match first.
  void Answer(std::string line, std::vector<Chunk> chunks, int times = -1);
  // The usual shape: `body` lines framed as the phone frames them, then "OK".
  // AnswerOk("AT+CSQ", "+CSQ: 17,99") answers "\r\n+CSQ: 17,99\r\n\r\nOK\r\n" at once.
  void AnswerOk(std::string line, std::string body = {});
  // The phone puts `bytes` on the line at `at_ms` on the clock.
  void SendAt(int64_t at_ms, std::string bytes);
  // The device disappears at `at_ms`: bytes due later never come, reads and writes fail.
  void HangUpAt(int64_t at_ms) { hang_up_at_ = at_ms; }
  // The device is back (after a hang-up): it opens, reads and writes again.
  void PlugIn() { hang_up_at_.reset(); }
  // The next Open fails with `code` (a port error code).
  void FailOpen(int code) { open_failure_ = code; }

  // SerialPort
  int Open(std::string_view device, int32_t speed) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(std::string_view bytes) override;
  ReadResult Read(char* out, std::size_t max) override;
  int PollFd() const override { return -1; }

  // Waiter: the clock moves to the next byte due, or by the whole timeout when none is due
  // sooner; at least 1 ms, so a pause while bytes wait unread still passes.
  void Wait(int fd, int timeout_ms) override;

  // What the program did.
  std::vector<std::string> lines;  // every line written, without its CR
  std::string written;             // every byte written
  int opens = 0;
  std::string device;
  int32_t speed = 0;

 private:
  struct Rule {
    std::string line;
    std::vector<Chunk> chunks;
    int times;
  };
  struct Output {
    int64_t at_ms;
    std::string bytes;
  };

  bool HungUp() const { return hang_up_at_ && clock_.NowMs() >= *hang_up_at_; }
  void LineWritten(const std::string& line);
  void Schedule(int64_t at_ms, std::string bytes);

  FakeClock& clock_;
  std::vector<Rule> rules_;
  std::deque<Output> output_;  // ordered by time
  std::string partial_line_;
  std::optional<int64_t> hang_up_at_;
  std::optional<int> open_failure_;
  bool open_ = false;
};

}  // namespace tavoli::testing
