// tavolictl phone clock [now|TIME]|dial NUMBER|hangup|off|language [CODE]|locks|forwarding|
// monitor: the small phone commands of the main window, the state the locks and forwarding
// dialogs show, and the phone's signal, battery and cell once per interval.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "cli/cli_usage.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "services/call_forwarding.h"
#include "services/dialling.h"
#include "services/facility_locks.h"
#include "services/identity.h"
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

// Whether `text` is a time as AT+CCLK takes it: "yy/MM/dd,hh:mm:ss".
bool IsClockText(std::string_view text) {
  static constexpr std::string_view kShape = "99/99/99,99:99:99";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == '9' ? !digit : text[i] != kShape[i]) return false;
  }
  return true;
}

// No time: prints the phone's clock (AT+CCLK?). "now": sets it to the computer's time, as
// the main window's command does; a time "yy/MM/dd,hh:mm:ss": sets that one.
int RunClock(const GlobalOptions& options, const std::string& time) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    PhoneLink& link = context.link;
    std::string shown;
    if (time.empty()) {
      const Reply clock = link.Query("AT+CCLK?");
      if (!clock.ok()) return kExitFailed;
      const std::string_view reply = clock.line;
      const std::size_t open = reply.find('"');
      const std::size_t close = reply.find('"', open + 1);
      if (open == std::string_view::npos || close == std::string_view::npos) return kExitFailed;
      shown = std::string(reply.substr(open + 1, close - open - 1));
    } else if (time == "now") {
      const ClockTime now = LocalClockTime();
      if (!SetClock(link, now)) return kExitFailed;
      shown = ClockText(now);
    } else {
      if (!link.Query("AT+CCLK=\"" + time + "\"").ok()) return kExitFailed;
      shown = time;
    }
    JsonObject out = JsonObject::object();
    out["clock"] = JsonText(shown);
    PrintJson(out, options.raw_cp1250);
    return kExitOk;
  });
}

// Signal, battery and the cell as JSON lines, one per `interval_s`, until Ctrl-C (or
// `count` lines, when given).
int RunMonitor(const GlobalOptions& options, int interval_s, int count) {
  return WithPhone(options, [&](CliSession& session, AppContext& context) {
    PhoneLink& link = context.link;
    for (int n = 0; count == 0 || n < count; ++n) {
      if (n > 0) {
        // Waits in short steps, so Ctrl-C ends the wait at once.
        const int64_t until = context.clock.NowMs() + int64_t{interval_s} * 1000;
        while (context.clock.NowMs() < until && !session.ui().EscPressed()) {
          session.ui().Yield(-1, 100);
        }
        if (session.ui().EscPressed()) break;
      }
      const std::string signal = SignalText(link).value;
      const std::string battery = BatteryText(link);
      const std::string registration_line = ReadRegistrationLine(link).value;
      const RegistrationParts cell = RegistrationTexts(registration_line);
      if (link.DeviceLost()) return kExitFailed;
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
      JsonObject line = JsonObject::object();
      line["time"] = std::string(stamp);
      line["signal"] = LeadingNumber(signal);
      line["signal_text"] = JsonText(signal);
      line["battery"] = LeadingNumber(battery);
      line["battery_text"] = JsonText(battery);
      line["registration"] = JsonText(cell.state);
      line["registration_key"] = RegistrationKey(LineNumber(registration_line, 1));
      line["location"] = JsonText(cell.location);
      PrintJson(line, options.raw_cp1250);
      std::fflush(stdout);
    }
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
    const bool ok = SwitchOff(link);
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
    const Answer<int32_t> current = ReadLanguage(link);
    if (!current.ok()) return kExitFailed;
    JsonObject out = JsonObject::object();
    out["code"] = current.value;
    out["name"] = JsonText(LanguageName(current.value));
    PrintJson(out, options.raw_cp1250);
    return kExitOk;
  });
}

int RunLocks(const GlobalOptions& options, ClassSelector selector) {
  return WithPhone(options, [&](CliSession&, AppContext& context) {
    for (int facility = 0; facility < kDialogFacilities; ++facility) {
      const bool locked = QueryLock(context.link, facility, selector).value;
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
      const ForwardingState state = QueryForwarding(context.link, reason, selector).value;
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
          "trieda spojenia: voice (predvolene), data alebo fax")
      ->check(CLI::IsMember({"voice", "data", "fax"}));
}

}  // namespace

void RegisterPhoneCommands(CLI::App& app, Frame& frame) {
  auto* phone = app.add_subcommand("phone", "drobné príkazy telefónu");
  phone->require_subcommand(1);
  const auto simple = [&](const char* name, const char* help, int (*run)(const GlobalOptions&)) {
    phone->add_subcommand(name, help)->callback([&frame, run] {
      frame.action = [&frame, run] { return run(frame.options); };
    });
  };
  auto* clock =
      phone->add_subcommand("clock", "ukáže hodiny telefónu; \"now\" ich nastaví na čas počítača");
  auto time = std::make_shared<std::string>();
  clock->add_option("TIME", *time, "now alebo čas na nastavenie v tvare yy/MM/dd,hh:mm:ss")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            return value == "now" || IsClockText(value)
                       ? ""
                       : "TIME " + value + ": now alebo čas v tvare yy/MM/dd,hh:mm:ss";
          },
          "TIME"));
  clock->callback(
      [&frame, time] { frame.action = [&frame, time] { return RunClock(frame.options, *time); }; });

  auto* monitor = phone->add_subcommand(
      "monitor", "vypisuje signál, batériu a bunku ako riadky JSON raz za interval až do Ctrl+C");
  auto interval = std::make_shared<int>(5);
  auto count = std::make_shared<int>(0);
  NumberFromTo(
      monitor->add_option("--interval", *interval, "sekundy medzi dvoma riadkami (predvolene 5)"),
      1, 3600);
  NumberFromTo(monitor->add_option("--count", *count, "skončí po toľkých riadkoch"), 1, 100000);
  monitor->callback([&frame, interval, count] {
    frame.action = [&frame, interval, count] {
      return RunMonitor(frame.options, *interval, *count);
    };
  });
  simple("hangup", "ukončí hovor", RunHangUp);
  simple("off", "vypne telefón", RunOff);

  auto* dial = phone->add_subcommand("dial", "vytočí číslo (hlasový hovor)");
  auto number = std::make_shared<std::string>();
  dial->add_option("NUMBER", *number, "číslice, medzery a + * # , p w")->required();
  dial->callback([&frame, number] {
    frame.action = [&frame, number] { return RunDial(frame.options, *number); };
  });

  auto* language = phone->add_subcommand("language", "ukáže jazyk menu alebo ho nastaví");
  auto code = std::make_shared<std::optional<int>>();
  NumberFromTo(language->add_option("CODE", *code, "kód jazyka na nastavenie (107 Slovenčina)"), 0,
               255);
  language->callback([&frame, code] {
    frame.action = [&frame, code] { return RunLanguage(frame.options, *code); };
  });

  auto* locks = phone->add_subcommand("locks", "zámky a blokovania (riadky JSON)");
  auto lock_class = std::make_shared<ClassSelector>(ClassSelector::kVoice);
  AddClassOption(locks, lock_class);
  locks->callback([&frame, lock_class] {
    frame.action = [&frame, lock_class] { return RunLocks(frame.options, *lock_class); };
  });

  auto* forwarding = phone->add_subcommand("forwarding", "presmerovanie hovorov (riadky JSON)");
  auto forward_class = std::make_shared<ClassSelector>(ClassSelector::kVoice);
  AddClassOption(forwarding, forward_class);
  forwarding->callback([&frame, forward_class] {
    frame.action = [&frame, forward_class] { return RunForwarding(frame.options, *forward_class); };
  });
}

}  // namespace tavoli::cli
