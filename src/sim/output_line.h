// The phone's transmit line: bytes the phone has decided to send, and when each one is on
// the wire. Pacing at a baud rate, replies cut into chunks with gaps, and a hang-up in the
// middle of a reply all live here, so the interpreter only says what to send and from when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace phonesim {

struct LineTiming {
  int baud = 0;          // 0: every byte is there at once; else 10 bits per byte (8N1)
  int chunk_bytes = 0;   // 0: no chunks; else a pause after every chunk_bytes bytes
  int chunk_gap_ms = 0;  // the length of that pause
};

class OutputLine {
 public:
  explicit OutputLine(LineTiming timing);

  // Queues bytes behind what is queued; the first may leave no earlier than not_before_ms.
  void Send(std::string_view bytes, int64_t not_before_ms);
  // The line goes dead once everything queued so far has left.
  void HangUp(int64_t not_before_ms);

  // Copies at most `max` bytes that are on the line by now_ms; returns how many.
  std::size_t Transmit(char* out, std::size_t max, int64_t now_ms);
  // When the next byte (or the hang-up) is due, rounded up to the millisecond; nullopt when
  // nothing is queued.
  std::optional<int64_t> NextOutputAt() const;

  // The same on a clock in nanoseconds (a real line). SetNowNs tells the line the time, so
  // that what is queued from now on leaves no earlier than now even when the caller names a
  // millisecond that has begun already.
  void SetNowNs(int64_t now_ns) { now_floor_ns_ = now_ns; }
  std::size_t TransmitNs(char* out, std::size_t max, int64_t now_ns);
  std::optional<int64_t> NextOutputAtNs() const;
  bool HungUp() const { return hung_up_; }
  bool Empty() const { return head_ == queue_.size(); }

 private:
  struct Slot {
    int64_t ready_ns;  // when the byte has left the phone
    char byte;
    bool hang_up;
  };
  void Push(char byte, bool hang_up, int64_t not_before_ms);

  LineTiming timing_;
  int64_t byte_ns_;
  std::vector<Slot> queue_;
  std::size_t head_ = 0;
  std::optional<int64_t> line_free_ns_;  // when the last queued byte has left the phone
  int chunk_fill_ = 0;
  bool hung_up_ = false;
  int64_t now_floor_ns_ = 0;
};

}  // namespace phonesim
