// The phone's command line: assembles what the program types into command lines (echoing
// it while echo is on), runs each line's commands through the command table, collects the
// data after a "> " prompt, and applies the scenario's faults (silence, injected errors,
// unsolicited codes and garbage, the hang-up) on the way to the output line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/at_command.h"
#include "sim/command_table.h"
#include "sim/output_line.h"
#include "sim/phone_state.h"
#include "sim/reply_writer.h"
#include "sim/scenario.h"

namespace phonesim {

class AtInterpreter {
 public:
  // Keeps references to everything but `faults`, which it copies.
  AtInterpreter(PhoneState& state, const CommandTable& commands, const Faults& faults,
                OutputLine& output);

  // Bytes from the program, arriving at now_ms.
  void Receive(std::string_view bytes, int64_t now_ms);
  // Lets the phone's clock run to now_ms: timed events that are due happen. The first time
  // the phone is driven (this or Receive) is its power-on, from which at_ms counts.
  void AdvanceTo(int64_t now_ms);
  // When the next timed event puts bytes on the line; nullopt when none will.
  std::optional<int64_t> NextEventAt() const;

 private:
  struct Event {
    Trigger when;
    int64_t next;  // command number or time (ms after power-on) of the next firing; -1 done
    Insert insert;
    std::optional<CellMove> move;
  };

  void CommandByte(char c, int64_t now);
  void PromptByte(char c, int64_t now);
  void ExecuteLine(int64_t now);
  void RunCommands(std::string_view line, ReplyWriter& reply, bool& hang_up);
  void Dispatch(const AtCommand& command, ReplyWriter& reply);
  void SendReply(const ReplyWriter& reply, int64_t now, std::optional<std::size_t> cut);
  std::optional<std::size_t> HangUpCut(bool prompt);
  void Echo(char c, int64_t now);
  // Every byte the phone says goes out here: it counts the bytes, and at each line end
  // fires the codes due at that byte offset.
  void Say(std::string_view bytes, int64_t at);
  void FireByteEvents(int64_t at);
  void FlushHeld(int64_t at);
  bool Muted(int64_t line_number) const;
  bool Silent() const;
  bool Receiving() const;
  void DeliverArrivals(int64_t now_ms);
  void FireCommandEvents(std::vector<Event>& events, int64_t line_number, int64_t now);
  void Fire(const Event& event, int64_t at);
  const ErrorFault* FaultForLine(int64_t line_number) const;
  const ErrorFault* FaultForCommand(const AtCommand& command);
  static void ApplyFault(const ErrorFault& fault, ReplyWriter& reply);

  PhoneState& state_;
  const CommandTable& commands_;
  Faults faults_;
  OutputLine& output_;

  std::string line_;  // the command line being typed
  bool line_too_long_ = false;
  int64_t lines_seen_ = 0;

  PromptHandler prompt_;  // set while the phone collects data after "> "
  std::string prompt_data_;
  bool prompt_too_long_ = false;

  std::string reply_;  // reused for every reply
  std::vector<AtCommand> parsed_;
  std::vector<int> fault_uses_;
  int hangup_seen_ = 0;
  bool hangup_done_ = false;
  int64_t answer_cut_ = -1;  // >= 0: the answer to the prompt's data dies after so many bytes

  std::optional<int64_t> power_on_ms_;
  std::vector<Event> after_events_;
  std::vector<Event> before_events_;
  std::vector<Event> timed_events_;
  std::vector<Event> byte_events_;
  int64_t bytes_said_ = 0;
  std::string held_;  // the second piece of a split code: it leaves at the next input
};

}  // namespace phonesim
