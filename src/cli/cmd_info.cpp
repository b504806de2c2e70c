// tavolictl info: the phone's identity and status as one JSON object.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "services/identity.h"

namespace tavoli::cli {
namespace {

int RunInfo(const GlobalOptions& options) {
  CliSession session(options);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  PhoneInfo info;
  ReadPhoneInfo(context.connection, info);
  if (!info.info_read) return kExitFailed;
  const RegistrationParts registration = RegistrationTexts(info.registration_line);
  const OperatorParts op = OperatorTexts(info.operator_line);
  JsonObject out = JsonObject::object();
  out["maker"] = JsonText(info.maker);
  out["model"] = JsonText(info.model);
  out["firmware"] = JsonText(info.firmware);
  out["imei"] = JsonText(info.imei);
  // Numbers for scripts, the texts as the window shows them beside.
  out["battery"] = LeadingNumber(info.battery);
  out["battery_text"] = JsonText(info.battery);
  out["signal"] = LeadingNumber(info.signal);
  out["signal_text"] = JsonText(info.signal);
  out["registration_line"] = JsonText(info.registration_line);
  out["location"] = JsonText(registration.location);
  out["registration"] = JsonText(registration.state);
  out["registration_key"] = RegistrationKey(LineNumber(info.registration_line, 1));
  out["operator_line"] = JsonText(info.operator_line);
  out["operator"] = JsonText(op.name);
  out["selection_mode"] = JsonText(op.mode);
  out["selection_mode_key"] = SelectionModeKey(LineNumber(info.operator_line, 0));
  out["imsi"] = JsonText(info.imsi);
  out["sim_number"] = JsonText(info.sim_number);
  session.ui().EndProgress();
  PrintJson(out, options.raw_cp1250, 2);
  // The values are what the phone answered, failures included; a lost phone is a failure.
  return context.connection.Connected() ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterInfoCommands(CLI::App& app, Frame& frame) {
  app.add_subcommand("info", "prečíta identitu a stav telefónu (JSON)")->callback([&frame] {
    frame.action = [&frame] { return RunInfo(frame.options); };
  });
}

}  // namespace tavoli::cli
