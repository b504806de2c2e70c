// The simulated phone as a byte stream: what the program writes goes in with Receive, what
// the phone says comes out with Transmit. Time is passed in (milliseconds on any monotonic
// clock), so the same phone runs on a pty in real time and in-process on a test's fake clock.
//
// This interface is the contract between the simulated phone and everything that drives it
// (the pty server, the in-process test port); it does not change without both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace phonesim {

struct Scenario;  // scenario.h: the phone's data and its fault injection
class PhoneState;

class Phone {
 public:
  explicit Phone(const Scenario& scenario);
  ~Phone();
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // Bytes from the program arrive on the phone's line at now_ms.
  void Receive(std::string_view bytes, int64_t now_ms);
  // Copies at most `max` bytes that the phone has put on the line by now_ms (after pacing,
  // chunk gaps and silences) into `out`; returns how many.
  std::size_t Transmit(char* out, std::size_t max, int64_t now_ms);
  // When the next byte will be ready, or nullopt when the phone has nothing queued (it
  // waits for the program). A value <= now means bytes are ready now.
  // The first Receive or Transmit is the phone's power-on, from which timed events count.
  std::optional<int64_t> NextOutputAt() const;
  // The same three on a clock in nanoseconds, for a real line (the pty server): a paced
  // byte comes out when its wire time is over, not at the next whole millisecond, and a
  // reply starts no earlier than the moment its command arrived.
  void ReceiveNs(std::string_view bytes, int64_t now_ns);
  std::size_t TransmitNs(char* out, std::size_t max, int64_t now_ns);
  std::optional<int64_t> NextOutputAtNs() const;
  // The phone hung up the line (fault injection): the device is gone, nothing more comes.
  bool HungUp() const;

  // What the phone holds now (its storages, the messages it sent), for a test that drives
  // it in process and looks at what the program left in it.
  PhoneState& state() { return *state_; }
  const PhoneState& state() const { return *state_; }

 private:
  struct Works;  // the command table, the interpreter and the output line
  std::unique_ptr<PhoneState> state_;
  std::unique_ptr<Works> works_;
};

}  // namespace phonesim
