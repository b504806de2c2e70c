// tavolictl: the command-line front end over the core of Tavoli.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/cli_settings.h"
#include "cli/cli_usage.h"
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
  CLI::App app{"Tavoli: správa telefónu GSM triedy C35i cez sériovú linku", "tavolictl"};
  UseSlovakUsage(app);
  app.require_subcommand(1);
  Frame frame;
  auto& o = frame.options;
  app.add_option("--device", o.device, "sériové zariadenie telefónu (namiesto nastaveného portu)")
      ->type_name("ZARIADENIE");
  app.add_option("--speed", o.speed, "rýchlosť linky v bit/s")
      ->type_name("BIT/S")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            char* end = nullptr;
            const long speed = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || speed <= 0) return "rýchlosť je kladné celé číslo";
            return {};
          },
          ""));
  app.add_option("--data-dir", o.data_dir,
                 "jeden priečinok pre Tavoli.ini a lokálne súbory (namiesto priečinkov XDG)")
      ->type_name("CESTA");
  app.add_option("--profile", o.profile, "profil nastavení")
      ->type_name("MENO")
      ->check(CLI::Validator(CheckProfileName, ""));
  app.add_option("--reply-timeout", o.reply_timeout,
                 "najdlhšie mlčanie telefónu v stotinách sekundy")
      ->type_name("STOTINY")
      ->check(CLI::Range(1, 32767).description(""));
  app.add_flag("--cp1250", o.raw_cp1250, "texty ako bajty cp1250 namiesto UTF-8");
  app.add_option("--trace", o.trace, "zapíše každý bajt linky do súboru CESTA (kódy zamaskované)")
      ->type_name("CESTA");

  for (RegisterFn reg : kCommandFamilies) reg(app, frame);
  FinishSlovakUsage(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tavolictl: %s\nPomoc: tavolictl --help\n",
                 UsageErrorText(app, e).c_str());
    return kExitUsage;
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
