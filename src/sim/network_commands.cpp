// The network the phone is on: registration with location area and cell, the operator.
#include "sim/command_families.h"
#include "sim/network_search.h"
#include "sim/registration.h"

namespace phonesim {
namespace {

constexpr int kMaxReportMode = 2;  // AT+CREG=2: reports with LAC and CI
constexpr int kSetFormatOnly = 3;  // AT+COPS=3,<format> changes how the operator is shown

void Creg(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  switch (cmd.form) {
    case CommandForm::kTest:
      return reply.Line("+CREG: (0-2)");
    case CommandForm::kRead:
      // The maker's phones give LAC and CI whatever the report mode.
      return reply.Line("+CREG: " + std::to_string(state.line.registration_reports) + "," +
                        RegistrationFields(CurrentRegistration(state)));
    case CommandForm::kSet: {
      if (cmd.Count() > 1) return reply.Error();
      const auto mode = cmd.Has(0) ? cmd.Number(0) : std::optional<int64_t>(0);
      if (!mode || *mode > kMaxReportMode) return reply.Error();
      state.line.registration_reports = static_cast<int>(*mode);
      return;
    }
    case CommandForm::kAction:
      return reply.Error();
  }
}

void Cops(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  const Network& net = state.data.network;
  switch (cmd.form) {
    case CommandForm::kRead: {
      std::string line = "+COPS: " + std::to_string(net.selection_mode);
      const int stat = CurrentRegistration(state).stat;
      if (stat == 1 || stat == 5) {
        const std::string& name = state.operator_format == 2   ? net.operator_code
                                  : state.operator_format == 1 ? net.operator_short
                                                               : net.operator_name;
        line += "," + std::to_string(state.operator_format) + ",\"" + name + "\"";
      }
      return reply.Line(line);
    }
    case CommandForm::kSet: {
      const auto mode = cmd.Number(0);
      const auto format = cmd.Number(1);
      if (mode != kSetFormatOnly || cmd.Count() != 2 || !format || *format > 2) {
        return reply.Error(kOperationNotSupported);
      }
      state.operator_format = static_cast<int>(*format);
      return;
    }
    case CommandForm::kTest:
      return AnswerNetworkSearch(state, reply);
    case CommandForm::kAction:
      return reply.Error();
  }
}

}  // namespace

void RegisterNetworkCommands(CommandTable& table) {
  table.Add("+CREG", Creg);
  table.Add("+COPS", Cops);
}

}  // namespace phonesim
