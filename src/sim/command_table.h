// The phone's commands by name. Each family of commands registers its handlers here:
//
//   void RegisterStatusCommands(CommandTable& table) {
//     table.Add("+CSQ", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
//       if (cmd.form == CommandForm::kTest) return reply.Line("+CSQ: (0-31,99),(99)");
//       if (cmd.form != CommandForm::kAction) return reply.Error();
//       reply.Line("+CSQ: " + std::to_string(state.data.status.rssi) + ",99");
//     });
//   }
//
// The interpreter looks the name up ("+CSQ", "^SBNR", "Z", "&F", "D"), refuses names it does
// not find and AT^S... commands while the maker's set is off, refuses commands marked
// `needs_sim` while the SIM waits for a code, and calls the handler with the parsed command.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/at_command.h"
#include "sim/phone_state.h"
#include "sim/reply_writer.h"

namespace phonesim {

using CommandHandler =
    std::function<void(const AtCommand& command, PhoneState& state, ReplyWriter& reply)>;

// Called before every command the phone runs (a family that reacts to "the next command").
using CommandObserver = std::function<void(const AtCommand& command, PhoneState& state)>;

struct CommandOptions {
  // Refused with SIM PIN required (and the like) while the SIM is locked; test forms
  // ("=?") are always answered.
  bool needs_sim = false;
  // Refusals come as +CMS ERROR (the message commands) instead of +CME ERROR.
  bool message_errors = false;
};

struct CommandSpec {
  CommandHandler handler;
  CommandOptions options;
};

class CommandTable {
 public:
  // Adds a command; `name` in upper case as the parser gives it. A name added twice is a
  // mistake of the families (checked in debug builds); the first one stays.
  void Add(std::string name, CommandHandler handler, CommandOptions options = {});
  void Observe(CommandObserver observer);

  const CommandSpec* Find(std::string_view name) const;
  const std::vector<CommandObserver>& observers() const { return observers_; }

 private:
  std::map<std::string, CommandSpec, std::less<>> commands_;
  std::vector<CommandObserver> observers_;
};

}  // namespace phonesim
