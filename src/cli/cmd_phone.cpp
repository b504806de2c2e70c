// tavolictl phone clock|dial NUMBER|hangup|off|language [CODE]|locks|forwarding: the small
// phone commands of the main window, and the state the locks and forwarding dialogs show.
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "services/call_forwarding.h"
#include "services/dialling.h"
#include "services/facility_locks.h"
#include "services/phone_settings.h"
#include "texts/message_text.h"
#include "texts/name_tables.h"

namespace tavoli::cli {
namespace {

constexpr int kCommandFailed = 4;  // "Chyba pri vykonávaní príkazu"

// Runs `work` on a connected session; its result is the exit status, and a phone lost on
// the way fails the command whatever it said.
template <class Work>
int WithPhone(const GlobalOptions& options, Work work) {
  CliSession session(options);
  if (!session.Connect()) return kExitFailed;
  const int status = work(session, session.context());
  session.ui().EndProgress();
  if (status == kExitOk && session.context().link.DeviceLost()) return kExitFailed;
  return status;
}

int Status(bool ok) { return ok ? kExitOk : kExitFailed; }

int RunClock(const GlobalOptions& options) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    const ClockTime now = LocalClockTime();
    if (!SetClock(context.link, now)) return kExitFailed;
    JsonObject out = JsonObject::object();
    out["clock"] = ClockText(now);
    PrintJson(out, options.raw_cp1250);
    return kExitOk;
  });
}

int RunDial(const GlobalOptions& options, const std::string& number) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    const std::string cp_number = options.raw_cp1250 ? number : Utf8ToCp1250(number);
    return Status(DialNumber(context.connection, cp_number));
  });
}

int RunHangUp(const GlobalOptions& options) {
  return WithPhone(options,
                   [&](CliSession&, AppContext& context) { return Status(HangUp(context.link)); });
}

int RunOff(const GlobalOptions& options) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    PhoneLink& link = context.link;
    if (!link.ExtendedCommands()) {
      // Only the maker's command switches the phone off.
      link.ui().ShowError(MessageText(kCommandFailed));
      return kExitFailed;
    }
    SwitchOff(link);
    const bool ok = link.LastOk();
    context.connection.Disconnect();  // the phone says nothing more
    return Status(ok);
  });
}

int RunLanguage(const GlobalOptions& options, std::optional<int> code) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    PhoneLink& link = context.link;
    if (code) return Status(SetLanguage(link, *code));
    if (!link.ExtendedCommands()) {
      link.ui().ShowError(MessageText(kCommandFailed));
      return kExitFailed;
    }
    const int current = ReadLanguage(link);
    if (!link.LastOk()) return kExitFailed;
    JsonObject out = JsonObject::object();
    out["code"] = current;
    out["name"] = JsonText(LanguageName(current));
    PrintJson(out, options.raw_cp1250);
    return kExitOk;
  });
}

int RunLocks(const GlobalOptions& options, ClassSelector selector) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    for (int facility = 0; facility < kDialogFacilities; ++facility) {
      const bool locked = QueryLock(context.link, facility, selector);
      JsonObject line = JsonObject::object();
      line["facility"] = std::string(FacilityCode(facility));
      line["locked"] = locked;
      PrintJson(line, options.raw_cp1250);
    }
    return kExitOk;
  });
}

int RunForwarding(const GlobalOptions& options, ClassSelector selector) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    for (int reason = 0; reason < kForwardReasons; ++reason) {
      const ForwardingState state = QueryForwarding(context.link, reason, selector);
      JsonObject line = JsonObject::object();
      line["reason"] = reason;
      line["active"] = state.active;
      line["number"] = JsonText(state.number);
      line["time"] = state.time;
      PrintJson(line, options.raw_cp1250);
    }
    return kExitOk;
  });
}

// --class voice|data|fax, voice when not given.
void AddClassOption(CLI::App* command, std::shared_ptr<ClassSelector> selector) {
  command
      ->add_option_function<std::string>(
          "--class",
          [selector](const std::string& name) {
            *selector = name == "data"  ? ClassSelector::kData
                        : name == "fax" ? ClassSelector::kFax
                                        : ClassSelector::kVoice;
          },
          "class of communication: voice (the default), data or fax")
      ->check(CLI::IsMember({"voice", "data", "fax"}));
}

}  // namespace

void RegisterPhoneCommands(CLI::App& app, Frame& frame) {
  auto* phone = app.add_subcommand("phone", "the small phone commands");
  phone->require_subcommand(1);
  const auto simple = [&](const char* name, const char* help, int (*run)(const GlobalOptions&)) {
    phone->add_subcommand(name, help)->callback([&frame, run] {
      frame.action = [&frame, run] { return run(frame.options); };
    });
  };
  simple("clock", "set the phone's clock to the computer's time", RunClock);
  simple("hangup", "end the call", RunHangUp);
  simple("off", "switch the phone off", RunOff);

  auto* dial = phone->add_subcommand("dial", "dial a number (a voice call)");
  auto number = std::make_shared<std::string>();
  dial->add_option("NUMBER", *number, "digits, blanks and + * # , p w")->required();
  dial->callback([&frame, number] {
    frame.action = [&frame, number] { return RunDial(frame.options, *number); };
  });

  auto* language = phone->add_subcommand("language", "show the menu language, or set it");
  auto code = std::make_shared<std::optional<int>>();
  language->add_option("CODE", *code, "language code to set (107 Slovenčina)")
      ->check(CLI::Range(0, 255));
  language->callback([&frame, code] {
    frame.action = [&frame, code] { return RunLanguage(frame.options, *code); };
  });

  auto* locks = phone->add_subcommand("locks", "the facility locks and barrings (JSON lines)");
  auto lock_class = std::make_shared<ClassSelector>(ClassSelector::kVoice);
  AddClassOption(locks, lock_class);
  locks->callback([&frame, lock_class] {
    frame.action = [&frame, lock_class] { return RunLocks(frame.options, *lock_class); };
  });

  auto* forwarding = phone->add_subcommand("forwarding", "the call forwarding (JSON lines)");
  auto forward_class = std::make_shared<ClassSelector>(ClassSelector::kVoice);
  AddClassOption(forwarding, forward_class);
  forwarding->callback([&frame, forward_class] {
    frame.action = [&frame, forward_class] { return RunForwarding(frame.options, *forward_class); };
  });
}

}  // namespace tavoli::cli
