// tavolictl backup FILE | backup --verify FILE | restore FILE [--only KINDS] [--dry-run]
// [--yes]: the whole phone in one archive, and back into a phone with the changes listed
// first.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_session.h"
#include "cli/commands.h"
#include "session/backup.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

using Json = nlohmann::ordered_json;

void PrintJson(const Json& json) { std::cout << json.dump() << "\n" << std::flush; }

void Error(std::string_view cp1250) { std::fprintf(stderr, "%s\n", Cp1250ToUtf8(cp1250).c_str()); }

int Backup(const GlobalOptions& options, const std::string& file) {
  CliSession session(options);
  if (!session.Connect()) return kExitFailed;
  std::vector<BackupMember> members;
  const bool read = ReadPhoneBackup(session.context(), members);
  session.ui().EndProgress();
  if (!read) {
    Error("Záloha nebola dokončená; súbor sa nezapísal"_cp);
    return kExitFailed;
  }
  std::string error;
  if (!WriteBackupFile(file, members, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitFailed;
  }
  PrintJson({{"file", file}, {"members", members.size() - 1}});
  return kExitOk;
}

// Reads and checks an archive; false (the reason on stderr) when it is no sound backup.
bool ReadChecked(const std::string& file, std::vector<BackupMember>& members) {
  std::string error;
  if (!ReadBackupFile(file, members, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (const std::string problem = VerifyBackup(members); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), Cp1250ToUtf8(problem).c_str());
    return false;
  }
  return true;
}

int Verify(const std::string& file) {
  std::vector<BackupMember> members;
  if (!ReadChecked(file, members)) return kExitFailed;
  PrintJson({{"file", file}, {"verified", true}, {"members", members.size() - 1}});
  return kExitOk;
}

// Asks on the terminal; anything but "a" (áno) or "y" keeps the phone as it is.
bool Confirmed() {
  if (!::isatty(STDIN_FILENO)) {
    Error("Bez --yes sa do telefónu nič nezapíše (vstup nie je terminál)"_cp);
    return false;
  }
  std::fprintf(stderr, "%s", Cp1250ToUtf8("Zapísať tieto zmeny do telefónu? [a/N] "_cp).c_str());
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return answer == "a" || answer == "A" || answer == "y" || answer == "Y";
}

struct RestoreArgs {
  std::string file;
  std::string only;
  bool dry_run = false;
  bool yes = false;
};

int Restore(const GlobalOptions& options, const RestoreArgs& args) {
  const unsigned kinds = args.only.empty() ? kAllBackupKinds : BackupKindsFromList(args.only);
  if (kinds == 0) {
    std::fprintf(stderr, "--only: %s (phonebooks,sms,organiser,cards,logos,melodies,networks)\n",
                 args.only.c_str());
    return kExitUsage;
  }
  // A damaged or foreign archive is refused before the phone is touched.
  std::vector<BackupMember> members;
  if (!ReadChecked(args.file, members)) return kExitFailed;
  CliSession session(options);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  const RestorePlan plan = PlanRestore(context, members, kinds);
  session.ui().EndProgress();
  for (const RestoreCount& count : plan.counts) {
    Json line = {{"kind", count.kind},
                 {"storage", count.storage},
                 {"added", count.added},
                 {"replaced", count.replaced},
                 {"left", count.left}};
    // Kept in the archive to be looked at; a restore leaves the phone's own as it is.
    if (!count.restored) line["restored"] = false;
    PrintJson(line);
  }
  for (const std::string& refused : plan.refused) Error(refused);
  if (!plan.read_ok) {
    Error("Telefón sa nedal prečítať celý; nič sa nezapísalo"_cp);
    return kExitFailed;
  }
  if (args.dry_run) return kExitOk;
  if (RestoreWrites(plan) && !args.yes && !Confirmed()) return kExitFailed;
  const bool written = ApplyRestore(context, plan);
  session.ui().EndProgress();
  return written && plan.refused.empty() ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterBackupCommands(CLI::App& app, Frame& frame) {
  auto* backup = app.add_subcommand(
      "backup", "prečíta celý telefón do jedného archívu (--verify: skontroluje archív)");
  auto file = std::make_shared<std::string>();
  auto verify = std::make_shared<bool>(false);
  backup->add_option("FILE", *file, "archív (tar)")->required();
  backup->add_flag("--verify", *verify, "skontroluje archív podľa jeho zoznamu; bez telefónu");
  backup->callback([&frame, file, verify] {
    frame.action = [&frame, file, verify] {
      return *verify ? Verify(*file) : Backup(frame.options, *file);
    };
  });

  auto* restore =
      app.add_subcommand("restore", "zapíše archív späť do telefónu, najprv vypíše zmeny");
  auto args = std::make_shared<RestoreArgs>();
  restore->add_option("FILE", args->file, "archív z príkazu tavolictl backup")->required();
  restore->add_option("--only", args->only,
                      "druhy: phonebooks,sms,organiser,cards,logos,melodies,networks "
                      "(predvolene všetky)");
  restore->add_flag("--dry-run", args->dry_run, "vypíše zmeny, nič nezapíše");
  restore->add_flag("--yes", args->yes, "zapíše bez opýtania");
  restore->callback(
      [&frame, args] { frame.action = [&frame, args] { return Restore(frame.options, *args); }; });
}

}  // namespace tavoli::cli
