// The commands that set up the command line itself: echo, result codes, error reports.
#include <optional>

#include "sim/command_families.h"

namespace phonesim {
namespace {

// The value of a basic command such as E1 or V (no digits: 0); nullopt when above `max`.
std::optional<int> BasicValue(const AtCommand& cmd, int max) {
  if (cmd.form == CommandForm::kAction) return 0;
  if (cmd.form != CommandForm::kSet || cmd.Count() != 1) return std::nullopt;
  const auto n = cmd.Number(0);
  if (!n || *n > max) return std::nullopt;
  return static_cast<int>(*n);
}

void Switch(CommandTable& table, const char* name, bool LineSettings::*flag) {
  table.Add(name, [flag](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    const auto value = BasicValue(cmd, 1);
    if (!value) return reply.Error();
    state.line.*flag = *value == 1;
  });
}

void Reset(CommandTable& table, const char* name) {
  table.Add(name, [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (BasicValue(cmd, 0) != 0) return reply.Error();
    state.line = LineSettings{};  // the stored profile is the power-on one
  });
}

}  // namespace

void RegisterBasicCommands(CommandTable& table) {
  Reset(table, "Z");
  Reset(table, "&F");
  Switch(table, "E", &LineSettings::echo);
  Switch(table, "V", &LineSettings::verbose);
  Switch(table, "Q", &LineSettings::quiet);

  table.Add("I", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    if (BasicValue(cmd, 0) != 0) return reply.Error();
    const Identity& id = state.data.identity;
    reply.Line(id.maker);
    reply.Line(id.model);
    reply.Line("REVISION " + id.firmware);
  });

  table.Add("+CMEE", [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
    constexpr int kMaxMode = 2;  // 0 ERROR only, 1 numbers, 2 texts
    switch (cmd.form) {
      case CommandForm::kTest:
        return reply.Line("+CMEE: (0-2)");
      case CommandForm::kRead:
        return reply.Line("+CMEE: " + std::to_string(state.line.error_mode));
      case CommandForm::kSet: {
        if (cmd.Count() > 1) return reply.Error();
        const auto mode = cmd.Has(0) ? cmd.Number(0) : std::optional<int64_t>(0);
        if (!mode || *mode > kMaxMode) return reply.Error();
        state.line.error_mode = static_cast<int>(*mode);
        return;
      }
      case CommandForm::kAction:
        return reply.Error();
    }
  });
}

}  // namespace phonesim
