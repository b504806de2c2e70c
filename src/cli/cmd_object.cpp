// tavolictl object read|write|erase bmp|mid|vcs|vcf INDEX [FILE]: the phone's binary objects.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_files.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "data/atomic_file.h"
#include "services/binary_objects.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

// What the program's windows and readers hold of one object: organiser entries are short.
constexpr std::size_t kCalendarCapacity = 15000;
constexpr std::size_t kObjectCapacity = 20000;

enum class Verb { kRead, kWrite, kErase };

struct ObjectArgs {
  std::string kind;
  int index = 0;
  std::string file;
};

// "Na pozícii mid 7 nie je žiadny objekt" (cp1250).
std::string EmptySlotText(const std::string& kind, int index) {
  return std::string("Na pozícii "_cp) + kind + " " + std::to_string(index) +
         std::string(" nie je žiadny objekt"_cp);
}

// The phone must have the maker's commands and the kind; says why not when it lacks them.
bool KindThere(CliSession& session, BinaryObjectType type) {
  AppContext& context = session.context();
  if (!context.link.ExtendedCommands()) {
    session.ui().ShowError("Telefón nepodporuje rozšírené príkazy výrobcu (AT^S...)"_cp);
    return false;
  }
  if (!context.object_caps.Has(type)) ProbeBinaryObjects(context.link, context.object_caps);
  if (!context.object_caps.Has(type)) {
    session.ui().ShowError("Telefón neuchováva objekty tohto druhu"_cp);
    return false;
  }
  return true;
}

int Run(const GlobalOptions& options, Verb verb, const ObjectArgs& args) {
  const std::optional<BinaryObjectType> type = BinaryObjectTypeFromName(args.kind);
  if (!type) {
    std::fprintf(stderr, "%s: %s (bmp mid vcs vcf)\n",
                 Cp1250ToUtf8("Neznámy druh objektu"_cp).c_str(), args.kind.c_str());
    return kExitUsage;
  }
  if (verb == Verb::kWrite && args.file.empty()) {
    std::fprintf(stderr, "%s\n",
                 Cp1250ToUtf8("Zápis objektu potrebuje súbor, ktorý sa má odoslať"_cp).c_str());
    return kExitUsage;
  }
  CliSession session(options);
  AppContext& context = session.context();
  std::string bytes, error;
  if (verb == Verb::kWrite) {
    // No object the window sends is larger than what it reads back of the kind.
    const std::size_t most = *type == BinaryObjectType::kVcs ? kCalendarCapacity : kObjectCapacity;
    if (!ReadWholeFile(args.file, bytes, error, most)) {
      session.ui().ShowError(error + std::string(" (najviac "_cp) + std::to_string(most) +
                             " bajtov)");
      return kExitFailed;
    }
    // An empty write is the phone's erase: an empty file must not empty the slot.
    if (bytes.empty()) {
      session.ui().ShowError(
          args.file + std::string(": súbor je prázdny; pozíciu vyprázdni príkaz object erase"_cp));
      return kExitFailed;
    }
  }
  if (!session.Connect() || !KindThere(session, *type)) return kExitFailed;
  PhoneLink& link = context.link;

  switch (verb) {
    case Verb::kRead: {
      std::vector<char> buffer(*type == BinaryObjectType::kVcs ? kCalendarCapacity
                                                               : kObjectCapacity);
      const Answer<std::size_t> read =
          ReadBinaryObject(link, context.object_caps, *type, args.index, buffer);
      session.ui().EndProgress();
      if (!read.ok()) return kExitFailed;  // the engine has told why
      const std::string_view object(buffer.data(), read.value);
      // An empty slot is no object: no file is made (nor an old one emptied).
      if (object.empty()) {
        session.ui().ShowError(EmptySlotText(args.kind, args.index));
        return kExitFailed;
      }
      // "-" is standard output, as for most tools.
      if (!args.file.empty() && args.file != "-") {
        if (!ReplaceFileContents(args.file, object)) {
          session.ui().ShowError(FileNotCreatedText(args.file));
          return kExitFailed;
        }
        return kExitOk;
      }
      const bool written = std::fwrite(object.data(), 1, object.size(), stdout) == object.size();
      return std::fflush(stdout) == 0 && written ? kExitOk : kExitFailed;
    }
    case Verb::kWrite: {
      bool succeeded = false;
      WriteBinaryObject(link, context.object_caps, *type, args.index, bytes, &succeeded);
      session.ui().EndProgress();
      return succeeded ? kExitOk : kExitFailed;
    }
    case Verb::kErase: {
      bool erased = false;
      WriteBinaryObject(link, context.object_caps, *type, args.index, {}, &erased);
      return erased ? kExitOk : kExitFailed;
    }
  }
  return kExitFailed;
}

}  // namespace

void RegisterObjectCommands(CLI::App& app, Frame& frame) {
  auto* object = app.add_subcommand(
      "object", "logá (bmp), melódie (mid), diár (vcs) a vizitky (vcf) telefónu");
  object->require_subcommand(1);
  const struct {
    const char* name;
    Verb verb;
    const char* help;
    const char* file_help;
  } verbs[] = {
      {"read", Verb::kRead,
       "prečíta objekt do súboru FILE (bez FILE alebo s - na štandardný výstup)", "kam sa zapíše"},
      {"write", Verb::kWrite, "odošle súbor FILE ako objekt na pozíciu INDEX", "čo sa odošle"},
      {"erase", Verb::kErase, "vyprázdni pozíciu INDEX", nullptr},
  };
  for (const auto& v : verbs) {
    auto* sub = object->add_subcommand(v.name, v.help);
    auto args = std::make_shared<ObjectArgs>();
    sub->add_option("KIND", args->kind, "bmp, mid, vcs alebo vcf")->required();
    sub->add_option("INDEX", args->index, "pozícia")->required();
    if (v.file_help != nullptr) sub->add_option("FILE", args->file, v.file_help);
    const Verb verb = v.verb;
    sub->callback([&frame, args, verb] {
      frame.action = [&frame, args, verb] { return Run(frame.options, verb, *args); };
    });
  }
}

}  // namespace tavoli::cli
