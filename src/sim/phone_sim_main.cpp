#include "sim/phone_sim_main.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iostream>

#include "sim/pty_server.h"

namespace phonesim {

const char kPhoneSimUsage[] =
    "usage: tavoli-phonesim [options]\n"
    "Serves a simulated phone on a new pseudo-terminal; prints its path as the first line,\n"
    "then runs until standard input ends or SIGTERM/SIGINT.\n"
    "\n"
    "  --scenario NAME|FILE  a built-in scenario (--list-scenarios) or a JSON file\n"
    "  --list-scenarios      the built-in scenarios\n"
    "  --dump-scenario       print the scenario (with the options below) as JSON and exit\n"
    "  --ignore-stdin        run until a signal only\n"
    "  --control PATH        a FIFO (made if missing) taking one line a command while the\n"
    "                        phone runs: deliver FROM TEXT, deliver-long FROM TEXT (in\n"
    "                        parts), deliver-part FROM REF TOTAL SEQ TEXT,\n"
    "                        report REF STATUS [TO] (a status report; STATUS 0 delivered)\n"
    "faults:\n"
    "  --baud N              pace the output at N baud (10 bits per byte)\n"
    "  --pace-input          with --baud: the program's bytes reach the phone at N baud too\n"
    "  --chunks K:G          replies in chunks of K bytes, G ms apart\n"
    "  --echo MODE           while ATE1: byte (each byte as it comes, the default), line\n"
    "                        (the whole line at its CR, with any ESC or noise before AT),\n"
    "                        cr (only the CR) or off (never)\n"
    "  --silent-after N      answer nothing after the N-th command line (0: never answer)\n"
    "  --ignore-lines N      leave the first N command lines unanswered\n"
    "  --no-extended         the maker's AT^S commands answer ERROR\n"
    "  --error CMD[=REPLY]   CMD (e.g. +CSQ) answers REPLY: text as it stands (default\n"
    "                        ERROR), cme:N or cms:N in the form AT+CMEE asks for;\n"
    "  --error #N[=REPLY]    the same for the N-th command line\n"
    "  --urc N=TEXT          the code TEXT (RING, +CREG: 1,\"0A1B\",\"3C4D\") after command N\n"
    "  --urc-before N=TEXT   the same between the echo and the reply of command N\n"
    "  --urc-at MS=TEXT      the same MS ms after the start\n"
    "  --urc-offset B=TEXT   the same at the first line end from the B-th byte sent on\n"
    "                        (from 0); N:J=, MS:J=, B:J= send only the first J bytes\n"
    "                        of the code at once, the rest when the program next writes\n"
    "  --garbage N=HEX       raw bytes after command N\n"
    "  --hangup CMD[:BYTES]  hang up after BYTES bytes (default half) of CMD's reply;\n"
    "  --hangup #N[:BYTES]   of the N-th command line's reply\n";

namespace {

template <class T>
bool ReadNumber(std::string_view text, T* out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size() && *out >= 0;
}

// "N=TEXT" -> N, TEXT; "N:J=TEXT" also sets *split to J (when split is given).
bool SplitNumbered(std::string_view value, int64_t* number, std::string* text,
                   int* split = nullptr) {
  const std::size_t eq = value.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view head = value.substr(0, eq);
  if (const std::size_t colon = head.find(':'); split != nullptr && colon != head.npos) {
    if (!ReadNumber(head.substr(colon + 1), split)) return false;
    head = head.substr(0, colon);
  }
  if (!ReadNumber(head, number)) return false;
  text->assign(value.substr(eq + 1));
  return !text->empty();
}

bool ReadHex(std::string_view hex, std::string* bytes) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    bytes->push_back(static_cast<char>(value));
  }
  return true;
}

bool ReadErrorFault(std::string_view value, ErrorFault* fault) {
  const std::size_t eq = value.find('=');
  const std::string_view who = value.substr(0, eq);
  if (who.empty()) return false;
  if (who.front() == '#') {
    if (!ReadNumber(who.substr(1), &fault->nth) || fault->nth < 1) return false;
  } else {
    fault->command.assign(who);
  }
  if (eq == std::string_view::npos) return true;
  const std::string_view reply = value.substr(eq + 1);
  if (reply.rfind("cme:", 0) == 0) return ReadNumber(reply.substr(4), &fault->cme);
  if (reply.rfind("cms:", 0) == 0) return ReadNumber(reply.substr(4), &fault->cms);
  fault->reply.assign(reply);
  return !reply.empty();
}

bool ReadHangUp(std::string_view value, HangUpFault* fault) {
  const std::size_t colon = value.rfind(':');
  std::string_view who = value;
  if (colon != std::string_view::npos && colon > 0) {
    if (!ReadNumber(value.substr(colon + 1), &fault->after_bytes)) return false;
    who = value.substr(0, colon);
  }
  if (who.empty()) return false;
  if (who.front() == '#') return ReadNumber(who.substr(1), &fault->nth) && fault->nth >= 1;
  fault->command.assign(who);
  return true;
}

}  // namespace

bool ParsePhoneSimArgs(const std::vector<std::string>& args, PhoneSimArgs* out,
                       std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> inline_value;
    if (const std::size_t eq = option.find('=');
        option.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = option.substr(eq + 1);
      option.resize(eq);
    }
    const auto value = [&](std::string* v) {
      if (inline_value) {
        *v = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    const auto flag = [&](bool* f) {
      *f = true;
      return !inline_value;
    };
    std::string v;
    bool ok = false;
    if (option == "--help" || option == "-h") {
      ok = flag(&out->help);
    } else if (option == "--list-scenarios") {
      ok = flag(&out->list_scenarios);
    } else if (option == "--dump-scenario") {
      ok = flag(&out->dump_scenario);
    } else if (option == "--ignore-stdin") {
      ok = flag(&out->ignore_stdin);
    } else if (option == "--pace-input") {
      ok = flag(&out->pace_input);
    } else if (option == "--no-extended") {
      ok = flag(&out->no_extended);
    } else if (option == "--scenario") {
      ok = value(&out->scenario) && !out->scenario.empty();
    } else if (option == "--control") {
      ok = value(&out->control) && !out->control.empty();
    } else if (option == "--baud") {
      int n = 0;
      ok = value(&v) && ReadNumber(v, &n);
      out->baud = n;
    } else if (option == "--chunks") {
      const std::size_t colon = value(&v) ? v.find(':') : std::string::npos;
      int k = 0, g = 0;
      ok = colon != std::string::npos && ReadNumber(std::string_view(v).substr(0, colon), &k) &&
           ReadNumber(std::string_view(v).substr(colon + 1), &g) && k > 0;
      out->chunk_bytes = k;
      out->chunk_gap_ms = g;
    } else if (option == "--silent-after" || option == "--ignore-lines") {
      int64_t n = 0;
      ok = value(&v) && ReadNumber(v, &n);
      (option == "--silent-after" ? out->silent_after : out->ignore_lines) = n;
    } else if (option == "--error") {
      ok = value(&v) && ReadErrorFault(v, &out->errors.emplace_back());
    } else if (option == "--echo") {
      ok = value(&v) && (out->echo = EchoModeNamed(v)).has_value();
    } else if (option == "--urc" || option == "--urc-before" || option == "--urc-at" ||
               option == "--urc-offset" || option == "--garbage") {
      Insert insert;
      int64_t when = 0;
      std::string text;
      ok = value(&v) &&
           SplitNumbered(v, &when, &text, option == "--garbage" ? nullptr : &insert.split);
      if (option == "--urc-before") {
        insert.when.before_reply = when;
      } else if (option == "--urc-at") {
        insert.when.at_ms = when;
      } else if (option == "--urc-offset") {
        insert.when.at_byte = when;
      } else {
        insert.when.after_command = when;
      }
      if (option == "--garbage") {
        ok = ok && ReadHex(text, &insert.bytes);
      } else {
        insert.text = text;
      }
      out->unsolicited.push_back(insert);
    } else if (option == "--hangup") {
      HangUpFault fault;
      ok = value(&v) && ReadHangUp(v, &fault);
      out->hangup = fault;
    } else {
      *error = "unknown option " + args[i];
      return false;
    }
    if (!ok) {
      *error = "bad or missing value for " + option;
      return false;
    }
  }
  return true;
}

void ApplyPhoneSimArgs(const PhoneSimArgs& args, Scenario* scenario) {
  Faults& f = scenario->faults;
  if (args.baud) f.baud = *args.baud;
  if (args.pace_input) f.pace_input = true;
  if (args.chunk_bytes) f.chunk_bytes = *args.chunk_bytes;
  if (args.chunk_gap_ms) f.chunk_gap_ms = *args.chunk_gap_ms;
  if (args.silent_after) f.silent_after = *args.silent_after;
  if (args.ignore_lines) f.ignore_lines = *args.ignore_lines;
  if (args.no_extended) f.maker_commands = false;
  if (args.echo) f.echo = *args.echo;
  f.errors.insert(f.errors.end(), args.errors.begin(), args.errors.end());
  f.unsolicited.insert(f.unsolicited.end(), args.unsolicited.begin(), args.unsolicited.end());
  if (args.hangup) f.hangup = *args.hangup;
}

int RunPhoneSimMain(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  PhoneSimArgs parsed;
  std::string error;
  if (!ParsePhoneSimArgs(args, &parsed, &error)) {
    std::cerr << "tavoli-phonesim: " << error << "\n" << kPhoneSimUsage;
    return 2;
  }
  if (parsed.help) {
    std::cout << kPhoneSimUsage;
    return 0;
  }
  if (parsed.list_scenarios) {
    for (const ScenarioInfo& s : ScenarioList()) {
      std::cout << s.name << std::string(14 - std::min<std::size_t>(13, s.name.size()), ' ')
                << s.description << "\n";
    }
    return 0;
  }
  std::optional<Scenario> scenario = LoadScenario(parsed.scenario, &error);
  if (!scenario) {
    std::cerr << "tavoli-phonesim: " << error << "\n";
    return 1;
  }
  ApplyPhoneSimArgs(parsed, &*scenario);
  if (std::string problem = ValidateScenario(*scenario); !problem.empty()) {
    std::cerr << "tavoli-phonesim: " << problem << "\n";
    return 2;
  }
  if (parsed.dump_scenario) {
    std::cout << ScenarioToJson(*scenario) << "\n";
    return 0;
  }

  // SIGTERM and SIGINT arrive on a descriptor the server watches: no handler, no global.
  sigset_t stop_signals, previous;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, &previous);
  const int signal_fd = ::signalfd(-1, &stop_signals, SFD_CLOEXEC | SFD_NONBLOCK);

  PtyServerOptions options;
  options.stdin_fd = parsed.ignore_stdin ? -1 : STDIN_FILENO;
  options.stop_fd = signal_fd;
  options.log = &std::cerr;
  options.control_path = parsed.control;
  const int status = ServePty(*scenario, std::cout, options);

  if (signal_fd >= 0) {
    // Take the stop signal off the queue, or it would kill us when the mask comes back.
    signalfd_siginfo info;
    while (::read(signal_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    ::close(signal_fd);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return status;
}

}  // namespace phonesim
