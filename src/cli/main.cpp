// tavolictl: the command-line front end over the core of Tavoli.
#include <cstdio>

#include <optional>

#include "cli/cli_settings.h"
#include "cli/commands.h"
#include "cli/frame.h"
#include "data/folder_lock.h"
#include "session/profiles.h"
#include "texts/cp1250.h"

namespace {

// A profile's name is the name of its section in Tavoli.ini, so it must read back as itself:
// a ";" would start a comment inside the header and a "]" end it early, and the reader trims
// blanks off a section's name.
std::string CheckProfileName(std::string& name) {
  const std::string cp1250 = tavoli::Utf8ToCp1250(name);
  if (tavoli::IsReservedProfileName(cp1250)) {
    return tavoli::Cp1250ToUtf8(tavoli::kReservedProfileNameText);
  }
  const bool trimmed =
      !cp1250.empty() && cp1250.front() != ' ' && cp1250.front() != '\t' && cp1250.back() != ' ';
  if (trimmed && cp1250.size() <= tavoli::kProfileNameLength &&
      tavoli::IsValidProfileName(cp1250)) {
    return {};
  }
  return "meno profilu má 1 až 32 znakov, bez medzery na začiatku a na konci, bez \" ' ; = [ ] "
         "a bez riadiacich znakov";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavoli::cli;
  CLI::App app{"Tavoli: manage a GSM phone of the C35i class over a serial line", "tavolictl"};
  app.require_subcommand(1);
  Frame frame;
  auto& o = frame.options;
  app.add_option("--device", o.device, "serial device of the phone (overrides the port setting)");
  app.add_option("--speed", o.speed, "line speed in bit/s")->check(CLI::PositiveNumber);
  app.add_option("--data-dir", o.data_dir, "folder of Tavoli.ini and the local files");
  app.add_option("--profile", o.profile, "settings profile to use")
      ->check(CLI::Validator(CheckProfileName, "NAME"));
  app.add_option("--reply-timeout", o.reply_timeout,
                 "longest silence of the phone, in hundredths of a second")
      ->check(CLI::Range(1, 32767));
  app.add_flag("--cp1250", o.raw_cp1250, "write texts as cp1250 bytes instead of UTF-8");
  app.add_option("--trace", o.trace, "write every byte of the line to FILE (codes masked)");

  for (RegisterFn reg : kCommandFamilies) reg(app, frame);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? kExitOk : kExitUsage;
  }
  if (!frame.action) return kExitUsage;
  // The commands that neither read nor write the data folder run beside a window; the others
  // hold the folder for their run, as the window does.
  const std::string command = app.get_subcommands().front()->get_name();
  std::optional<tavoli::FolderLock> lock;
  if (command != "sim" && command != "pdu") {
    const std::string folder = LoadCliSettings(o).data_dir;
    lock.emplace(tavoli::FolderLock::Take(folder));
    if (lock->state() == tavoli::FolderLock::State::kTaken) {
      std::fprintf(stderr, "tavolictl: %s\n",
                   tavoli::Cp1250ToUtf8(tavoli::FolderInUseText(folder)).c_str());
      return kExitFailed;
    }
  }
  return frame.action();
}
